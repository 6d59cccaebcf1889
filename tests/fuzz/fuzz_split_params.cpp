// Parameter values at and around their limits for the split of a small
// document: each integer key takes a value picked by the input (0, 1, -1,
// the 32-bit limits and their neighbours, or the bytes themselves) and the
// page range is the rest of the input. The run must end, with outputs or a
// message, within memory the document bounds; a crash is a fault.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/pd.h"

namespace {

int32_t ValueFrom(const uint8_t* data)
{
    const int32_t values[] = {0, 1, -1, 2, 10, 255, 256, INT_MAX, INT_MAX - 1, INT_MAX - 9, INT_MIN, INT_MIN + 1};
    if (data[0] < 2 * sizeof values / sizeof values[0])
        return values[data[0] % (sizeof values / sizeof values[0])];
    int32_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    return raw;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace SplitParams;
    const size_t kHead = 1 + 4 * 4;
    if (size < kHead)
        return 0;
    FuzzScratch& scratch = FuzzScratch::Get();
    host::PDDoc source = host::createDocument();
    host::ASFixedRect box{};
    box.right = host::fixedFromInt(200);
    box.top = host::fixedFromInt(200);
    for (int page = 0; page < 6; ++page)
        host::createPage(source, host::AfterLastPage, box);
    host::ASCab params;
    PutCreatedDefaults(params);
    params.putString(kTargetFolderName, scratch.Folder());
    params.putString(kBaseFileName, "out");
    params.putBoolean(kUseFileNameAsBase, false);
    params.putBoolean(kFastWebView, false);
    params.putInteger(kPagesPerFile, ValueFrom(data + 1));
    params.putInteger(kZeroesCount, ValueFrom(data + 5));
    params.putInteger(kFirstFileNumber, ValueFrom(data + 9));
    params.putInteger(kOutputFilenameOptions, ValueFrom(data + 13) % 6);
    params.putString(kPageRange, std::string(reinterpret_cast<const char*>(data) + kHead, size - kHead));
    std::unique_ptr<CSplitEngine> engine;
    if (data[0] & 1)
        engine = std::make_unique<CSplitEnginePageRange>();
    else
        engine = std::make_unique<CSplitEnginePageGroups>();
    engine->InitParams(params, source, nullptr);
    (void)engine->Split();
    engine.reset();
    host::closeDocument(source);
    scratch.Clear();
    return 0;
}
