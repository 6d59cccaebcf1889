// Static services every module shares: the plug-in's folders and paths,
// temporary files, last-visited folders, file search, alerts, the
// modal-dialog convention, the host menu commands, and the picker combo
// boxes and font lists.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class QComboBox;
class QProgressDialog;
class CReportsSystem;

namespace host {
struct DocumentFont;
}

class UOrvindaleUtils {
public:
    // ---- Folders of the application-data tree --------------------------------
    // Every getter of a folder creates it (one level) when it is missing and
    // returns the path even when creating it failed.

    // The user's data folder that holds "Tolvek/PDF Orvindale"; no trailing "/".
    static QString GetAppDataFolder();
    // Creates "Tolvek" and "Tolvek/PDF Orvindale".
    static void SetupAppDataFolders();
    static QString GetSettingsFolder();
    static QString GetStamperProfilesFolder();
    // "Reports/Action Reports"; makes "Reports" first.
    static QString GetReportsFolder();
    // "Reports/App Log"; makes "Reports" first.
    static QString GetAppLogFolder();

    // ---- Temporary files and paths ------------------------------------------

    // A new, empty temporary file of the shape <temp>/<prefix>NNNNNN.tmp,
    // created at once, readable by its owner only, with unpredictable digits.
    // The caller removes it after use. Raises a host error when no file can be
    // created.
    static QString GetTempFilePath(const QString& prefix);
    // True when the name holds none of / \ ? % * : | " < >.
    static bool CheckForIlegalPathChars(const QString& name);
    // Puts "#STAMPER_PLUGIN_FOLDER#" or "#PROGRAMDATA_FOLDER#" in place of the
    // current folder or the application-data folder.
    static QString SetRelativePath(QString path);
    // Expands both tokens again.
    static QString GetRelativePath(QString path);

    // ---- Last-visited folders of the file dialogs -----------------------------

    // The folder stored under the key, or the user's Desktop folder.
    static QString GetLastVisitedLocation(const QString& key);
    // Stores the folder that holds `path` (a chosen file, or a chosen folder
    // whose parent is then stored).
    static void SaveLastVisitedLocation(const QString& key, const QString& path);

    // ---- File search ----------------------------------------------------------

    // Full paths of the files of `folder` whose suffix is one of `suffixes`
    // (without regard to case), in name order, depth first when `recursive`.
    // Symbolic links and hidden entries are never followed or listed.
    static QStringList SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive, QProgressDialog* progress);

    // ---- Alerts ------------------------------------------------------------------
    // The host's alert with a title, over the front document when there is
    // one; returns when the user closes it.
    static void AlertNoteWithTitle(const QString& title, const QString& message);
    // With "Yes" and "No": true only for "Yes".
    static bool AlertConfirmWithTitle(const QString& title, const QString& message);

    // ---- Commands of the host's own menus ------------------------------------------
    // Opens the user guide of the application-data folder in a viewer window.
    static void OpenHelpExec(void* clientData);

    // ---- Stopping a running stamp job ------------------------------------------------
    static void SetStampAborted(bool aborted);
    static bool CheckStampAbort();

    // ---- Picker combo boxes and the font lists ------------------------------------
    // Each picker replaces the combo box's model and drop-down view with a
    // one-column table of entries that carry small pictures. Dialogs store
    // the chosen entry as its index.

    // Colours: "(none)" first when `withNone`, then the ten named colours and
    // "Custom...". Each colour entry carries its swatch colour under item-data
    // role Qt::UserRole + 1; "Custom..." (entry 11) carries the custom colour
    // under Qt::UserRole.
    static void SetupColorPickerComboBox(QComboBox* comboBox, bool withNone);
    static void SetupLineWeightPickerComboBox(QComboBox* comboBox);
    static void SetupLineStylePickerComboBox(QComboBox* comboBox);
    static void SetupUnderlineStylePickerComboBox(QComboBox* comboBox);
    // Appends the 14 standard font names after the items already there.
    static void SetupStandardFontsComboBox(QComboBox* comboBox);

    // Between a colour picker index (with "(none)") and a colour laid out
    // 0x00BBGGRR, -1 meaning none.
    static int GetColorPickerColor(int index);
    static int GetColorPickerIndex(int color);
    static int GetLineWeightPickerIndex(double weight);

    // Adds the font's name to the combo box given as client data; answers
    // true so that the enumeration of a document's fonts goes on.
    static bool MyFontEnumProc(const host::DocumentFont& font, void* clientData);

    // ---- The application log ----------------------------------------------------
    static CReportsSystem gReportsSystem;

private:
    static bool mStampAborted;
};
