/*
 * Merges the list straight into a new file through the host's page writer, one input at a time,
 * without keeping a merged document. Any doubt (an input that does not open, is not allowed, does
 * not fit its choice, or has unreadable pages, a writer that reports less than Written, or a host
 * error) ends the run as NotDirect, and the caller then runs the general merge. The link count and
 * the notes reach the caller only when the file is written.
 */
#include "SM/Engine/Merge/DirectListMerge.h"

#include <utility>

#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "Libraries/Corvale/Run/Job.h"
#include "host/files.h"
#include "host/page_files.h"

namespace DirectListMerge {

Outcome Merge(const std::vector<CMergeFile*>& entries, const std::string& output, run::Job& job, int* linksLeftOut,
              std::vector<std::string>* inputNotes)
{
    int leftOut = 0;
    std::vector<std::string> notes;
    // An output that already exists is never overwritten, and an empty list has nothing to write.
    if (entries.empty() || host::fileExists(host::ASPathName(output)))
        return Outcome::NotDirect;
    // The stage ends however the merge ends.
    struct Stage {
        run::Job& job;
        // Runs on every return and on a thrown error, even when the writer's construction throws
        // before Begin.
        ~Stage() { job.End(); }
    } stage{job};
    try {
        // A writer that cannot be created throws, and the catch below turns that into NotDirect.
        host::PageFileWriter writer{host::ASPathName(output)};
        host::PageFileWriter::SourceOptions options;
        options.sourceBookmarks = true;
        options.namedDestinations = true;
        MergeDocuments::DocumentInfo info;
        job.Begin(static_cast<long>(entries.size()), MergeMessages::kMergingFiles);
        job.Reach(1);
        for (size_t row = 0; row < entries.size(); ++row) {
            job.Reach(static_cast<long>(row) + 1);
            CMergeFile& entry = *entries[row];
            MergeDocuments::OpenedInput input(MergeDocuments::OpenInput(entry.GetASPathName()));
            if (!MergeDocuments::MayBeMerged(input.Get()))
                return Outcome::NotDirect;
            std::vector<int> pages;
            std::string problem;
            // The range error is dropped because the general way reports it.
            if (!CListMerge::ChosenPages(entry, input.Get(), pages, problem))
                return Outcome::NotDirect;
            // Pages that do not read are the general way's to leave out and
            // report.
            if (!pages.empty()) {
                if (!host::unreadablePages(input.Get(), pages).empty())
                    return Outcome::NotDirect;
                // Set for each input, so the annotations left out of one input never carry over to
                // the next.
                options.leaveOutAnnotsAt = MergeDocuments::LinksLeadingOut(input.Get(), pages);
                if (writer.addPages(input.Get(), pages, options) != host::PageFileResult::Written)
                    return Outcome::NotDirect;
                leftOut += MergeDocuments::CountLinksLeftOut(options.leaveOutAnnotsAt, pages);
                MergeReports::NoteInput(notes, input.Get(), entry.GetASPathName().path());
            }
            // As in the general way, the first input with information gives it.
            if (info.IsEmpty())
                info.ReadFrom(input.Get());
            // Cancelling returns before finish, so the writer never completes the file.
            if (job.CancelRequested())
                return Outcome::Cancelled;
        }
        // A merge of no page is the general way's to report.
        if (writer.pageCount() == 0)
            return Outcome::NotDirect;
        std::vector<std::pair<std::string, std::string>> entriesOfInfo;
        // Only keys with a value are passed, in the order of kKeys.
        for (size_t index = 0; index < MergeDocuments::DocumentInfo::kKeys.size(); ++index)
            if (!info.Entry(index).empty())
                entriesOfInfo.emplace_back(MergeDocuments::DocumentInfo::kKeys[index], info.Entry(index));
        if (writer.finish(entriesOfInfo) != host::PageFileResult::Written)
            return Outcome::NotDirect;
        // Reached only after finish has written the file.
        if (linksLeftOut)
            *linksLeftOut = leftOut;
        if (inputNotes)
            *inputNotes = std::move(notes);
        return Outcome::Written;
    } catch (const host::HostError&) {
        // An input that does not open or read, or a file that cannot be
        // written: the general way says what it is.
        return Outcome::NotDirect;
    }
}

} // namespace DirectListMerge
