// The user's preferences: one INI file in the settings folder, 17 keys the
// preferences dialog edits and the update check's address,
// grouped by module prefix. One instance lives while the plug-in is loaded.
//
// Several processes may hold a store on the same file (two workbench
// windows, a batch run beside them): each writes only the keys it was asked
// to change, into the file as it stands under its lock, so that what the
// others wrote meanwhile stays.
//
// The store answers from what it last read of the file: it reads it when
// the first setting is asked for, at the first setting a run asks for
// (run::Span, Libraries/Corvale/Run/RunSpan.h), when it is told to
// (ReadAgain: a menu item's start, a dialog that shows the settings), and
// under the lock as it writes; never once a setting. A run is answered as
// the file stood at its first question until it ends: another program that
// rewrites the file meanwhile changes nothing of a run under way.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "SettingsFiles.h"

// The keys, exactly as they stand in the file.
namespace OrvindalePrefKeys {
inline constexpr const char* LogStatus = "Log::Status";
inline constexpr const char* LnkMakeReportLandscape = "Lnk:GetMakeReportLandscape";
inline constexpr const char* LnkUseCsvOutput = "Lnk:GetUseCsvOutput";
inline constexpr const char* LnkReportOnWeblinks = "Lnk:GetReportOnWeblinks";
inline constexpr const char* LnkCheckNamedDestinations = "Lnk:GetCheckNamedDestinations";
inline constexpr const char* LnkCheckBadLinks = "Lnk:GetCheckBadLinks";
inline constexpr const char* LnkCheckWebLinks = "Lnk:GetCheckWebLinks";
inline constexpr const char* LnkUseBaseURLOnConvert = "Lnk:GetUseBaseURLOnConvert";
inline constexpr const char* BmkConvertChilds = "Bmk:GetConvertChilds";
inline constexpr const char* BmkValidChilds = "Bmk:GetValidChilds";
inline constexpr const char* BmkDeadChildsOnly = "Bmk:GetDeadChildsOnly";
inline constexpr const char* SIgnorePageRotations = "S:IgnorePageRotations";
inline constexpr const char* SEnableLogging = "S:EnableLogging";
inline constexpr const char* SWriteToNewFile = "S:WriteToNewFile";
inline constexpr const char* IMPUnits = "Imp::Units";
inline constexpr const char* SUseRomanNumerals = "S:UseRomanNumerals";
inline constexpr const char* SBatesFixedLength = "S:BatesFixedLength";
// Not in the preferences dialog: edited in the file itself.
inline constexpr const char* UpdVersionAddress = "Upd:VersionFileAddress";
} // namespace OrvindalePrefKeys

class COrvindalePrefs {
public:
    static constexpr const char* kFileName = "/OrvindaleSettings.osetf";
    // Applies only when the key is missing; a value that is not a number reads 0.
    static constexpr int kDefaultBatesFixedLength = 6;
    // Where the update check asks for the number of the latest version.
    static constexpr const char* kDefaultVersionAddress =
        "https://updates.tolvek.example/pdf-orvindale/11/latest-version.txt";

    // Names the file in the settings folder; the file is read when the first
    // setting is asked for, and read again as said above. A file that is no
    // regular file or is too large (SettingsFiles.h) at the first reading is
    // not read: a note says so once, and every setting has its default; one
    // put at its name later leaves what was read before.
    COrvindalePrefs();
    // Writes pending changes to the file; a store whose file is missing
    // leaves one with every setting as it stands, each key only where the
    // file has none by then. A lock that cannot be had (SettingsFiles.h)
    // leaves the file as it was, with a note.
    ~COrvindalePrefs();
    COrvindalePrefs(const COrvindalePrefs&) = delete;
    COrvindalePrefs& operator=(const COrvindalePrefs&) = delete;

    // Writes the changes made so far, as the destructor does.
    void PrefsSync();
    // Reads the file again, as it stands now (another process may have
    // written it since); changes not yet written still read first. A run
    // under way keeps what it was answered so far.
    void ReadAgain();
    QString FilePath() const;

