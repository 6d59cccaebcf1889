// The page marks' runs of a whole document: exporting them to a page-mark
// text file, and importing marks (from such a file, or given) onto its
// pages. The menu items and the page-mark batch command only fill the
// options and call them.
#pragma once

#include <string>
#include <vector>

#include "Libraries/Corvale/Run/RunResult.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "host/pd.h"

namespace run {
class Job;
}

namespace pagemark {

inline constexpr const char* kNoMarks = "There are no Page Marks in this Document!";
inline constexpr const char* kImporting = "Importing Page Marks...";

struct ExportOptions {
    host::PDDoc document;
    // The page-mark text file, written whole or not at all.
    std::string file;
};

// Done: the file written (outputs; count "marks"); NothingDone: the
// document has no page mark (kNoMarks), nothing written; Failed: the file
// could not be written or the marks read, the message says why.
run::Result RunExport(const ExportOptions& options, run::Job& job);

struct ImportOptions {
    host::PDDoc document;
    // A page-mark text file whose marks are placed; empty: none.
    std::string file;
    // Every page loses its marks before any is placed.
    bool removeFirst = false;
    // Marks placed after the file's, in order.
    std::vector<Record> marks;
};

struct ImportResult {
    // Done: count "marks" placed. Failed: nothing changed when the file or
    // a mark could not be used or the document may not be marked; the page
    // whose mark could not be written and the pages after it are left as
    // they were, the pages before it keep their new marks.
    run::Result result;
    // The line of the file that cannot be imported (1-based), and why;
    // 0 when the failure is not a line of the file.
    int badLine = 0;
    std::string reason;
};

// Everything is checked before the document is changed. The job's stage
// counts the file's bytes and the given marks.
ImportResult RunImport(const ImportOptions& options, run::Job& job);

} // namespace pagemark
