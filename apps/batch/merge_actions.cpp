#include "merge_actions.h"

#include <cstdio>
#include <filesystem>

#include "actions.h"
#include "plugin_table.h"

namespace batchcli {

void splitFileAndPages(const std::string& argument, std::string& file, std::string& pages)
{
    std::error_code error;
    const size_t at = argument.rfind('@');
    if (at == std::string::npos || std::filesystem::exists(argument, error)) {
        file = argument;
        pages.clear();
        return;
    }
    file = argument.substr(0, at);
    pages = argument.substr(at + 1);
}

int runMerge(const Options& options)
{
    const BatchFunctionTable::Table* table = pluginTable();
    if (!table || !table->mergeFiles)
        return kExitFailure;
    std::vector<BatchFunctionTable::MergeInput> inputs;
    for (const std::string& argument : options.files) {
        BatchFunctionTable::MergeInput input;
        splitFileAndPages(argument, input.path, input.pages);
        inputs.push_back(std::move(input));
    }
    return printResults({table->mergeFiles(inputs, options.actionArgument)});
}

int runMergeControl(const Options& options)
{
    const BatchFunctionTable::Table* table = pluginTable();
    if (!table || !table->mergeControlFile)
        return kExitFailure;
    return printResults(table->mergeControlFile(options.actionArgument));
}

} // namespace batchcli
