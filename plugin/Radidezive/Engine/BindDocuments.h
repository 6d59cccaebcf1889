// Binding the PDF files under a root folder: the folder tree added as
// bookmarks to every file (add mode), or every file merged into one new
// document whose outline has a bookmark per folder and per file, each file's
// own bookmarks beneath its bookmark (merge mode).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/cabinet.h"

// Keys of the "CFolderBookmarks" settings cabinet. The tree keys
// ("mtreeInsertion", "mtreeColapse", "mtreePDF") are BookmarkTree.h's.
inline constexpr const char* kPIAddTree = "mAddTree";
// Keys an unattended run may be given besides the saved ones: the root
// folder, the merged file and whether go-to-file paths are relative.
inline constexpr const char* kPIBindRootFolder = "mRootFolder";
inline constexpr const char* kPIBindSavePath = "mSavePath";
inline constexpr const char* kPIBindRelativePaths = "mRelativePaths";
inline constexpr const char* kBindSettingsName = "CFolderBookmarks";

// The keys BindOptions reads, their kinds and defaults.
const run::KeyTable& BindKeys();

struct BindOptions {
    QString rootFolder;
    bool addTree = true;
    // TreeInsertion of BookmarkTree.h.
    int insertion = 1;
    bool relativePaths = true;
    QString savePath;

    static BindOptions FromCabinet(const host::ASCab& cabinet);
};

struct BindOutcome {
    int bookmarkCount = 0;
    // Files taken in hand, whether or not they could be bound.
    int fileCount = 0;
    // Files that could not be opened or changed, by path.
    QStringList leftOut;
    // Of those, the ones left out for another reason than their security
    // (which the summary calls encrypted): what was wrong, by path (a
    // damaged file: what the host said of it).
    QHash<QString, QString> whyLeftOut;
    // Of those, the ones that were read but could not be changed (add mode:
    // the set of bookmarks could not be put into them, its temporary file
    // could not be written, the file could not be saved), by path.
    QStringList notWritten;
    // Links and entries that are no regular files, never bound, by path
    // (ListBindEntries).
    QStringList skipped;
    // Files bound whose outline goes deeper than the levels carried into
    // the merged file, by path.
    QStringList deepOutlines;
    // Files bound whose layers are damaged, merged without them, by path.
    QStringList layersNotKept;
    // Set when the run as a whole could not be done (nothing to merge, the
    // merged file could not be written, no file could take the set of
    // bookmarks); nothing was written then.
    QString failure;

    // The files bound: taken in hand and not left out.
    int BoundCount() const { return fileCount - static_cast<int>(leftOut.size()); }
};

// Called once per file with the number of files taken so far.
using BindProgress = std::function<void(int files)>;

// Empties `settings` and writes what every run stores: the insertion, the
// mode, and the destination conversion the merge makes.
void PutBindSettings(host::ASCab& settings, const BindOptions& options);
// The number of PDF files the run will take: the progress maximum.
int CountBindFiles(const QString& rootFolder);
// `settings` receives what the run stores in "CFolderBookmarks" (the tree
// of an absolute-paths run included); it may be null.
BindOutcome BindAddToFiles(const BindOptions& options, host::ASCab* settings, const BindProgress& progress = {});
BindOutcome BindMergeFiles(const BindOptions& options, const BindProgress& progress = {});

// The summary shown when a run ends.
QString BindSummary(bool addMode, const BindOutcome& outcome);
// How much a run that left files out did ("the set of bookmarks was added
// to 2 of 3 files"), for a result line; empty for a run that failed or
// left nothing out.
QString BindDoneInPart(bool addMode, const BindOutcome& outcome);
// "name.pdf" for a chosen output without the extension.
QString WithPdfExtension(const QString& path);
