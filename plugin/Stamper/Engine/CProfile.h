// The handle of one stamp profile file: its path, the profile's name taken
// from it, renaming, deleting, and a free name for a copy or an import. It
// keeps nothing of the file's content (ProfileFile.h reads it; the run that
// applies it is ProfileRun.h).
#pragma once

#include <QString>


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
    // Takes a new name (no folder, no extension), under the profile's lock
    // (ProfileFile::LockPath), as every change of the file is made. True
    // when the file now carries it; false, path kept, when the lock could
    // not be had, the file is missing, the target exists (the same name
    // included) or the rename failed.
    bool RenameProfile(const QString& newName);
    // Deletes the file if it exists, under the profile's lock when it can
    // be had; the handle keeps its path.
    void DeleteProfile();
    // Moves the handle to a free name in the profiles folder with the
    // prefix ("Copy of ", "Import of "): "<prefix><name>.nxp", then
    // "<prefix><name>1.nxp", "<prefix><name>2.nxp", ...; nothing when the
    // current file does not exist. No file is touched.
    void DoNameCorrection(const QString& prefix);

private:
    QString mPath;
};
