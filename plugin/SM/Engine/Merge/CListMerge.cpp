/*
 * Merges the entries of a list, in order, into one document the host creates in memory. Each
 * entry's input is opened one of two ways, set by `inputs`. Its page choice is turned into page
 * numbers through CPageRange, and those pages are inserted. The document information is taken from
 * the first input that has any. A stop closes the document, and a run that inserted no page fails
 * the job. HowItEnded then builds the text for a document that was made, from the notes gathered
 * in the outcome.
 */
#include "SM/Engine/Merge/CListMerge.h"

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"

namespace {

// Opens an input whose permissions were never asked: null, without a word,
// when it cannot be opened or may not be merged.
host::PDDoc OpenAskingPermissions(const std::string& path)
{
    // Declared outside the try so that the refused or half-opened document can still be closed
    // after it.
    host::PDDoc doc;
    try {
        doc = MergeDocuments::OpenInput(host::ASPathName(path));
        if (MergeDocuments::MayBeMerged(doc))
            return doc;
    } catch (const host::HostError&) {
    }
    // Reached both when opening threw (the document is still null) and when MayBeMerged refused an
    // opened document.
    MergeDocuments::CloseQuietly(doc);
    return {};
}

// Sets the entry's page choice on `range` (made for the input's page
// count); false when it does not fit the input.
bool ChoosePages(const CMergeFile& entry, CPageRange& range)
{
    switch (entry.GetMergeMode()) {
    // Entry pages are 0-based and the range takes 1-based ones: start 0, end 4 becomes pages 1 to
    // 5.
    case CMergeFile::kStartToEnd:
        return range.SetPageRange(entry.GetStartPage() + 1, entry.GetEndPage() + 1);
    case CMergeFile::kPageText:
        return range.SetPageRange(entry.GetPages());
    default:
        // Modes 0 to 4 are passed to the range as their own numbers, so kEvenPages passes 1.
        return range.SetPageRange(static_cast<int>(entry.GetMergeMode()));
    }
}

} // namespace

bool CListMerge::ChosenPages(CMergeFile& entry, const host::PDDoc& input, std::vector<int>& pages,
                             std::string& problem)
{
    const int pageCount = host::pageCount(input);
    // The entry learns the count before its choice is tested, so its list texts show it even when
    // the choice does not fit.
    entry.SetTotalPages(pageCount);
    CPageRange range(pageCount);
    if (!ChoosePages(entry, range)) {
        problem = range.GetError();
        return false;
    }
    // Only a range that accepted the choice is turned into the page list.
    pages = MergeDocuments::PagesOf(range, pageCount);
    return true;
}

std::string CListMerge::HowItEnded(const ListMergeOutcome& outcome)
{
    // A run without a document has already told the job why, so nothing more is said.
    if (outcome.document.isNull())
        return {};
    if (outcome.inputsWithMissingPages.empty())
        return MergeReports::WithInputNotes(
            MergeReports::WithLinksLeftOut(MergeMessages::kMergeSucceeded, outcome.linksLeftOut), outcome.inputNotes);
    // The headline comes first, then one line per input that lost pages, with the links and input
    // notes added after them as in the success case.
    std::vector<std::string> lines{MergeMessages::kMergeIncomplete};
    for (const std::string& path : outcome.inputsWithMissingPages) {
        CString line;
        line.Format(MergeMessages::kPagesNotInserted, path.c_str());
        lines.emplace_back(static_cast<const char*>(line));
    }
    return MergeReports::WithInputNotes(
        MergeReports::WithLinksLeftOut(MergeReports::JoinLines(lines), outcome.linksLeftOut), outcome.inputNotes);
}

ListMergeOutcome CListMerge::Merge(const std::vector<CMergeFile*>& entries, run::Job& job, ListInputs inputs)
{
    ListMergeOutcome outcome;
    if (entries.empty())
        return outcome;
    // The merge needs version 6 of the host's PDModel area.
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    host::PDDoc merged;
    try {
        merged = host::createDocument();
    } catch (const host::HostError& error) {
        // Failing to create the document ends the run before the job's stage is begun, so End is
        // not called for it.
        job.Fail(MergeReports::FailureText(error.what()));
        outcome.stopReason = error.what();
        outcome.stopped = true;
        return outcome;
    }
    bool inserted = false;
    MergeDocuments::DocumentInfo info;
    job.Begin(static_cast<long>(entries.size()), MergeMessages::kMergingFiles);
    // Progress starts at 1. The loop then reaches row + 1, the 1-based number of the entry being
    // done.
    job.Reach(1);

    for (size_t row = 0; row < entries.size(); ++row) {
        job.Reach(static_cast<long>(row) + 1);
        CMergeFile& entry = *entries[row];
        const std::string path = entry.GetASPathName().path();
        MergeDocuments::OpenedInput input(inputs == ListInputs::Accepted
                                              ? MergeReports::OpenInputOrNote(job, path, &outcome.stopReason)
                                              : OpenAskingPermissions(path));
        if (input.Get().isNull()) {
            // Set only in the AskedOnOpening mode. In both modes the run stops at the first input
            // that does not open.
            outcome.refused = inputs == ListInputs::AskedOnOpening;
            outcome.stopped = true;
            break;
        }
        std::vector<int> pages;
        bool chosen = false;
        try {
            chosen = ChosenPages(entry, input.Get(), pages, outcome.stopReason);
        } catch (const host::HostError& error) {
            // A page tree the host cannot read stops the run like an input that does not open.
            outcome.stopReason = MergeReports::NoteNotRead(job, error, path);
            outcome.stopped = true;
            break;
        }
        if (!chosen) {
            job.Note(outcome.stopReason);
            outcome.stopped = true;
            break;
        }
        // An empty choice inserts nothing, but the input still counts toward the document
        // information.
        if (!pages.empty()) {
            const MergeDocuments::Insertion insertion = MergeDocuments::InsertPages(merged, input.Get(), pages);
            // One input with any inserted page is enough for the document to be offered.
            inserted = inserted || insertion.anyInserted;
            outcome.linksLeftOut += insertion.linksLeftOut;
            MergeReports::NoteInput(outcome.inputNotes, input.Get(), path);
            // Missing pages do not stop the run. The path is kept for HowItEnded's incomplete
            // message.
            if (!insertion.complete)
                outcome.inputsWithMissingPages.push_back(path);
        }
        // Only the first input whose information is not empty gives it, so later inputs never
        // replace it.
        if (info.IsEmpty())
            info.ReadFrom(input.Get());
        // Checked after the input is done, so a cancelled document keeps that input's pages. A
        // cancel is not a stop, so the document is still offered.
        if (job.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
    }

    job.End();
    // A stop discards everything inserted so far, even when pages went in.
    if (outcome.stopped) {
        // The document under construction is never offered.
        MergeDocuments::CloseQuietly(merged);
        return outcome;
    }
    // Written before the insertion check, so a cancelled run's document carries it too.
    info.WriteTo(merged);
    if (inserted) {
        outcome.document = merged;
    } else {
        MergeDocuments::CloseQuietly(merged);
        // No page was inserted (every choice was empty, or every insertion added nothing), so the
        // document stays null and HowItEnded says nothing.
        job.Fail(MergeReports::FailureText());
    }
    return outcome;
}
