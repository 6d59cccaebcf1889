// The page-mark options of orvindale-batch: they prepare documents for the
// split by page marks. Any of them makes the page-mark action, which runs
// on each FILE in this order: remove, import, mark, export.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "BatchFunctionTable.h"

namespace batchcli {

// The request the plug-in's page-mark command takes, as the options build it.
struct PageMarkRequest : BatchFunctionTable::PageMarkRequest {
    bool any() const
    {
        return remove || !importFile.empty() || !marks.empty() || !infos.empty() || !exportFile.empty();
    }

    // --mark-info values until checkPageMarkRequest gives them to their marks.
    std::vector<std::pair<int, std::array<std::string, 4>>> infos;
};

extern const char* const kPageMarkUsage;

enum class OptionMatch { NotMine, Taken, Refused };

// Takes `argument` when it is a page-mark option; `value` fetches the
// option's value. Refused, with the reason in `problem`, for a bad value.
OptionMatch parsePageMarkOption(const std::string& argument, const std::function<bool(std::string&)>& value,
                                PageMarkRequest& request, std::string& problem);

// Once every option is read: each --mark-info goes to the --mark of its
// page (one without is refused), and the export needs one input file that
// it does not write over.
bool checkPageMarkRequest(PageMarkRequest& request, const std::vector<std::string>& files, std::string& problem);

} // namespace batchcli
