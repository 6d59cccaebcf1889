// Bookmarks from the contents pages of the dblatex manual: the links of its
// ten contents pages nest as its own outline does, with the tree read back
// by qpdf.
#include <gtest/gtest.h>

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

} // namespace
