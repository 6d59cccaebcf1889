// Sorting sibling bookmarks by the sort specification.
#include <gtest/gtest.h>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkSort.h"

using namespace bmktest;

namespace {

// The saved shape every refused case expects, so it is how the outline SmallOutline() builds reads
// before any sort: siblings are separated by spaces and children are listed in parentheses.
const std::string kStart = "C(c2,c1) a(a2(y,x),a1) B(b1)";

// One run: spec goes into the cabinet as kPIText, and the two flags go in as kPIAscending and
// kPIChildNodes; result is what SortAPIBookmark must return, and shape is the outline saved
// afterwards.
struct SortCase {
    std::string spec;
    bool ascending;
    bool childNodes;
    bool result;
    std::string shape;
};

class SortSpecifications : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortSpecifications, SortOrRefuseWithoutChanging)
{
    const SortCase& c = GetParam();
    testsupport::ScratchFolder folder;
    OpenPdf pdf(SmallOutline(), folder.file("in.pdf"));
    auto cab = Cab();
    PutText(*cab, kPIText, c.spec);
    cab->putBoolean(kPIAscending, c.ascending);
    cab->putBoolean(kPIChildNodes, c.childNodes);
    EXPECT_EQ(SortAPIBookmark(cab.get(), pdf.doc()), c.result);
    // The shape is checked on refusals too, so a refused specification has to leave the outline
    // exactly as it was.
    EXPECT_EQ(pdf.SavedShape(), c.shape);
}

// Worked through kStart: "L1" orders the top level a, B, C without regard to case; "L2" (or "-2")
// orders each second level but leaves a2's children; "2" orders only the children of the second
// top item, and "2,1" those of its first child; childNodes also orders everything below. A level
// deeper than the outline changes nothing yet succeeds, while a missing item, a trailing comma,
// level 0, text or an over-long path is refused.
INSTANTIATE_TEST_SUITE_P(
    Specifications, SortSpecifications,
    ::testing::Values(SortCase{"L1", true, false, true, "a(a2(y,x),a1) B(b1) C(c2,c1)"},
                      SortCase{"L2", true, false, true, "C(c1,c2) a(a1,a2(y,x)) B(b1)"},
                      SortCase{"-2", true, false, true, "C(c1,c2) a(a1,a2(y,x)) B(b1)"},
                      // A level item ends the walk of the specification.
                      SortCase{"L1,L3", true, false, true, "a(a2(y,x),a1) B(b1) C(c2,c1)"},
                      SortCase{"2", true, false, true, "C(c2,c1) a(a1,a2(y,x)) B(b1)"},
                      SortCase{"2,1", true, false, true, "C(c2,c1) a(a2(x,y),a1) B(b1)"},
                      SortCase{"L2", true, true, true, "C(c1,c2) a(a1,a2(x,y)) B(b1)"},
                      SortCase{"L1", false, false, true, "C(c2,c1) B(b1) a(a2(y,x),a1)"},
                      SortCase{"L7", true, false, true, kStart},
                      SortCase{"9", true, false, false, kStart},
                      SortCase{"1,2,", true, false, false, kStart},
                      SortCase{"L0", true, false, false, kStart},
                      SortCase{"x", true, false, false, kStart},
                      SortCase{"", true, false, false, kStart},
                      SortCase{std::string(60, '1'), true, false, false, kStart}));

TEST(SortTitles, BytesAboveAsciiComeFirstAndNonLatinTitlesSurvive)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder builder;
    builder.pages(5).bookmark("abc", 0).bookmark("Ωμέγα", 1).bookmark("ab", 2).bookmark("abé", 3).bookmark("Ab", 4);
    OpenPdf pdf(builder, folder.file("in.pdf"));
    auto cab = Cab();
    PutText(*cab, kPIText, "L1");
    ASSERT_TRUE(SortAPIBookmark(cab.get(), pdf.doc()));
    const std::vector<outlinetest::Item> items = pdf.SavedOutline();
    ASSERT_EQ(items.size(), 5u);
    // UTF-8 lead bytes sort before ASCII; "ab" and "Ab" are equal and keep
    // their order.
    EXPECT_EQ(items[0].title, "Ωμέγα");
    EXPECT_EQ(items[1].title, "abé");
    EXPECT_EQ(items[2].title, "ab");
    EXPECT_EQ(items[3].title, "Ab");
    EXPECT_EQ(items[4].title, "abc");
    // The pages show that each bookmark kept its own destination when it moved.
    EXPECT_EQ(items[0].page, 1);
    EXPECT_EQ(items[1].page, 3);
}

TEST(SortTitles, MissingCabinetOrDocumentIsRefused)
{
    // A null cabinet and a default PDDoc are each enough to make the call return false.
    EXPECT_FALSE(SortAPIBookmark(nullptr, host::PDDoc()));
    auto cab = Cab();
    PutText(*cab, kPIText, "L1");
    EXPECT_FALSE(SortAPIBookmark(cab.get(), host::PDDoc()));
}

} // namespace
