#include "Radidezive/Engine/BindDocuments.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <optional>

#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "Services/FileSearch.h"
#include "Radidezive/Engine/APIAction.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/FolderTree.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/layers.h"
#include "host/outline_depth.h"
#include "host/text_controls.h"

namespace {

constexpr int kDeepestFolder = 256;

// The document closed however the scope is left.
class OpenSource {
public:
    explicit OpenSource(const QString& path, bool repair)
    {
        host::OpenOptions options;
        options.allowRepair = repair;
        mDoc = host::openDocument(host::ASPathName(path.toStdString()), options);
    }
    ~OpenSource()
    {
        try {
            host::closeDocument(mDoc);
        } catch (const std::exception&) {
        }
    }
    OpenSource(const OpenSource&) = delete;
    OpenSource& operator=(const OpenSource&) = delete;
    const host::PDDoc& doc() const { return mDoc; }

private:
    host::PDDoc mDoc;
};

// Reading for accessibility, assembling pages and copying content: what
// binding needs of a file.
bool MayBind(const host::PDDoc& doc)
{
    using namespace host::permissionrequest;
    for (const int operation : {Accessible, Assemble, Copy})
        if (host::permissionRequest(doc, Document, operation) != host::PermissionGranted)
            return false;
    return true;
}

// Why a file could not be bound: empty for its security (it opens only
// with a password), which the summary calls encrypted; else what was said.
QString WhyNotBound(const std::exception& error)
{
    const auto* hostError = dynamic_cast<const host::HostError*>(&error);
    if (hostError && hostError->code() == host::errors::PDDocPassword)
        return {};
    return QString::fromStdString(host::exceptionMessage(error));
}

// A file left out, with why unless it is its security.
void LeaveOut(BindOutcome& outcome, const QString& path, const QString& why)
{
    outcome.leftOut << path;
    if (!why.isEmpty())
        outcome.whyLeftOut.insert(path, why);
}

// A file left out after it was read: it could not be changed, for `why`.
void LeaveUnwritten(BindOutcome& outcome, const QString& path, const QString& why)
{
    LeaveOut(outcome, path, why);
    outcome.notWritten << path;
}

} // namespace

void PutBindSettings(host::ASCab& settings, const BindOptions& options)
{
    settings.makeEmpty();
    settings.putInteger(kPITreeInsertion, options.insertion);
    settings.putBoolean(kPITreeColapse, true);
    settings.putBoolean(kPIAddTree, options.addTree);
    settings.putInteger("kPILFindType", 3);
    for (const char* key : {"kPILFindAll", "kPILConvTo", "kPILFindLinks", "kPILFindBmks"})
        settings.putBoolean(key, true);
}

namespace {

// A go-to whose destination is a name (or a string) goes to the page the
// name resolves to, so that it survives being merged beside documents that
// use the same names. Answers the replacement, or the null action.
host::PDAction ExplicitGoTo(const host::PDAction& action, const host::PDDoc& doc)
{
    if (action.isNull() || !host::actionIsValid(action))
        return {};
    const host::ASAtom subtype = host::actionSubtype(action);
    if (subtype != host::NullAtom && subtype != host::atomFromString("GoTo"))
        return {};
    const host::PDViewDestination dest = host::actionDestination(action);
    if (dest.isNull())
        return {};
    const host::CosType type = host::cosType(dest.cosObj());
    if (type != host::CosType::Name && type != host::CosType::String)
        return {};
    const host::PDViewDestination resolved = host::resolveDestination(dest, doc);
    if (resolved.isNull() || !host::destinationIsValid(resolved))
        return {};
    return host::newGoToAction(doc, resolved, doc);
}

// In memory only: the source file is never saved.
void ResolveNamedDestinations(const host::PDDoc& doc)
{
    const host::ASAtom link = host::atomFromString("Link");
    const int pages = host::pageCount(doc);
    for (int index = 0; index < pages; ++index) {
        host::PDPage page = host::acquirePage(doc, index);
        const int annots = host::annotCount(page);
        for (int a = 0; a < annots; ++a) {
            try {
                const host::PDAnnot annot = host::annotAt(page, a);
                if (host::annotSubtype(annot) != link)
                    continue;
                const host::PDAction replacement = ExplicitGoTo(host::linkAction(annot), doc);
                if (!replacement.isNull())
                    host::setLinkAction(annot, replacement);
            } catch (const std::exception&) {
            }
        }
        host::releasePage(page);
    }
    host::forEachBookmark(host::outlineRoot(doc), [&doc](const host::PDBookmark& item, int) {
        try {
            const host::PDAction replacement = ExplicitGoTo(host::bookmarkAction(item), doc);
            if (!replacement.isNull())
                host::setBookmarkAction(item, replacement);
        } catch (const std::exception&) {
        }
        return true;
    });
}

class AddRun {
public:
    AddRun(const BindOptions& options, host::ASCab& settings, const BindProgress& progress)
        : mOptions(options), mSettings(settings), mProgress(progress)
    {
    }

