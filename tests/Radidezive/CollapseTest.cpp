// Collapsing and expanding all bookmarks, one level, defined levels or one
// bookmark.
#include <gtest/gtest.h>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/BookmarkCollapse.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

// The items with children, each followed by "+" when open and "-" when
// closed, in outline order.
void States(const std::vector<outlinetest::Item>& items, std::string& out)
{
    for (const outlinetest::Item& item : items) {
        if (item.kids.empty())
            continue;
        // A positive /Count marks an open item and zero or below a closed one; the space goes in
        // only after the first entry, so two open parents read "C+ a+".
        out += (out.empty() ? "" : " ") + item.title + (item.count > 0 ? "+" : "-");
        States(item.kids, out);
    }
}

// A read failure returns the exception's message instead of states, so it shows up as a mismatch
// in EXPECT_EQ rather than ending the test.
std::string States(OpenPdf& pdf)
{
    std::string out;
    try {
        States(pdf.SavedOutline(), out);
    } catch (const std::exception& error) {
        return error.what();
    }
    return out;
}

// The callback returns true so the walk goes on through the whole outline; the level argument is
// not used.
void OpenAll(const host::PDDoc& doc)
{
    host::forEachBookmark(host::outlineRoot(doc), [](const host::PDBookmark& item, int) {
        host::setBookmarkOpen(item, true);
        return true;
    });
}

// One row: collapse picks collapsing over expanding, option 0 leaves kColExpOption out of the
// cabinet, level goes to kColExpLevel, and states is the expected States text.
struct CollapseCase {
    const char* name;
    bool collapse;
    int option;
    int level;
    const char* list; // non-null: the defined-levels list
    const char* states;
};

class CollapseChoices : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseChoices, OnlyTheChosenBookmarksChange)
{
    const CollapseCase& c = GetParam();
    testsupport::ScratchFolder folder;
    OpenPdf pdf(SmallOutline(), folder.file("in.pdf"));
    // The outline starts in the state opposite to the operation, all closed before expanding and
    // all open before collapsing, so every bookmark the call changes shows in the result.
    if (!c.collapse)
        host::forEachBookmark(host::outlineRoot(pdf.doc()), [](const host::PDBookmark& item, int) {
            host::setBookmarkOpen(item, false);
            return true;
        });
    else
        OpenAll(pdf.doc());
    auto cab = Cab();
    cab->putBoolean(kCollapseSet, c.collapse);
    // With option 0 the key is absent, which the "option absent acts as all" row expects to give
    // the same result as option 1.
    if (c.option)
        cab->putInteger(kColExpOption, c.option);
    cab->putInteger(kColExpLevel, c.level);
    const host::PDBookmark root = host::outlineRoot(pdf.doc());
    // A list sends the case through collapseExpandDefined with the list text under kPIText;
    // without one it goes through collapseExpandLevel, starting at 0.
    if (c.list) {
        PutText(*cab, kPIText, c.list);
        collapseExpandDefined(root, pdf.doc(), cab.get());
    } else {
        collapseExpandLevel(root, pdf.doc(), cab.get(), 0);
    }
    // The row's name labels a failure, since the rows share one test body.
    EXPECT_EQ(States(pdf), c.states) << c.name;
}

// Every collapsing row starts all open, so "defined 9", "defined x" and an empty list expect the
// start "C+ a+ a2+ B+" unchanged; "level 2" closes only a2.
INSTANTIATE_TEST_SUITE_P(
    Choices, CollapseChoices,
    ::testing::Values(CollapseCase{"all", true, 1, 0, nullptr, "C- a- a2- B-"},
                      CollapseCase{"option absent acts as all", true, 0, 0, nullptr, "C- a- a2- B-"},
                      CollapseCase{"level 2", true, 2, 2, nullptr, "C+ a+ a2- B+"},
                      CollapseCase{"level 0", true, 2, 0, nullptr, "C+ a+ a2+ B+"},
                      CollapseCase{"expand level 1", false, 2, 1, nullptr, "C+ a+ a2- B+"},
                      CollapseCase{"defined L1", true, 3, 0, "L1", "C- a- a2+ B-"},
                      CollapseCase{"defined L2,L2", true, 3, 0, "L2,L2", "C+ a+ a2- B+"},
                      CollapseCase{"defined path 2 expands one", false, 3, 0, "2", "C- a+ a2- B-"},
                      CollapseCase{"defined 1,L2 checks the path", true, 3, 0, "1,L2", "C+ a+ a2- B+"},
                      CollapseCase{"defined 9 changes nothing", true, 3, 0, "9", "C+ a+ a2+ B+"},
                      CollapseCase{"defined x changes nothing", true, 3, 0, "x", "C+ a+ a2+ B+"},
                      CollapseCase{"defined empty changes nothing", true, 3, 0, "", "C+ a+ a2+ B+"}));

// Besides changing the outline, collapseExpandDefined records the parsed list: "L1,L3" gives
// kNumLevels 2, level1 1 and level2 3.
TEST(CollapseDefinedLevels, LevelsAreRecordedInTheCabinet)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(SmallOutline(), folder.file("in.pdf"));
    OpenAll(pdf.doc());
    auto cab = Cab();
    cab->putInteger(kColExpOption, 3);
    PutText(*cab, kPIText, "L1,L3");
    collapseExpandDefined(host::outlineRoot(pdf.doc()), pdf.doc(), cab.get());
    EXPECT_EQ(cab->getInteger(kNumLevels, -1), 2);
    EXPECT_EQ(cab->getInteger("level1", -1), 1);
    EXPECT_EQ(cab->getInteger("level2", -1), 3);
    // The outline ends in the same states as the single "L1" row.
    EXPECT_EQ(States(pdf), "C- a- a2+ B-");
}

} // namespace
