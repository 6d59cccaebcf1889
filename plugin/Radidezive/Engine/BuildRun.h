// The bookmark build: one complete build over a document, page by page,
// with progress and cancel. The Build Bookmarks dialog and the "BuilderCmd"
// batch command (also for --exec) fill the options and call RunBookmarkBuild.
#pragma once

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace bookmarks {

// What a build works on: the document and the build settings (the levels,
// placement and collapse keys of the "BuilderCmd" parameters).
struct BuildOptions {
    const host::ASCab* settings = nullptr;
    host::PDDoc document;
};

// Builds every page of the document. Progress is one stage of a step per
// page ("Building page N of M"); cancel is polled before each page.
//
// The result: Done with the counts "pages" and "headings"; NothingDone,
// with kNoHeadingFound, when no heading matched; either names the pages
// whose words were all turned (skipped, so no heading is found there); Failed when the settings
// or the document are missing or a page could not be read; Cancelled when
// the job asked to stop. Whatever does not end Done leaves the outline as
// it was, also with Overwrite.
run::Result RunBookmarkBuild(const BuildOptions& options, run::Job& job);

} // namespace bookmarks

// What a build that found no heading says.
inline constexpr const char* kNoHeadingFound =
    "No heading matched the level criteria: no bookmark was made and the bookmarks were left as they were.";