    void Walk(const QString& folder, int depth)
    {
        if (depth > kDeepestFolder)
            return;
        bool treeForFolder = false;
        for (const FolderEntry& entry : ListBindEntries(folder, &mOutcome.skipped)) {
            if (entry.isFolder) {
                Walk(entry.path, depth + 1);
                continue;
            }
            if (mOptions.relativePaths) {
                // Every file of one folder gets the same tree, its paths
                // relative to that folder: build it once per folder.
                if (!treeForFolder)
                    treeForFolder = PutTree(folder);
                mOutcome.bookmarkCount += mTreeSize;
            }
            UpdateFile(NormalizeBindPath(entry.path));
        }
    }

    // The tree of the whole root folder into the settings; false when it
    // could not be built or stored.
    bool PutTree(const QString& relativeBase)
    {
        const host::PDDoc scratch = CreateNewPDF(nullptr);
        if (scratch.isNull())
            return false;
        bool stored = false;
        try {
            mTreeSize = CreateTreeFromFolder(scratch, mOptions.rootFolder, {}, {relativeBase});
            stored = ASCabPutPDF(&mSettings, kPITreePDF, scratch);
        } catch (const std::exception&) {
        }
        host::closeDocument(scratch);
        if (!stored)
            mSettings.remove(kPITreePDF);
        return stored;
    }

    BindOutcome mOutcome;
    int mTreeSize = 0;

private:
    void UpdateFile(const QString& path)
    {
        ++mOutcome.fileCount;
        if (mProgress)
            mProgress(mOutcome.fileCount);
        if (!mSettings.isKnown(kPITreePDF)) {
            LeaveUnwritten(mOutcome, path, "the set of bookmarks could not be made");
            return;
        }
        // Reading the file, then changing it: the summary tells a file it
        // could not read from one it could not change.
        std::optional<OpenSource> source;
        try {
            source.emplace(path, true);
            if (!MayBind(source->doc())) {
                LeaveOut(mOutcome, path, {});
                return;
            }
        } catch (const std::exception& error) {
            LeaveOut(mOutcome, path, WhyNotBound(error));
            return;
        }
        try {
            // The tree comes through a temporary file.
            if (!CreateAPIBookmarkTree(&mSettings, source->doc())) {
                LeaveUnwritten(mOutcome, path, "the set of bookmarks could not be added to it");
                return;
            }
            // Written through a temporary file renamed into place: the file
            // is whole at every moment.
            host::saveDocument(source->doc(), host::ASPathName(path.toStdString()), host::saveflags::Full);
        } catch (const std::exception& error) {
            LeaveUnwritten(mOutcome, path, QString::fromStdString(host::exceptionMessage(error)));
        }
    }

    const BindOptions& mOptions;
    host::ASCab& mSettings;
    const BindProgress& mProgress;
};

class MergeRun {
public:
    MergeRun(const BindOptions& options, const host::PDDoc& target, const BindProgress& progress)
        : mOptions(options), mTarget(target), mProgress(progress)
    {
        mOutputPath = QFileInfo(options.savePath).absoluteFilePath();
    }

    void Walk(const QString& folder, const host::PDBookmark& parent, int depth)
    {
        if (depth > kDeepestFolder)
            return;
        for (const FolderEntry& entry : ListBindEntries(folder, &mOutcome.skipped)) {
            // A merged file written into the root folder by an earlier run
            // is not bound into the next one.
            if (!entry.isFolder && QFileInfo(entry.path).absoluteFilePath() == mOutputPath)
                continue;
            ++mOutcome.bookmarkCount;
            if (entry.isFolder) {
                Walk(entry.path, host::addNewChild(parent, entry.name.toStdString()), depth + 1);
                continue;
            }
            AppendFile(NormalizeBindPath(entry.path), entry.name, parent);
        }
    }

