// "Export/Import Links": chooses a link position file, the pages or the
// header and footer bands to export, or the pages to import onto, and runs
// the engine (CExportImportLinks) on the front document.
//
// The dialog keeps its values in its own saved settings ("CExportImportLinks"
// in the settings folder): it opens with them and saves them at Start.
// Collecting the values (CollectRequest) is kept apart from the work
// (RunRequest), which runs without the dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "host/cabinet.h"
#include "host/pd.h"
#include "host/view_tools.h"
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"

class Ui_ExportImportLinksDlg;

// What Start asks of the engine.
struct ExportImportRequest {
    bool exporting = true;
    QString path;
    bool headerFooter = false;
    long headerBorder = -1;
    long footerBorder = -1;
    // The range cabinet handed to the engine (null: every page).
    std::unique_ptr<host::ASCab> range;
};

// The band tools tell the newest dialog (SetBandListener) of the bands
// dragged.
class CExportImportLinksDlg : public QDialog, public BandListener {
    Q_OBJECT
public:
    // The name of the dialog's saved settings.
    static constexpr const char* kSettingsName = "CExportImportLinks";

    explicit CExportImportLinksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CExportImportLinksDlg() override;

    // Widgets to cabinet and back (a null cabinet does nothing).
    void GetUserData(host::ASCab* cab) const;
    void SetUserData(const host::ASCab* cab);

    // Fills `request` from the widgets, checking the typed range against
    // the front document; false (with the alert shown) when it is invalid.
    bool CollectRequest(ExportImportRequest& request);
    // The work of Start on a document.
    static bool RunRequest(const host::PDDoc& doc, int currentPage, const ExportImportRequest& request);

    bool onExport();
    void onImport();
    short ValidateExportRange();
    short ValidateImportRange();
    // Called by the band tools with the band dragged; `keepTool` false when
    // the band is final.
    void onSetHeader(bool keepTool);
    void onSetFooter(bool keepTool);
    void BandDragged(bool header, bool keepTool) override;
    // What Browse does with a chosen file for import: its range settings
    // preset the import controls.
    void PresetImportFrom(const QString& path);

    std::unique_ptr<Ui_ExportImportLinksDlg> ui;

public slots:
    void doSelectHeader();
    void doSelectFooter();
    void onSelchangePosunit();
    void doBrowse();
    void doStart();
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    void Close();

    QString mFilePath;
    host::AVTool mPreviousTool = nullptr;
    std::unique_ptr<host::ASCab> mRangeSettings;
    bool mExportLayoutSet = true;
    bool mImportLayoutSet = false;
};