    // The value under `key` as this store reads it (a change not yet
    // written, else the file), invalid when there is none; a text such as
    // "true" or "12" as the file holds it.
    QVariant StoredValue(const char* key) const;
    // Sets `key`, as the typed setters do.
    void Put(const char* key, const QVariant& value);
    // Sets `key` only if the file, as it stands when written, has no value
    // there: a default put in place that does not overwrite what another
    // process wrote meanwhile.
    void PutWhenMissing(const char* key, const QVariant& value);

    bool LogGetStatus() const;
    void LogSetStatus(bool value);

    bool LnkGetMakeReportLandscape() const;
    void LnkSetMakeReportLandscape(bool value);
    bool LnkGetUseCsvOutput() const;
    void LnkSetUseCsvOutput(bool value);
    bool LnkGetReportOnWeblinks() const;
    void LnkSetReportOnWeblinks(bool value);
    bool LnkGetCheckNamedDestinations() const;
    void LnkSetCheckNamedDestinations(bool value);
    bool LnkGetCheckBadLinks() const;
    void LnkSetCheckBadLinks(bool value);
    bool LnkGetCheckWebLinks() const;
    void LnkSetCheckWebLinks(bool value);
    bool LnkGetUseBaseURLOnConvert() const;
    void LnkSetUseBaseURLOnConvert(bool value);

    bool BmkGetConvertChilds() const;
    void BmkSetConvertChilds(bool value);
    bool BmkGetValidChilds() const;
    void BmkSetValidChilds(bool value);
    bool BmkGetDeadChildsOnly() const;
    void BmkSetDeadChildsOnly(bool value);

    bool SGetIgnorePageRotations() const;
    void SSetIgnorePageRotations(bool value);
    bool SGetEnableLogging() const;
    void SSetEnableLogging(bool value);
    bool SGetWriteToNewFile() const;
    void SSetWriteToNewFile(bool value);

    // The index of "Inches", "cm", "mm", "Points" in the preferences list.
    int IMPGetUnits() const;
    void IMPSetUnits(int value);
    // 0 "No", 1 "Uppercase", 2 "Lowercase".
    int SGetUseRomanNumerals() const;
    void SSetUseRomanNumerals(int value);
    int SGetBatesFixedLength() const;
    void SSetBatesFixedLength(int value);

    // The integer under `key` (`missing` when the key is absent) for a
    // reader that must not take a wrong value as another: false, with what
    // is wrong naming the key and the value, when the file holds no whole
    // number there or one outside low to high.
    bool GetIntInRange(const char* key, int missing, int low, int high, int& value, QString& problem) const;

    // The address of the plain-text file that holds the latest version's
    // number; the update check asks it and nothing else.
    QString UpdGetVersionAddress() const;
    void UpdSetVersionAddress(const QString& value);

private:
    bool GetBool(const char* key) const;
    int GetInt(const char* key, int missing = 0) const;
    void Set(const char* key, bool value);
    void Set(const char* key, int value);
    // Reads the file as it stands; whether it is read at all: false when it
    // was not read at the first call (SettingsFiles.h), the settings then
    // kept in memory only.
    bool Read() const;
    // Reads the file when it has not been read (nor refused) yet.
    bool ReadFirst() const;
    // What the store holds now: the file as last read, a change not yet
    // written over it, a default to be put where it has none.
    QVariantMap Held() const;
    // The settings the run under way is answered: the file as it stood at
    // the run's first question, with this store's changes then.
    const QVariantMap& RunSettings() const;
    QVariant Value(const char* key, const QVariant& missing = {}) const;
    // Writes the changes made since the last write, when the file and its
    // lock allow (ChangeSettingsFile); otherwise they stay in memory.
    void WritePending();

    QString mFilePath;
    // The file as this store last read or wrote it.
    mutable SettingsFileContents mStored;
    mutable bool mRead = false;
    mutable bool mRefused = false;
    // What was set and is not yet in the file, read before the file.
    QVariantMap mPending;
    // What is to be written only where the file has no value, read after
    // the file.
    QVariantMap mPendingWhereMissing;
    // The settings of the run under way, and that run's number (0: none
    // taken yet).
    mutable QVariantMap mRunSettings;
    mutable unsigned long mRunNumber = 0;
};

// The settings store while the plug-in is loaded; null before start-up.
extern COrvindalePrefs* smOrvindalePreferences;