    BindOutcome mOutcome;

private:
    void AppendFile(const QString& path, const QString& name, const host::PDBookmark& parent)
    {
        ++mOutcome.fileCount;
        if (mProgress)
            mProgress(mOutcome.fileCount);
        try {
            OpenSource source(path, false);
            if (!MayBind(source.doc())) {
                LeaveOut(mOutcome, path, {});
                return;
            }
            ResolveNamedDestinations(source.doc());
            const int first = host::pageCount(mTarget);
            const bool hasOutline = host::bookmarkHasChildren(host::outlineRoot(source.doc()));
            // The file's bookmark first: the source's outline then goes
            // beneath one new bookmark at the end of the top level.
            const host::PDBookmark bookmark = host::addNewChild(parent, name.toStdString());
            try {
                host::insertPages(mTarget, host::AfterLastPage, source.doc(), 0, host::AllPages,
                                  hasOutline ? host::insertflags::Bookmarks | host::insertflags::Threads
                                             : host::insertflags::Threads);
            } catch (const std::exception&) {
                // A file whose pages cannot be taken leaves no bookmark.
                host::unlinkBookmark(bookmark);
                host::destroyBookmark(bookmark);
                throw;
            }
            if (hasOutline && host::outlineDeeperThanWalks(source.doc()))
                mOutcome.deepOutlines << path;
            if (host::layersDamaged(source.doc()))
                mOutcome.layersNotKept << path;
            if (hasOutline) {
                const host::PDBookmark carrier = host::bookmarkLastChild(host::outlineRoot(mTarget));
                if (!carrier.isNull() && !(carrier == bookmark))
                    addSourceBmkChildren(bookmark, carrier);
            }
            CAPIAction action;
            action.mDoc = mTarget;
            action.mFitType = host::atomFromString("Fit");
            if (action.CreateGoTo(first))
                host::setBookmarkAction(bookmark, action.mAction);
        } catch (const std::exception& error) {
            LeaveOut(mOutcome, path, WhyNotBound(error));
        }
    }

    const BindOptions& mOptions;
    host::PDDoc mTarget;
    const BindProgress& mProgress;
    QString mOutputPath;
};

// Text the summary quotes (a file's name, what was said of it), its control
// characters written out: a name with a line break cannot look like two.
QString Listed(const QString& text)
{
    return QString::fromStdString(host::quoteControls(text.toStdString()));
}

QString ListedName(const QString& path) { return Listed(QFileInfo(path).fileName()); }

// A file left out for its security, in a list that says why of each.
constexpr const char* kEncrypted = "encrypted";

// Each file left out, with why; one left out for its security with
// `security` (nothing: the summary's own sentence counts those).
QString LeftOutList(const BindOutcome& outcome, const QString& security = {})
{
    QStringList lines;
    for (const QString& path : outcome.leftOut) {
        const QString why = outcome.whyLeftOut.value(path, security);
        lines << (why.isEmpty() ? ListedName(path) : ListedName(path) + " (" + Listed(why) + ")");
    }
    return lines.join(", ");
}

} // namespace

const run::KeyTable& BindKeys()
{
    using run::Key;
    static const run::KeyTable table{
        Key::Integer(kPITreeInsertion, kTreeAfter), Key::Boolean(kPIAddTree, true),
        Key::Boolean(kPIBindRelativePaths, true),   Key::String(kPIBindRootFolder),
        Key::String(kPIBindSavePath),
    };
    return table;
}

BindOptions BindOptions::FromCabinet(const host::ASCab& cabinet)
{
    const run::KeyTable& keys = BindKeys();
    BindOptions options;
    options.insertion = keys.Integer(cabinet, kPITreeInsertion);
    if (options.insertion < kTreeOverwrite || options.insertion > kTreeBefore)
        options.insertion = kTreeAfter;
    options.addTree = keys.Boolean(cabinet, kPIAddTree);
    options.relativePaths = keys.Boolean(cabinet, kPIBindRelativePaths);
    options.rootFolder = QString::fromStdString(keys.String(cabinet, kPIBindRootFolder));
    options.savePath = QString::fromStdString(keys.String(cabinet, kPIBindSavePath));
    return options;
}

int CountBindFiles(const QString& rootFolder)
{
    return UOrvindaleUtils::SearchFilesInDir(QDir(rootFolder), {"pdf"}, true).size();
}

