#include "merge_actions.h"

#include <cstdio>
#include <filesystem>

#include "SM/Merge/MergeFunctionTable.h"
#include "actions.h"
#include "host/exported_tables.h"

namespace batchcli {
namespace {

const MergeFunctionTable::Table* mergeTable()
{
    const auto* table = static_cast<const MergeFunctionTable::Table*>(
        host::importFunctionTable(MergeFunctionTable::kName, MergeFunctionTable::kVersion));
    if (!table)
        std::fprintf(stderr, "orvindale-batch: no plug-in offers the merge (%s)\n", MergeFunctionTable::kName);
    return table;
}

} // namespace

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
    const MergeFunctionTable::Table* table = mergeTable();
    if (!table || !table->mergeFiles)
        return kExitFailure;
    std::vector<MergeFunctionTable::Input> inputs;
    for (const std::string& argument : options.files) {
        MergeFunctionTable::Input input;
        splitFileAndPages(argument, input.path, input.pages);
        inputs.push_back(std::move(input));
    }
    return printResults({table->mergeFiles(inputs, options.actionArgument)});
}

int runMergeControl(const Options& options)
{
    const MergeFunctionTable::Table* table = mergeTable();
    if (!table || !table->mergeControlFile)
        return kExitFailure;
    return printResults(table->mergeControlFile(options.actionArgument));
}

} // namespace batchcli
