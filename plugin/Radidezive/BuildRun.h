// One complete bookmark build over a document, page by page, with progress
// and stop.
#pragma once

#include "host/cabinet.h"
#include "host/pd.h"
#include "host/view_progress.h"

// Builds every page of `doc` with the settings of `cabinet`, reporting to
// `monitor` ("Building page N of M") when one is given. The run stops
// before its next page when `builderTerminated` is set or the user asks to
// cancel; a stopped or failed run leaves the outline as it was. Answers the
// page count, or -1 when the cabinet or document is missing or the run
// failed; `stopped` (when given) tells whether the run was stopped, and
// `headingsMade` how many headings became bookmarks. A run that finds no
// heading leaves the outline as it was, also with Overwrite.
int ApplyBookmarkSettings(const host::ASCab* cabinet, const host::PDDoc& doc, host::ASProgressMonitor monitor,
                          void* clientData, bool* stopped = nullptr, int* headingsMade = nullptr);

// What a build that found no heading says.
inline constexpr const char* kNoHeadingFound =
    "No heading matched the level criteria: no bookmark was made and the bookmarks were left as they were.";

// Lets pending events through between pages, so that a stop reaches the run.
void ProcessMessages();
