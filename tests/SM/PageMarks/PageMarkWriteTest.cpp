// Writing and removing the marks of one page, read back with qpdf.
#include <gtest/gtest.h>

#include "PageMarkTestDocs.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"

using namespace pagemarktest;

namespace {

// The literal is split in two because a hex escape takes every hex digit after it, and "b" is one:
// "\x9Cb" would be a single escape.
const char* const kUmlautTitle = "Kapitel \xC3\x9C" "bersicht";

// Marks a page with the given name and title and the fixed values "S", "A" and "K"; annot, when
// given, receives the written mark.
bool Mark(const host::PDDoc& doc, int pageIndex, const char* name, const char* title = "T",
          host::PDAnnot* annot = nullptr)
{
    const host::PDPage page = host::acquirePage(doc, pageIndex);
    return USMPageMarkUtils::MarkThisPageWithThisName(page, host::cosDocOf(doc), name, title, "S", "A", "K", annot);
}

} // namespace

// The crop box is 36 36 576 756, so the mark's rect 36 646 324 756 is 288 by 110 hanging from its
// top-left corner (756 - 110 = 646); page 0 already holds a link, so the mark comes second, at
// index 1.
TEST(PageMarkWrite, AMarkHangsFromTheCropBoxCornerLastInTheListAndMarkingAgainLeavesOne)
{
    const host::PDDoc doc = Open(testsupport::PdfBuilder().page().box("CropBox", 36, 36, 576, 756).page().linkToDest(0, 1));
    host::PDAnnot written;
    ASSERT_TRUE(Mark(doc, 0, "intro.pdf", kUmlautTitle, &written));
    EXPECT_EQ(host::annotIndex(host::acquirePage(doc, 0), written), 1);

    std::vector<testsupport::SavedAnnot> annots = Saved(doc, 0);
    ASSERT_EQ(Subtypes(annots), (std::vector<std::string>{"Link", "QMPX:ASM"}));
    const testsupport::SavedAnnot& mark = annots[1];
    EXPECT_EQ(mark.rect, (std::vector<double>{36, 646, 324, 756}));
    EXPECT_EQ(ValuesOf(mark), (pagemark::Values{"intro.pdf", kUmlautTitle, "S", "A", "K"}));
    EXPECT_EQ(mark.keys, (std::set<std::string>{"Type", "Subtype", "Rect", "P", "QMPX_FName", "QMPX_FTitle",
                                                "QMPX_FSubj", "QMPX_FAuth", "QMPX_FKeywd"}));
    EXPECT_TRUE(mark.indirectKeys == std::set<std::string>{"P"}) << "the values are direct strings";

    // After a Text note is added, marking again leaves one mark, now last after the note and
    // holding the new name.
    AddAnnot(doc, 0, "Text");
    ASSERT_TRUE(Mark(doc, 0, "again.pdf"));
    annots = Saved(doc, 0);
    EXPECT_EQ(Subtypes(annots), (std::vector<std::string>{"Link", "Text", "QMPX:ASM"}));
    EXPECT_EQ(annots.back().strings.at("QMPX_FName"), "again.pdf");
}

// Two marks exist beforehand; an empty name removes both, returns false, leaves the out annotation
// null and adds none.
TEST(PageMarkWrite, AnEmptyNameClearsThePageAndWritesNothing)
{
    const host::PDDoc doc = Open(testsupport::PdfBuilder().pages(1));
    AddAnnot(doc, 0, pagemark::kSubtype, {{"QMPX_FName", "one.pdf"}});
    AddAnnot(doc, 0, pagemark::kSubtype, {{"QMPX_FName", "two.pdf"}});
    host::PDAnnot untouched;
    EXPECT_FALSE(Mark(doc, 0, "", "T", &untouched));
    EXPECT_TRUE(untouched.isNull());
    EXPECT_TRUE(Saved(doc, 0).empty());
}

// The second mark holds only Contents and no page-mark values, yet it is removed too; Link and
// Text keep their order.
TEST(PageMarkWrite, RemovingTakesEveryMarkEvenAForeignOneAndKeepsTheRestInOrder)
{
    const host::PDDoc doc = Open(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    ASSERT_TRUE(Mark(doc, 0, "mine.pdf"));
    AddAnnot(doc, 0, "Text");
    // Made by other software: a mark all the same, whatever it holds.
    AddAnnot(doc, 0, pagemark::kSubtype, {{"Contents", "foreign"}});
    ASSERT_EQ(Subtypes(Saved(doc, 0)), (std::vector<std::string>{"Link", "QMPX:ASM", "Text", "QMPX:ASM"}));

    USMPageMarkUtils::RemoveNameMarksFromThisPage(host::acquirePage(doc, 0));
    EXPECT_EQ(Subtypes(Saved(doc, 0)), (std::vector<std::string>{"Link", "Text"}));
}

// Page 0 is rotated 90 degrees, page 1 is not; both get the same rect 0 682 288 792 (792 - 110 =
// 682) from the unrotated top-left corner.
TEST(PageMarkWrite, TheRectangleIgnoresRotationAndEmptyValuesAreWrittenAsEmptyStrings)
{
    const host::PDDoc doc = Open(testsupport::PdfBuilder().page(612, 792, 90).page(612, 792, 0));
    for (int page : {0, 1}) {
        const host::PDPage pdPage = host::acquirePage(doc, page);
        ASSERT_TRUE(USMPageMarkUtils::MarkThisPageWithThisName(pdPage, host::cosDocOf(doc), "p.pdf", "", "", "", "",
                                                               nullptr));
    }
    const testsupport::SavedAnnot turned = Saved(doc, 0).at(0);
    EXPECT_EQ(turned.rect, (std::vector<double>{0, 682, 288, 792}));
    EXPECT_EQ(turned.rect, Saved(doc, 1).at(0).rect);
    // Empty values are stored as empty strings, not left out, which ValuesOf would show as
    // "<missing>".
    EXPECT_EQ(ValuesOf(turned), (pagemark::Values{"p.pdf", "", "", "", ""}));
}

TEST(PageMarkWrite, AValueLongerThanTheSplitHoldsIsCutBetweenWholeCharacters)
{
    // Each value is the character repeated past 1023 bytes; what is kept is
    // as many whole characters as fit.
    const struct {
        const char* what;
        std::string character;
    } cases[] = {
        {"a two-byte letter", "\xC3\xA9"},
        // क्ष: ka, virama, ssa; cut by code points it ends in a bare virama.
        {"a Devanagari conjunct", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"},
        // កា: ka and its vowel sign aa; cut by code points the sign is lost.
        {"a Khmer letter with its vowel sign", "\xE1\x9E\x80\xE1\x9E\xB6"},
    };
    // Example: the 2-byte letter grows the title to 1024 bytes and 511 letters (1022 bytes) are
    // kept; the 9-byte conjunct gives 1026 bytes with 1017 kept; the 6-byte Khmer pair gives 1026
    // with 1020 kept.
    for (const auto& c : cases) {
        const host::PDDoc doc = Open(testsupport::PdfBuilder().pages(1));
        std::string title;
        while (title.size() <= 1023)
            title += c.character;
        ASSERT_TRUE(Mark(doc, 0, "long.pdf", title.c_str())) << c.what;
        std::string kept;
        while (kept.size() + c.character.size() <= 1023)
            kept += c.character;
        EXPECT_EQ(Saved(doc, 0).at(0).strings.at("QMPX_FTitle"), kept) << c.what;
    }
}
