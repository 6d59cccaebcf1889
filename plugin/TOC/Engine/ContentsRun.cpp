#include "TOC/Engine/ContentsRun.h"

#include <exception>
#include <optional>
#include <string>

#include "Services/MissingCharactersLog.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/TocOptions.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/core.h"
#include "host/view_documents.h"

ContentsTree::ContentsTree(std::unique_ptr<CTocBuilder> builder) : mBuilder(std::move(builder)) {}

ContentsTree::~ContentsTree()
{
    host::releaseInDestructor([this] { UTocUtils::ReleasePayloads(Root()); });
}

QStandardItemModel* ContentsTree::Model() const { return mBuilder->Model(); }

QStandardItem* ContentsTree::Root() const { return mBuilder->Model()->invisibleRootItem(); }

namespace {

// The contents' lines in the application log.
constexpr const char* kLogCategory = "TOC";

long CountEntries(const QStandardItem* item)
{
    long count = 0;
    for (int row = 0; row < item->rowCount(); ++row)
        count += 1 + CountEntries(item->child(row));
    return count;
}

std::string Text(const CString& text) { return static_cast<const char*>(text); }

// Ends the run as failed for `ended`'s reason, first; what was counted and
// noted before stays (the pages that could not be read, or were skipped as
// turned, may be why there is nothing to write).
void FailWith(run::Result& result, run::Result ended)
{
    ended.counts = result.counts;
    ended.messages.insert(ended.messages.end(), result.messages.begin(), result.messages.end());
    result = std::move(ended);
}

// The tree of the settings' text source; null with the failure (the
// builder's error and the files it could not read) in `result`.
std::unique_ptr<ContentsTree> BuildTree(const ContentsOptions& options, run::Job& job, run::Result& result)
{
    std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(options.settings, job);
    if (!builder) {
        result = run::Result::Failure(toc::kNoBuilder);
        return nullptr;
    }
    if (!options.document.isNull())
        builder->SetDocument(options.document);
    const bool built = builder->BuildTree();
    const std::string failure = built ? std::string() : Text(builder->FailureText());
    result.messages.insert(result.messages.end(), builder->Notes().begin(), builder->Notes().end());
    auto tree = std::make_unique<ContentsTree>(std::move(builder));
    if (!built) {
        FailWith(result, run::Result::Failure(failure));
        return nullptr;
    }
    return tree;
}

// With "Autosize", a writer that writes into a document of its own lays the
// pages out as the destination would: the front document, or the file the
// settings name when it is there (a new one takes the writer's default).
void SizeLikeDestination(const ContentsOptions& options, CPDFToc& writer, CPDFDoc& destination)
{
    const TocOptions settings = TocOptions::FromCabinet(options.settings);
    if (settings.size != 0)
        return;
    if (!options.document.isNull()) {
        writer.SetSizeDoc(options.document);
        return;
    }
    if (settings.currentFile) {
        if (host::AVDoc* front = host::activeDoc())
            writer.SetSizeDoc(front->pdDoc());
        return;
    }
    const char* path = settings.newFile;
    if (*path && destination.OpenDoc(path, 0))
        writer.SetSizeDoc(destination);
}

void WritePages(const ContentsOptions& options, ContentsTree& tree, run::Job& job, ContentsOutcome& outcome)
{
    run::Result& result = outcome.result;
    CPDFToc writer(options.settings, tree.Root(), job);
    // The writer deletes no document: the one it chose is handed over, or
    // deleted here when it wrote nothing.
    std::unique_ptr<CPDFDoc> chosen;
    std::optional<CPDFDoc> given;
    CPDFDoc destination;
    if (options.into) {
        writer.SetPDFDoc(options.into);
        SizeLikeDestination(options, writer, destination);
    } else if (!options.document.isNull()) {
        writer.SetPDFDoc(&given.emplace(options.document));
    }
    const bool written = writer.WriteContentsPages();
    if (!options.into && options.document.isNull())
        chosen.reset(writer.GetPDFDoc());
    if (written) {
        result.SetCount("pages", writer.PagesAdded());
        // Entries drawn with the missing-glyph box are named to the user
        // and in the log.
        const std::vector<std::string> missing = writer.GetMissingCharacters();
        result.messages.insert(result.messages.end(), missing.begin(), missing.end());
        UOrvindaleUtils::LogMissingCharacters(kLogCategory, missing);
        if (!writer.NewFilePath().IsEmpty())
            result.outputs.push_back(Text(writer.NewFilePath()));
        outcome.document = std::move(chosen);
        return;
    }
    const std::string why = Text(writer.GetErrorText());
    if (writer.WasCancelled() || job.CancelRequested()) {
        run::Result cancelled = run::Result::Cancel(why.empty() ? CPDFToc::kCancelled : why);
        // What was counted before the pages stays counted.
        cancelled.counts = result.counts;
        result = std::move(cancelled);
        return;
    }
    FailWith(result, run::Result::Failure(why.empty() ? CTocBuilder::kProcessingProblem : why));
}

} // namespace

namespace toc {

ContentsOutcome RunContents(const ContentsOptions& options, run::Job& job)
{
    ContentsOutcome outcome;
    try {
        std::unique_ptr<ContentsTree> built;
        ContentsTree* tree = options.tree;
        if (!tree) {
            built = BuildTree(options, job, outcome.result);
            if (!built)
                return outcome;
            tree = built.get();
        }
        outcome.result.SetCount("entries", CountEntries(tree->Root()));
        if (options.treeOnly) {
            outcome.tree = std::move(built);
            return outcome;
        }
        WritePages(options, *tree, job, outcome);
    } catch (const std::exception& error) {
        outcome.document.reset();
        outcome.result = run::Result::Failure(host::exceptionMessage(error));
    }
    return outcome;
}

} // namespace toc
