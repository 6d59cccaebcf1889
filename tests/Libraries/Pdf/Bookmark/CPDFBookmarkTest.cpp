// Bookmarks: the walk its users make, equality, counts, and actions read
// and written through the wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFBookmark.h"
#include "PdfFixtures.h"
#include "SavedPdf.h"
#include "TestPaths.h"

namespace {

using testsupport::PdfBuilder;
using testsupport::SavedPdf;
using testsupport::ScratchFolder;

host::PDDoc Open(const std::string& bytes)
{
    return host::openDocumentFromMemory(bytes, "bookmarks.pdf");
}

// Titles with their depth, in the order the wrapper's walk visits them.
void Walk(const CPDFBookmark& parent, int depth, std::vector<std::string>& visited)
{
    // A depth-first walk: each title is prefixed with one dash per level. The sibling loop ends as
    // soon as GetNext yields a wrapper that is not valid.
    if (!parent.HasChildren())
        return;
    CPDFBookmark item(parent.GetFirstChild());
    while (item.IsValid()) {
        visited.push_back(std::string(static_cast<size_t>(depth), '-') + host::bookmarkTitle(item));
        Walk(item, depth + 1, visited);
        item = CPDFBookmark(item.GetNext());
    }
}

TEST(CPDFBookmark, WalkVisitsEveryBookmarkOfAThreeLevelOutline)
{
    host::PDDoc doc = Open(PdfBuilder()
                               .pages(4)
                               .bookmark("One", 0)
                               .bookmark("One.1", 1, 1)
                               .bookmark("One.1.a", 1, 2)
                               .bookmark("One.1.b", 2, 2)
                               .bookmark("One.2", 2, 1)
                               .bookmark("Two", 3)
                               .bytes());
    CPDFBookmark root(doc);
    EXPECT_TRUE(root.IsValid());
    std::vector<std::string> visited;
    Walk(root, 0, visited);
    EXPECT_EQ(visited, (std::vector<std::string>{"One", "-One.1", "--One.1.a", "--One.1.b", "-One.2", "Two"}));

    // One and Two are the only top-level items, so nothing valid follows Two and Two has no
    // children.
    CPDFBookmark one(root.GetFirstChild());
    CPDFBookmark two(one.GetNext());
    EXPECT_FALSE(CPDFBookmark(two.GetNext()).IsValid());
    EXPECT_FALSE(two.HasChildren());
    EXPECT_FALSE(one.IsEqual(nullptr));
    EXPECT_FALSE(one.IsEqual(&two));
    // A wrapper built again from the document's root compares equal to `one`, so IsEqual compares
    // the bookmarks themselves, not the wrapper objects.
    const CPDFBookmark oneAgain(CPDFBookmark(doc).GetFirstChild());
    EXPECT_TRUE(one.IsEqual(&oneAgain));
    EXPECT_TRUE(root.IsEqual(&root));
    // The root's count is the number of bookmarks shown: the builder's
    // items are open, so all of them.
    EXPECT_EQ(root.GetCount(), 6);
}

TEST(CPDFBookmark, WalkOfALoopingOutlineEnds)
{
    const std::string original = PdfBuilder().pages(2).bookmark("A", 0).bookmark("B", 1).bytes();
    QPDF qpdf;
    qpdf.processMemoryFile("loop.pdf", original.data(), original.size());
    QPDFObjectHandle outlines = qpdf.getRoot().getKey("/Outlines");
    // B's /Next leads back to A.
    outlines.getKey("/Last").replaceKey("/Next", outlines.getKey("/First"));
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    host::PDDoc doc = Open(std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()));
    std::vector<std::string> visited;
    Walk(CPDFBookmark(doc), 0, visited);
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B"}));
}

TEST(CPDFBookmark, ActionsAreReadAndWrittenThroughTheBookmark)
{
    host::PDDoc doc = Open(PdfBuilder().pages(3).bookmark("Dest", 2).bookmark("Action", 1, 0, true).bytes());
    CPDFBookmark root(doc);
    CPDFBookmark byDest(root.GetFirstChild());
    CPDFBookmark byAction(byDest.GetNext());
    // A bookmark with a destination and a bookmark with an action both come back through GetAction
    // and report their page numbers, 2 and 1.
    EXPECT_EQ(CPDFAction(byDest.GetAction()).GetPageNum(), 2);
    EXPECT_EQ(CPDFAction(byAction.GetAction()).GetPageNum(), 1);

    CPDFAction uri(doc);
    ASSERT_TRUE(uri.CreateURI(CString("https://example.org/help")));
    // SetAction writes an /A entry and removes the bookmark's /Dest, as the saved file shows.
    byDest.SetAction(uri);

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("bookmarks.pdf"));
    QPDFObjectHandle first = saved.catalog().getKey("/Outlines").getKey("/First");
    EXPECT_EQ(saved.describe(first.getKey("/A")), "<< /S /URI /URI (https://example.org/help) >>");
    EXPECT_FALSE(first.hasKey("/Dest"));
    // The wrapper reads back the new URI after the save.
    EXPECT_EQ(CPDFAction(byDest.GetAction()).GetDestination(), "https://example.org/help");
}

TEST(CPDFBookmark, DocumentWithoutOutlineHasAnEmptyRoot)
{
    // With no /Outlines at all, the root is still a valid wrapper, with no children and a count of
    // 0.
    host::PDDoc doc = Open(PdfBuilder().pages(1).bytes());
    CPDFBookmark root(doc);
    EXPECT_TRUE(root.IsValid());
    EXPECT_FALSE(root.HasChildren());
    EXPECT_EQ(root.GetCount(), 0);
    EXPECT_FALSE(CPDFBookmark(root.GetFirstChild()).IsValid());
}

} // namespace
