// The handle of one stamp profile file: its path, the profile's name taken
// from it, renaming, deleting, a free name for a copy or an import, and
// applying the profile's stamps to a document (ProfileRun.h). It keeps
// nothing of the file's content: every operation reads the file again.
#pragma once

#include <QString>
#include <string>

#include "host/cabinet.h"
#include "host/pd.h"

struct StampRun;

class CProfile {
public:
    // A handle for the profile file at this full path; the file need not
    // exist.
    explicit CProfile(QString path);
    virtual ~CProfile() = default;

    const QString& GetFileSpec() const { return mPath; }
    void SetFileSpec(const QString& path) { mPath = path; }
    // The text of the path after its last '/', cut at its last '.':
    // ".../Invoice.2024.nxp" gives "Invoice.2024".
    QString GetName() const;
    // Takes a new name (no folder, no extension). True when the file now
    // carries it; false, path kept, when the file is missing, the target
    // exists (the same name included) or the rename failed.
    bool RenameProfile(const QString& newName);
    // Deletes the file if it exists; the handle keeps its path.
    void DeleteProfile();
    // Moves the handle to a free name in the profiles folder with the
    // prefix ("Copy of ", "Import of "): "<prefix><name>.nxp", then
    // "<prefix><name>1.nxp", "<prefix><name>2.nxp", ...; nothing when the
    // current file does not exist. No file is touched.
    void DoNameCorrection(const QString& prefix);

    // Applies every stamp of the profile to the document, in order, with
    // the stamp log's record, progress and (with `undo`) undo records and
    // the cancel poll. False when a stamp failed, could not be prepared
    // (the stamps after it are left out) or the user cancelled; false
    // without touching anything when the file cannot be read
    // (GetLastError says why).
    bool ApplyStamp(const host::PDDoc& doc, bool undo, StampRun& run);
    // Stamps the one-page preview document: with the stamps' page ranges
    // when `acceptRange`, built for `total` pages, drawing those whose range
    // holds the 1-based `page`. Nothing is logged.
    bool ApplyPreviewStamp(const host::PDDoc& doc, bool acceptRange, long total, long page);
    const std::string& GetLastError() const { return mLastError; }

private:
    QString mPath;
    std::string mLastError;
};
