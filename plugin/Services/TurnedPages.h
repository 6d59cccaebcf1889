// What a run that reads headings (the bookmark build, the contents) says of
// the pages whose words were all turned (HeadingFinder::AllWordsTurned): no
// heading is found in turned words, and the user should know why those
// headings are missing.
#pragma once

#include <string>
#include <vector>

namespace turnedpages {

// "Every word of page 3 is turned (...) and was skipped: ..."; the pages
// are 1-based, in order.
std::string Message(const std::vector<int>& pages);

} // namespace turnedpages
