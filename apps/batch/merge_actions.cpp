#include "merge_actions.h"

#include <cstdio>
#include <filesystem>

#include "actions.h"
#include "host/files.h"
#include "plugin_table.h"

namespace batchcli {
namespace {

// Why an input that is there cannot be merged, told before anything is
// opened: it is no file (a folder, a device, a pipe) or no PDF. Empty when
// it may be merged; a missing file is the merge's to report.
std::string unusableInput(const std::string& path)
{
    const host::ASPathName name(path);
    if (!std::filesystem::exists(path))
        return {};
    const std::string why = host::whyNotARegularFile(name);
    if (!why.empty())
        return "'" + path + "' " + why;
    if (!host::startsLikePdf(name))
        return "'" + path + "' is not a PDF file";
    return {};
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
    const BatchFunctionTable::Table* table = pluginTable();
    if (!table || !table->mergeFiles)
        return kExitFailure;
    std::vector<BatchFunctionTable::MergeInput> inputs;
    for (const std::string& argument : options.files) {
        BatchFunctionTable::MergeInput input;
        splitFileAndPages(argument, input.path, input.pages);
        const std::string unusable = unusableInput(input.path);
        if (!unusable.empty()) {
            host::FileResult refused;
            refused.file = options.actionArgument;
            refused.outcome = host::FileOutcome::Failed;
            refused.reason = unusable;
            return printResults({refused});
        }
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
