// Memory that runs out while a merge holds what it made: this program's
// allocations through operator new are counted, and once a budget is set
// none may hold more than it. A merge that runs out must still be able to
// say so, which takes memory too.
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <fstream>
#include <new>

#include "../Engine/MergeFixture.h"

namespace {

std::atomic<long long> gHeld{0};
// What may be held at most; negative: no bound.
std::atomic<long long> gBudget{-1};

void* Take(size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const auto bytes = static_cast<long long>(malloc_usable_size(block));
    const long long held = gHeld.fetch_add(bytes) + bytes;
    const long long budget = gBudget.load();
    if (budget >= 0 && held > budget) {
        gHeld.fetch_sub(bytes);
        std::free(block);
        throw std::bad_alloc();
    }
    return block;
}

void Give(void* block) noexcept
{
    if (!block)
        return;
    gHeld.fetch_sub(static_cast<long long>(malloc_usable_size(block)));
    std::free(block);
}

} // namespace

void* operator new(size_t size)
{
    return Take(size);
}
void* operator new[](size_t size)
{
    return Take(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* block) noexcept
{
    Give(block);
}
void operator delete[](void* block) noexcept
{
    Give(block);
}
void operator delete(void* block, size_t) noexcept
{
    Give(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Give(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Give(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Give(block);
}

namespace {

using namespace mergetest;

// Runs the merge, the budget set by its job lifted once it ends; false in
// `told` when running out escaped the run instead of being told.
MergeResult RunUnderBudget(Merge& merge, bool& told)
{
    MergeResult result;
    told = true;
    try {
        result = merge.Run();
    } catch (const std::bad_alloc&) {
        told = false;
    }
    gBudget = -1;
    return result;
}

// The system gives no more memory at the 30th record than the run then
// holds: the run lets go of what it made before it words its failure, and
// fails saying so, leaving nothing.
TEST(DataleafMergeOutOfMemory, ARunThatRunsOutLetsGoOfWhatItHeldAndSaysSo)
{
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "a file per record" : "one file");
        Merge merge;
        merge.cab.putBoolean(kSaveSeparate, separate);
        merge.job.atReach = [](int record) {
            if (record != 30)
                return;
            gBudget = gHeld.load();
            throw std::bad_alloc();
        };
        bool told = false;
        const MergeResult result = RunUnderBudget(merge, told);
        EXPECT_TRUE(told) << "the failure could not be told";
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        EXPECT_TRUE(result.runFailed);
        EXPECT_TRUE(OpensWith(result.message, kRanOutAfter30))
            << result.message;
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
}

// The system gives no more memory than the run holds, give or take a few
// kilobytes, as the 30th record's file is saved: the save fails as memory
// run out, not as a fault of the file or of the settings.
TEST(DataleafMergeOutOfMemory, ASaveThatRunsOutIsMemoryRunOut)
{
    Merge merge;
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.job.atReach = [](int record) {
        if (record == 30)
            gBudget = gHeld.load() + 16 * 1024;
    };
    bool told = false;
    const MergeResult result = RunUnderBudget(merge, told);
    EXPECT_TRUE(told) << "the failure could not be told";
    EXPECT_TRUE(result.runFailed) << result.message;
    EXPECT_TRUE(OpensWith(result.message, kRanOutAfter30))
        << result.message;
    EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
}

// The system gives no more memory than the run holds, give or take a little,
// as it begins to read data of 100,000 records: the run fails saying that
// memory ran out while the data was read, and writes nothing.
TEST(DataleafMergeOutOfMemory, MemoryRunOutWhileTheDataIsReadIsSaid)
{
    testsupport::ScratchFolder data;
    const std::string csv = data.file("many.csv");
    {
        std::ofstream out(csv);
        out << "Name,City\n";
        for (int row = 1; row <= 100000; ++row)
            out << "Member " << row << ",City " << row << "\n";
    }
    Merge merge(csv);
    host::PDDoc form = host::openDocument(host::ASPathName(merge.form));
    bool told = true;
    MergeResult result;
    gBudget = gHeld.load() + 256 * 1024;
    try {
        result = RunDataMerge(merge.cab, form, merge.job);
    } catch (const std::bad_alloc&) {
        told = false;
    }
    gBudget = -1;
    host::closeDocument(form);
    ASSERT_TRUE(told) << "the failure could not be told";
    EXPECT_EQ(merge.job.last, 0) << "memory ran out once the records were under way";
    EXPECT_EQ(result.outcome, MergeResult::Failed);
    EXPECT_TRUE(result.runFailed);
    EXPECT_TRUE(OpensWith(result.message, "The system gave the mail merge no more memory while it read the data file \"" +
                                              csv + "\"; no document was written."))
        << result.message;
    EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
}

} // namespace
