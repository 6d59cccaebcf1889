// Bookmarks from the contents pages of the dblatex manual: the links of its
// ten contents pages nest as its own outline does, with the tree read back
// by qpdf.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "host/outlines.h"

namespace {

TEST(ContentsPageOfTheDblatexManual, GivesTheShapeOfItsOwnOutline)
{
    testsupport::ScratchFolder folder;
    bmktest::OpenPdf manual(testsupport::dblatexManual());
    TocImportOptions options;
    options.userRange = "4-13"; // the contents, up to the list of figures
    options.separator = ".";
    options.removeNumbers = true;
    const host::PDDoc tree = CBookmarkFromToc::extractLinks(options, manual.doc());
    ASSERT_FALSE(tree.isNull());
    host::saveDocumentAsNewFile(tree, host::ASPathName(folder.file("tree.pdf")), host::saveflags::Full,
                                host::SaveMode::WriteCopy);
    host::closeDocument(tree);

    const std::vector<outlinetest::Item> own = outlinetest::ReadOutline(testsupport::dblatexManual());
    const std::vector<outlinetest::Item> imported = outlinetest::ReadOutline(folder.file("tree.pdf"));
    ASSERT_EQ(outlinetest::CountItems(own), 339);
    EXPECT_EQ(outlinetest::CountItems(imported), 339);
    const std::vector<int> ownDepths = outlinetest::Depths(own);
    const std::vector<int> importedDepths = outlinetest::Depths(imported);
    ASSERT_EQ(importedDepths.size(), ownDepths.size());
    int wrong = 0;
    size_t first = ownDepths.size();
    for (size_t i = 0; i < ownDepths.size(); ++i)
        if (importedDepths[i] != ownDepths[i]) {
            ++wrong;
            first = std::min(first, i);
        }
    EXPECT_EQ(wrong, 0) << "the first at entry " << first;
    EXPECT_EQ(outlinetest::TopTitles(imported).size(), outlinetest::TopTitles(own).size());
}

// A contents page that draws more than the word finder reads gives its
// links' bookmarks no titles, and says so, naming the page and the bound;
// the other pages are not named.
TEST(ContentsPageBeyondTheWordFinder, IsNamedWithTheBoundItPassed)
{
    testsupport::ScratchFolder folder;
    const std::string plain = testsupport::PdfBuilder().pages(3).linkToDest(0, 2).linkToDest(1, 2).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
    const std::string font = *fonts.getKeys().begin();
    page.addPageContents(pdf.newStream("BT " + font + " 1 Tf 10 10 Td (" + std::string(1'000'001, 'a') + ") Tj ET"),
                         false);
    QPDFWriter writer(pdf, folder.file("contents.pdf").c_str());
    writer.write();

    bmktest::OpenPdf contents(folder.file("contents.pdf"));
    TocImportOptions options;
    options.userRange = "1-2";
    QStringList notes;
    const host::PDDoc tree = CBookmarkFromToc::extractLinks(options, contents.doc(), &notes);
    ASSERT_FALSE(tree.isNull());
    std::vector<std::string> titles;
    for (const host::PDBookmark& item : host::bookmarkChildren(host::outlineRoot(tree)))
        titles.push_back(host::bookmarkTitle(item));
    host::closeDocument(tree);
    ASSERT_EQ(notes.size(), 1) << notes.join("\n").toStdString();
    EXPECT_TRUE(notes[0].startsWith("Page 1: ")) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains("page 1 draws more than 1,000,000 characters")) << notes[0].toStdString();
    // Both links become bookmarks, the first without a title.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "");
}

} // namespace
