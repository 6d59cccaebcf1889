// --merge and --merge-control: the plug-in's merge, reached through the
// function table it exports.
#pragma once

#include "options.h"

namespace batchcli {

// Splits FILE@PAGES: the whole argument is the file when such a file
// exists; otherwise the text after the last '@' is the page choice.
void splitFileAndPages(const std::string& argument, std::string& file, std::string& pages);

// Each answers the exit status.
int runMerge(const Options& options);
int runMergeControl(const Options& options);

} // namespace batchcli
