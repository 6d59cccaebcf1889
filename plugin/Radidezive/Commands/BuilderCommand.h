// The work of the "BuilderCmd" batch command: the whole document in one
// work call, through the bookmark build's run.
#pragma once

#include <string>
#include <vector>

#include "host/batch.h"
#include "host/cabinet.h"
#include "host/pd.h"

// Builds the bookmarks of `doc` with the settings `params`. Answers
// CommandDone, CommandCancelled when the user cancelled (the outline then
// stays as it was) and CommandInError, with `why`, when a page could not be
// read or no heading was found in the whole document (the messages of the
// build's result, one after the other). What a build that is done tells the
// user besides (pages skipped as turned) is put into `notes`.
host::AVCommandStatus BuilderCommandWork(const host::PDDoc& doc, const host::ASCab& params, std::string& why,
                                         std::vector<std::string>& notes);
