// The merge's runs: a list of files merged into one document, and a
// control file that builds several. The merge dialog and the batch entry
// only fill the options and call them; the run checks its inputs and its
// output, merges, saves and says how it ended through the job.
#pragma once

#include <string>
#include <vector>

#include "Libraries/Corvale/Run/RunResult.h"
#include "SM/Engine/Merge/CControlFileMerge.h"
#include "host/pd.h"

class CMergeFile;

namespace run {
class Job;
}

namespace merge {

struct ListMergeOptions {
    // The entries, in the order merged; the caller keeps them. Each has its
    // page choice; the run refreshes their page counts.
    std::vector<CMergeFile*> entries;
    // Where the merged document is saved, replacing an earlier PDF there
    // (never an input, a folder or a file that is not a PDF). Empty: the
    // document is handed over to the caller, which shows it.
    std::string output;
    // Whether each entry was accepted when it was listed
    // (CMergeFile::Initialize, as the dialog's list does). Otherwise every
    // input is checked before the merge, and the files that cannot be
    // merged are named together.
    bool entriesAccepted = true;
};

struct ListResult {
    // Done: merged (the messages say how, also when some pages could not be
    // inserted); Cancelled: the user stopped it (a handed-over document
    // holds the inputs done so far, a file is not written); Failed: nothing
    // made; NothingDone: no entry. `outputs` holds the file saved.
    run::Result result;
    // The merged document when `output` was empty; the caller owns it.
    host::PDDoc document;
    // An input stopped the run: the list is worth mending and merging again.
    bool stopped = false;
    // The file saved replaced an earlier one.
    bool replaced = false;
    // Inputs whose pages could not all be inserted.
    std::vector<std::string> inputsWithMissingPages;
};

ListResult RunListMerge(const ListMergeOptions& options, run::Job& job);

struct ControlFileOptions {
    std::string controlFile;
    // The input lines counted when the file was chosen; below 0: the run
    // counts them, and refuses a control file that is not there.
    int inputCount = -1;
};

struct ControlFileResult {
    // Done when every output came out as asked; Cancelled when the user
    // stopped the run (the outputs written before the stop are whole, none
    // is half made); Failed when none was written (or the file names no
    // input, or holds a NUL byte: it is then not read at all); NothingDone
    // when there is no input to merge; `outputs` holds the files written.
    run::Result result;
    // What became of each output, and the run's own account.
    ControlFileOutcome files;
};

ControlFileResult RunControlFileMerge(const ControlFileOptions& options, run::Job& job);

} // namespace merge
