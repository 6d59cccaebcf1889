#include "SM/Engine/Merge/CListMerge.h"

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeProgress.h"
#include "SM/Engine/Merge/MergeReports.h"

namespace {

// Sets the entry's page choice on `range` (made for the input's page
// count); false when it does not fit the input.
bool ChoosePages(const CMergeFile& entry, CPageRange& range)
{
    switch (entry.GetMergeMode()) {
    case CMergeFile::kStartToEnd:
        return range.SetPageRange(entry.GetStartPage() + 1, entry.GetEndPage() + 1);
    case CMergeFile::kPageText:
        return range.SetPageRange(entry.GetPages());
    default:
        return range.SetPageRange(static_cast<int>(entry.GetMergeMode()));
    }
}

} // namespace

bool CListMerge::ChosenPages(CMergeFile& entry, const host::PDDoc& input, std::vector<int>& pages,
                             std::string& problem)
{
    const int pageCount = host::pageCount(input);
    entry.SetTotalPages(pageCount);
    CPageRange range(pageCount);
    if (!ChoosePages(entry, range)) {
        problem = range.GetError();
        return false;
    }
    pages = MergeDocuments::PagesOf(range, pageCount);
    return true;
}

void CListMerge::SayHowItEnded(const ListMergeOutcome& outcome)
{
    // A run without a document has said so already.
    if (outcome.document.isNull())
        return;
    if (outcome.inputsWithMissingPages.empty()) {
        MergeReports::Note(MergeMessages::kMergeSucceeded);
        return;
    }
    std::vector<std::string> lines{MergeMessages::kMergeIncomplete};
    for (const std::string& path : outcome.inputsWithMissingPages) {
        CString line;
        line.Format(MergeMessages::kPagesNotInserted, path.c_str());
        lines.emplace_back(static_cast<const char*>(line));
    }
    MergeReports::Note(MergeReports::JoinLines(lines));
}

ListMergeOutcome CListMerge::Merge(const std::vector<CMergeFile*>& entries, MergeProgress& progress)
{
    ListMergeOutcome outcome;
    if (entries.empty())
        return outcome;
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    host::PDDoc merged;
    try {
        merged = host::createDocument();
    } catch (const host::HostError& error) {
        progress.TellFailed(error.what());
        outcome.stopReason = error.what();
        outcome.stopped = true;
        return outcome;
    }
    bool inserted = false;
    MergeDocuments::DocumentInfo info;
    progress.SetMaximum(static_cast<int>(entries.size()));
    progress.SetValue(1);

    for (size_t row = 0; row < entries.size(); ++row) {
        progress.SetValue(static_cast<int>(row) + 1);
        CMergeFile& entry = *entries[row];
        const std::string path = entry.GetASPathName().path();
        MergeDocuments::OpenedInput input(progress.OpenInputOrTell(path, &outcome.stopReason));
        if (input.Get().isNull()) {
            outcome.stopped = true;
            break;
        }
        std::vector<int> pages;
        bool chosen = false;
        try {
            chosen = ChosenPages(entry, input.Get(), pages, outcome.stopReason);
        } catch (const host::HostError&) {
            outcome.stopReason = progress.TellAboutFile(MergeMessages::kFileMalformed, path);
            outcome.stopped = true;
            break;
        }
        if (!chosen) {
            progress.Tell(outcome.stopReason);
            outcome.stopped = true;
            break;
        }
        if (!pages.empty()) {
            const MergeDocuments::Insertion insertion = MergeDocuments::InsertPages(merged, input.Get(), pages);
            inserted = inserted || insertion.anyInserted;
            if (!insertion.complete)
                outcome.inputsWithMissingPages.push_back(path);
        }
        if (info.IsEmpty())
            info.ReadFrom(input.Get());
        if (progress.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
    }

    if (outcome.stopped) {
        // The document under construction is never offered.
        MergeDocuments::CloseQuietly(merged);
        return outcome;
    }
    info.WriteTo(merged);
    if (inserted) {
        outcome.document = merged;
    } else {
        MergeDocuments::CloseQuietly(merged);
        progress.TellFailed({});
    }
    return outcome;
}
