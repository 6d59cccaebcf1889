// A page's release, which destructors make, while every allocation fails:
// it allocates nothing and throws nothing, so that a destructor that
// releases a page once memory has run out does not end the program. Allocations through
// operator new fail in this program while `gFailing` is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/pd.h"

namespace {

std::atomic<bool> gFailing{false};

void* Take(size_t size)
{
    if (gFailing.load())
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// Every allocation fails while the object lives.
class FailingAllocations {
public:
    FailingAllocations() { gFailing = true; }
    ~FailingAllocations() { gFailing = false; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace

void* operator new(size_t size) { return Take(size); }
void* operator new[](size_t size) { return Take(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

TEST(ReleaseUnderFailingAllocations, AllocationsFailWhileTheTestSaysSo)
{
    const FailingAllocations failing;
    EXPECT_THROW((void)new int(1), std::bad_alloc);
}

TEST(ReleaseUnderFailingAllocations, APageIsReleasedWithoutAllocatingOrThrowing)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(3).write(folder.file("three.pdf"));
    const host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("three.pdf")));
    // A page released once, a page released twice, and a page the document
    // holds in another handle too.
    host::PDPage once = host::acquirePage(doc, 0);
    host::PDPage twice = host::acquirePage(doc, 1);
    host::PDPage shared = host::acquirePage(doc, 2);
    const host::PDPage other = shared;
    {
        const FailingAllocations failing;
        EXPECT_NO_THROW(host::releasePage(once));
        EXPECT_NO_THROW(host::releasePage(twice));
        EXPECT_NO_THROW(host::releasePage(twice));
        EXPECT_NO_THROW(host::releasePage(shared));
    }
    EXPECT_TRUE(once.isNull());
    EXPECT_TRUE(twice.isNull());
    EXPECT_TRUE(shared.isNull());
    // The other handle and the document are as they were.
    EXPECT_EQ(host::pageNumber(other), 2);
    EXPECT_EQ(host::pageNumber(host::acquirePage(doc, 0)), 0);
    host::closeDocument(doc);
}

} // namespace
