// The list merge written straight into its file (host::PageFileWriter):
// each input's pages and what they reach go into the file as the input is
// done, and the input is closed at once; no merged document is held.
// It runs only when the merge is plain: every input opens and may be
// merged, its page choice fits, its chosen pages read and need nothing
// but pages, annotations, bookmarks and named destinations. Otherwise it
// stops, leaves nothing behind and says so, and the caller takes the
// general way (CListMerge), which tells the user what is wrong. What it
// writes holds what the general way's saved document holds.
#pragma once

#include <string>
#include <vector>

class CMergeFile;

namespace run {
class Job;
}

namespace DirectListMerge {

enum class Outcome {
    // The file is at the output path.
    Written,
    // The user stopped the run: nothing was written.
    Cancelled,
    // The merge needs the general way: nothing was written.
    NotDirect,
};

// Merges the entries into a new file at `output`, a name no entry has;
// never replaces an entry (NotDirect when one is there). Links that would
// lead to pages not merged are left out, as the general way leaves them;
// `linksLeftOut`, when given, learns how many, and `inputNotes` what the
// merge says of its inputs (MergeReports::NoteInput).
Outcome Merge(const std::vector<CMergeFile*>& entries, const std::string& output, run::Job& job,
              int* linksLeftOut = nullptr, std::vector<std::string>* inputNotes = nullptr);

} // namespace DirectListMerge
