/*
 * Builds the note naming pages whose words were all turned, singular for one page, listing the
 * numbers as text through outputname::Listed.
 */
#include "Services/TurnedPages.h"

#include "Services/OutputNames.h"

namespace turnedpages {

std::string Message(const std::vector<int>& pages)
{
    std::vector<std::string> numbers;
    for (const int page : pages)
        numbers.push_back(std::to_string(page));
    return std::string(pages.size() == 1 ? "Every word of page " : "Every word of pages ") +
           outputname::Listed(numbers) +
           " is turned (the page is shown turned, or its text is set at an angle) and was skipped: no heading is "
           "found in turned words.";
}

} // namespace turnedpages
