// Feeds arbitrary bytes as a PDF to the split: the first byte picks the
// method (page groups, page range or bookmark levels), whether navigation is
// fixed and whether outputs are linearized; the second a group size. Failing
// with a message is the expected answer to bad input; a crash, a host error
// escaping the engine or a temporary file left behind is a fault.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/pd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace SplitParams;
    if (size < 2)
        return 0;
    FuzzScratch& scratch = FuzzScratch::Get();
    host::PDDoc source;
    try {
        source = host::openDocumentFromMemory(std::string(reinterpret_cast<const char*>(data) + 2, size - 2), "fuzz");
        if (host::pageCount(source) > 40) {
            host::closeDocument(source);
            return 0;
        }
    } catch (const host::HostError&) {
        return 0;
    }
    host::ASCab params;
    PutCreatedDefaults(params);
    params.putString(kTargetFolderName, scratch.Folder());
    params.putString(kBaseFileName, "out");
    params.putBoolean(kUseFileNameAsBase, false);
    params.putBoolean(kUpdateNavigationalElements, (data[0] & 4) != 0);
    params.putBoolean(kFastWebView, (data[0] & 8) != 0);
    params.putInteger(kPagesPerFile, 1 + data[1] % 8);
    params.putString(kPageRange, "1-3;2,4-1 odd;5;");
    std::unique_ptr<CSplitEngine> engine;
    switch (data[0] % 3) {
    case 0:
        engine = std::make_unique<CSplitEnginePageGroups>();
        break;
    case 1:
        engine = std::make_unique<CSplitEnginePageRange>();
        break;
    default:
        engine = std::make_unique<CSplitEngineBookmarks>();
        break;
    }
    engine->InitParams(params, source, nullptr);
    (void)engine->Split();
    engine.reset();
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Folder()))
        Require(entry.path().filename().string().rfind(".", 0) != 0);
    host::closeDocument(source);
    scratch.Clear();
    return 0;
}
