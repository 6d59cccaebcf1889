// Merging the entries of the merge list, in their order, into one new
// document: each entry gives the pages its merge mode chooses, and the
// document information comes from the first input that has any. It runs
// without the dialog and says at once when it stops or makes no document;
// the caller tells the user how a merge that made one ended once the
// document is where it goes (shown, or saved).
#pragma once

#include <string>
#include <vector>

#include "host/pd.h"

class CMergeFile;

namespace run {
class Job;
}

// How the inputs of a list merge are taken.
enum class ListInputs {
    // Each was accepted when it was listed (CMergeFile::Initialize); one that
    // cannot be opened now stops the run with a note that says why.
    Accepted,
    // Each is opened, and its permissions asked, for the first time by the
    // merge; one that is refused stops the run without a word (`refused`),
    // for the run to find out which and say so.
    AskedOnOpening,
};

struct ListMergeOutcome {
    // The merged document, which the caller then owns; null when no page was
    // inserted or the run stopped.
    host::PDDoc document;
    // An input could not be opened or its page choice does not fit it: no
    // document is offered, so that the user can mend the list and merge again.
    bool stopped = false;
    // What the user was told when the run stopped.
    std::string stopReason;
    // An input taken AskedOnOpening was refused (the run stopped).
    bool refused = false;
    // The user stopped the run; the document holds the inputs done so far.
    bool cancelled = false;
    // Inputs whose pages the host could not insert (the document lacks them).
    std::vector<std::string> inputsWithMissingPages;
    // Links left out as leading to pages not merged.
    int linksLeftOut = 0;
    // What the merge says of its inputs: an outline deeper than the levels
    // carried into the document, layers not kept (MergeReports::NoteInput).
    std::vector<std::string> inputNotes;
};

class CListMerge {
public:
    // Nothing happens for an empty list. The entries' page counts are
    // refreshed from the opened inputs.
    static ListMergeOutcome Merge(const std::vector<CMergeFile*>& entries, run::Job& job,
                                  ListInputs inputs = ListInputs::Accepted);
    // How a run that made a document ended: merged, or merged without some
    // pages; empty for a run without a document (which has said so).
    static std::string HowItEnded(const ListMergeOutcome& outcome);
    // The pages of the entry's open input its choice takes, in the order
    // they are merged; the entry learns the input's page count. False, with
    // `problem` saying why, when the choice does not fit the input; a page
    // tree that cannot be read raises the host's error.
    static bool ChosenPages(CMergeFile& entry, const host::PDDoc& input, std::vector<int>& pages,
                            std::string& problem);
};
