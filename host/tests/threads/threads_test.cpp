// Article threads: reading, ring order, adding and removing beads and
// threads, information, broken rings.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/threads.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

// Walks the thread's beads in ring order and maps each to its page's number. The numbers start at
// 0, matching the builder's {2, 0, 1}.
std::vector<int> beadPages(const PDDoc& doc, const PDThread& thread)
{
    std::vector<int> pages;
    for (const PDBead& bead : threadBeads(thread))
        pages.push_back(pageNumber(beadPage(doc, bead)));
    return pages;
}

// Counts the entries of the page dictionary's "B" array, with a missing array counting 0. The
// tests use it to check that a page's bead list stays in step with the ring.
int beadsOnPage(const PDDoc& doc, int page)
{
    CosObj list = cosDictGet(acquirePage(doc, page).dict(), "B");
    return list.isNull() ? 0 : cosArrayLength(list);
}

TEST(Threads, ThreadsAndBeadsAreReadInRingOrder)
{
    PDDoc doc = openDocumentFromMemory(
        testsupport::PdfBuilder().pages(3).thread("Leitartikel", {2, 0, 1}).thread("Second", {1}).bytes(), "threads.pdf");
    ASSERT_EQ(threadCount(doc), 2);
    PDThread thread = threadAt(doc, 0);
    EXPECT_TRUE(threadIsValid(thread));
    EXPECT_EQ(threadInfoText(thread, "Title"), "Leitartikel");
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{2, 0, 1}));
    PDBead first = threadFirstBead(thread);
    EXPECT_EQ(beadThread(first), thread);
    // The ring closes both ways: the first bead's previous is the last bead, and the last bead's
    // next is the first.
    EXPECT_EQ(beadPrev(first), threadBeads(thread).back());
    EXPECT_EQ(beadNext(threadBeads(thread).back()), first);
    EXPECT_EQ(beadRect(first), pdtest::rect(72, 72, 540, 700));
    EXPECT_EQ(threadFromCosObj(thread.cosObj()), thread);
    // With two threads, index 2 is out of range and is reported as BadParameter.
    EXPECT_EQ(codeOf([&] { threadAt(doc, 2); }), errors::BadParameter);
}

TEST(Threads, BeadsAndThreadsAreAddedAndRemovedWithRingAndPagesInStep)
{
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(3).thread("T", {0, 1}).bytes(), "edit.pdf");
    PDThread thread = threadAt(doc, 0);
    PDBead first = threadFirstBead(thread);
    // The new bead goes right after `first`, so the pages {0, 1} become {0, 2, 1}.
    PDBead inserted = addBead(thread, first, acquirePage(doc, 2), pdtest::rect(0, 0, 100, 100));
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(beadsOnPage(doc, 2), 1);
    // A null bead as the place to insert after appends the new bead at the end of the ring.
    addBead(thread, PDBead(), acquirePage(doc, 2), pdtest::rect(0, 0, 50, 50));
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{0, 2, 1, 2}));

    // Removing the first bead moves the thread's start to the next bead and takes the removed bead
    // off page 0's list.
    removeBead(first);
    EXPECT_EQ(threadFirstBead(thread), inserted) << "the thread starts at the next bead";
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(beadsOnPage(doc, 0), 0);
    EXPECT_EQ(beadNext(threadBeads(thread).back()), inserted) << "the ring closes";

    PDThread made = createThread(doc);
    setThreadInfoText(made, "Title", "Neu – Zeitung");
    // A thread of one bead is a ring of one, so that bead's next is itself.
    PDBead only = addBead(made, PDBead(), acquirePage(doc, 1), pdtest::rect(10, 10, 20, 20));
    EXPECT_EQ(beadNext(only), only);
    EXPECT_EQ(threadCount(doc), 2);

    // Removing a thread also takes its beads off their pages: both beads on page 2 go, while page
    // 1 keeps the new thread's bead.
    removeThread(doc, thread);
    EXPECT_EQ(threadCount(doc), 1);
    EXPECT_EQ(beadsOnPage(doc, 2), 0);
    EXPECT_EQ(beadsOnPage(doc, 1), 1) << "the other thread's bead stays";

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("threads.pdf");
    // After a full save, qpdf checks the file's structure. The reopened file must keep the title
    // with its non-ASCII dash and the bead's page.
    saveDocument(doc, ASPathName(path), saveflags::Full);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    PDDoc back = openDocument(ASPathName(path));
    ASSERT_EQ(threadCount(back), 1);
    EXPECT_EQ(threadInfoText(threadAt(back, 0), "Title"), "Neu – Zeitung");
    EXPECT_EQ(beadPages(back, threadAt(back, 0)), std::vector<int>{1});
}

TEST(Threads, ABrokenRingEndsWhereItComesBack)
{
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(3).thread("T", {0, 1, 2}).bytes(), "broken.pdf");
    PDThread thread = threadAt(doc, 0);
    std::vector<PDBead> beads = threadBeads(thread);
    // The last bead points back to the second instead of the first.
    cosDictPut(beads[2].cosObj(), "N", beads[1].cosObj());
    // The last bead points back to the second, yet the walk still yields three pages. It stops
    // where the ring comes back to a bead already read instead of looping.
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{0, 1, 2}));
    // With no "N" after the second bead, the walk ends after two beads.
    cosDictRemove(beads[1].cosObj(), "N");
    EXPECT_EQ(beadPages(doc, thread), (std::vector<int>{0, 1}));
}

} // namespace