namespace {

// Why a run found no file to bind, as the start of a sentence.
QString NothingToBind(const QString& rootFolder)
{
    if (rootFolder.isEmpty())
        return "No root folder is chosen;";
    if (!QFileInfo(rootFolder).isDir())
        return QString("The root folder %1 does not exist;").arg(rootFolder);
    return QString("No PDF file was found under the root folder %1;").arg(rootFolder);
}

// Why an add-mode run that took files in hand changed none: the one reason
// every file was left out for, said once, or each file with its own.
QString NoFileTookTheTree(const BindOutcome& outcome)
{
    QString text = outcome.fileCount == 1
                       ? QString("The set of bookmarks could not be added to the PDF file in the root folder")
                       : QString("The set of bookmarks could not be added to any of the %1 PDF files in the root "
                                 "folder")
                             .arg(outcome.fileCount);
    QStringList reasons;
    for (const QString& path : outcome.leftOut)
        reasons << outcome.whyLeftOut.value(path, kEncrypted);
    const bool oneReason = std::all_of(reasons.begin(), reasons.end(),
                                       [&reasons](const QString& why) { return why == reasons.front(); });
    if (!oneReason)
        text += " (left out: " + LeftOutList(outcome, kEncrypted) + ")";
    else if (reasons.front() != kEncrypted)
        text += ": " + Listed(reasons.front());
    else
        text += outcome.fileCount == 1 ? ": it is encrypted (its security does not allow binding)"
                                       : ": they are encrypted (their security does not allow binding)";
    return text + "; nothing was changed.";
}

} // namespace

BindOutcome BindAddToFiles(const BindOptions& options, host::ASCab* settings, const BindProgress& progress)
{
    host::ASCab local;
    host::ASCab& cabinet = settings ? *settings : local;
    PutBindSettings(cabinet, options);
    AddRun run(options, cabinet, progress);
    // Each file takes the tree through a temporary file: without a folder
    // for it no file could, which is said once rather than of every file.
    try {
        host::temporaryFolder();
    } catch (const host::HostError& error) {
        run.mOutcome.failure = QString("The set of bookmarks cannot be added: %1; nothing was changed.")
                                   .arg(QString::fromUtf8(error.what()));
        return run.mOutcome;
    }
    if (!options.relativePaths) {
        run.PutTree({});
        run.mOutcome.bookmarkCount = run.mTreeSize;
    }
    run.Walk(options.rootFolder, 0);
    if (run.mOutcome.fileCount == 0)
        run.mOutcome.failure = NothingToBind(options.rootFolder) + " nothing was changed.";
    else if (run.mOutcome.BoundCount() == 0)
        run.mOutcome.failure = NoFileTookTheTree(run.mOutcome);
    return run.mOutcome;
}

BindOutcome BindMergeFiles(const BindOptions& options, const BindProgress& progress)
{
    BindOutcome outcome;
    const QString savePath = WithPdfExtension(options.savePath);
    if (options.savePath.isEmpty()) {
        outcome.failure = "No file to save the merged document to was chosen.";
        return outcome;
    }
    // The chosen file replaces an earlier PDF only; anything else there
    // stays, and nothing is merged.
    const host::OutputCheck check = host::checkOutput(savePath.toStdString(), host::ExistingOutput::ReplacePdf);
    if (!check.refusal.empty()) {
        outcome.failure = QString("The merged document cannot be saved to %1: %2")
                              .arg(savePath, QString::fromStdString(check.refusal));
        return outcome;
    }
    host::PDDoc target;
    try {
        target = host::createDocument();
        MergeRun run(options, target, progress);
        run.Walk(options.rootFolder, host::outlineRoot(target), 0);
        outcome = run.mOutcome;
        if (outcome.fileCount == 0)
            outcome.failure = NothingToBind(options.rootFolder) + " nothing was saved.";
        else if (host::pageCount(target) == 0)
            outcome.failure = "No PDF file under the root folder could be merged; nothing was saved.";
        else
            // A stop asked for by then leaves the file unwritten: the run
            // ends cancelled.
            host::saveDocument(target, host::ASPathName(savePath.toStdString()),
                               host::saveflags::Full | host::saveflags::AbandonedOnStop);
    } catch (const std::exception& error) {
        outcome.failure = QString("The merged document could not be saved to %1: %2")
                              .arg(savePath, QString::fromUtf8(host::exceptionMessage(error)));
    }
    try {
        if (!target.isNull())
            host::closeDocument(target);
    } catch (const std::exception&) {
    }
    return outcome;
}

QString WithPdfExtension(const QString& path)
{
    if (path.isEmpty() || path.right(4).toLower() == ".pdf")
        return path;
    return path + ".pdf";
}

QString BindSummary(bool addMode, const BindOutcome& outcome)
{
    const auto names = [](const QStringList& paths) {
        QStringList names;
        for (const QString& path : paths)
            names << ListedName(path);
        return names.join(", ");
    };
    const QString skipped =
        outcome.skipped.isEmpty()
            ? QString()
            : "\n\nSkipped, as links and entries that are not regular files are never followed: "
                  + names(outcome.skipped);
    if (!outcome.failure.isEmpty())
        return outcome.failure + skipped;
    const int count = outcome.bookmarkCount;
    const int failed = static_cast<int>(outcome.leftOut.size());
    // Files left out for their security, which the summary calls encrypted,
    // for another reason when they were read (a damaged file), and after
    // they were read (the changed file could not be written), which it
    // names.
    const int unwritten = static_cast<int>(outcome.notWritten.size());
    const int unreadable = static_cast<int>(outcome.whyLeftOut.size()) - unwritten;
    const int encrypted = failed - unreadable - unwritten;
    const QString note = addMode ? QString() : QString("Please note: ");
    QString text;
    if (addMode) {
        text = count == 1 ? QString("%1 bookmark have been successfully generated from the folders and files in the "
                                    "root folder.\n\n")
                          : QString("%1 bookmarks have been successfully generated from the folders and files in "
                                    "the root folder.\n\n");
        text = text.arg(count);
        text += (outcome.fileCount == 1
                     ? QString("This set of bookmarks has been added to %1 out of %2 file in the root folder.\n\n")
                     : QString("This set of bookmarks has been added to %1 out of %2 files in the root folder.\n\n"))
                    .arg(outcome.fileCount - failed)
                    .arg(outcome.fileCount);
    } else {
        text = (count == 1 ? QString("%1 bookmark have been successfully generated from the folders and files in "
                                     "the root folder. ")
                           : QString("%1 bookmarks have been successfully generated from the folders and files in "
                                     "the root folder. "))
                   .arg(count);
        if (failed == 0)
            text += "In addition, all PDFs in the root folder have been successfully merged into one PDF and the set "
                    "of bookmarks has been applied to the merged PDF.\n\n";
        else
            text += (outcome.fileCount == 1 ? QString("In addition, %1 out of %2 PDF in the root folder ")
                                            : QString("In addition, %1 out of %2 PDFs in the root folder "))
                        .arg(outcome.fileCount - failed)
                        .arg(outcome.fileCount)
                    + "have been merged into one PDF and the set of bookmarks has been applied to the merged PDF.\n\n";
    }
    if (encrypted == 1)
        text += note + QString("%1 file was encrypted and could not be processed successfully. Decrypt these PDFs and "
                               "try again if you want them included in the processed files.")
                           .arg(encrypted);
    else if (encrypted > 1)
        text += note + QString("%1 files were encrypted and could not be processed successfully. Decrypt these PDFs "
                               "and try again if you want them included in the processed files.")
                           .arg(encrypted);
    if (unreadable > 0)
        text += (encrypted > 0 ? QString(" ") : note)
                + (unreadable == 1 ? QString("%1 file could not be read and could not be processed successfully.")
                                   : QString("%1 files could not be read and could not be processed successfully."))
                      .arg(unreadable);
    if (unwritten > 0)
        text += (encrypted + unreadable > 0 ? QString(" ") : note)
                + (unwritten == 1 ? QString("%1 file could not be changed and could not be processed successfully.")
                                  : QString("%1 files could not be changed and could not be processed successfully."))
                      .arg(unwritten);
    if (failed > 0)
        text += "\n\nLeft out: " + LeftOutList(outcome);
    for (const QString& path : outcome.deepOutlines)
        text += "\n\n"
                + QString::fromStdString(host::outlineDeeperThanWalksNote(
                    "carried into the merged PDF", "The outline of " + ListedName(path).toStdString()));
    for (const QString& path : outcome.layersNotKept)
        text += "\n\n" + QString::fromStdString(host::layersNotKeptNote(ListedName(path).toStdString()));
    return text + skipped;
}

QString BindDoneInPart(bool addMode, const BindOutcome& outcome)
{
    if (!outcome.failure.isEmpty() || outcome.leftOut.isEmpty())
        return {};
    return (addMode ? QString("the set of bookmarks was added to %1 of %2 files")
                    : QString("%1 of %2 files were merged"))
        .arg(outcome.BoundCount())
        .arg(outcome.fileCount);
}
