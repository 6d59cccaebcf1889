// Where the pages of a run go: sheet counts and blank pages, the source page
// of every cell for each layout and page order, the sheet size and scale,
// the placement of pages in their cells, creep, and the recorded marks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Imposition/Engine/UImposition.h"

namespace {

// Letter page in points, written as left, top, right, bottom (as the trim test's expected rects
// show): 612 wide, 792 high. It is passed as all four page boxes to Prepare, so the media, crop,
// trim and bleed boxes coincide.
const SheetRect kLetter{0, 792, 612, 0};

// Field order matches the brace lists in the tests, e.g. {kImp2UpBooklet, 0, 0, kOrderSheetwise,
// true, 0, 8} is a double-sided 8-page 2-up booklet; booklet cases give 0 columns and rows and
// still expect Prepare to succeed.
struct RunSetup {
    int type = kImpNUp;
    int columns = 2;
    int rows = 2;
    int order = kOrderSequential;
    bool doubleSided = false;
    // 0 is the saddle-stitched case: in the counts test, 24 pages with 0 give the same fold size
    // as with 8 a fold.
    int sheetsPerFold = 0;
    int pages = 8;
};

// Resets every field the tests vary, so each UImposition starts from the same state: sheet size 0
// with autosize on, so the sheet is built from the content; scaling 1.0 (tests set 0.0 to fit to
// the sheet); no bleed or creep. Margins and gutters are not touched here; tests set them where
// they matter.
void Configure(UImposition& imp, const RunSetup& run)
{
    imp.mImposType = run.type;
    imp.mHorCopies = run.columns;
    imp.mVertCopies = run.rows;
    imp.mPageOrder = run.order;
    imp.mDoubleSided = run.doubleSided;
    imp.mSheetsPerFold = run.sheetsPerFold;
    imp.mHorSheetSize = imp.mVertSheetSize = 0;
    imp.mAutoSizeMedia = true;
    imp.mHorScaling = imp.mVertScaling = 1.0;
    imp.mBleed = 0;
    imp.mCreep = 0;
}

// The source page of each placed cell, sheet by sheet, in cell order.
std::vector<std::vector<int>> PagesOfSheets(const RunSetup& run)
{
    // EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a failed
    // Prepare is recorded and the loop still runs over mSheetCount.
    UImposition imp;
    Configure(imp, run);
    EXPECT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, run.pages)) << imp.mError;
    std::vector<std::vector<int>> sheets;
    for (int s = 0; s < imp.mSheetCount; ++s) {
        std::vector<int> pages;
        // An empty rotation list lays every page unturned; LayOutSheet yields one Cell per placed
        // page, in cell order.
        for (const UImposition::Cell& cell : imp.LayOutSheet(s, {}))
            pages.push_back(cell.page);
        // LayOutSheet adds its marks to the shared mPrintMarks; clearing after each sheet keeps
        // one sheet's marks from mixing with the next.
        imp.mPrintMarks->Clear();
        sheets.push_back(pages);
    }
    return sheets;
}

} // namespace

TEST(ImpositionLayoutTest, EachLayoutPutsThePagesInItsOrder)
{
    using Sheets = std::vector<std::vector<int>>;
    struct Case {
        const char* name;
        RunSetup run;
        Sheets expected;
    } cases[] = {
        {"n-up sequential double-sided", {kImpNUp, 2, 2, kOrderSequential, true, 0, 8}, {{0, 2, 4, 6}, {1, 3, 5, 7}}},
        {"n-up sequential single-sided", {kImpNUp, 2, 2, kOrderSequential, false, 0, 6}, {{0, 1, 2, 3}, {4, 5}}},
        {"n-up cut stacks", {kImpNUp, 2, 2, kOrderCutStacks, false, 0, 8}, {{0, 2, 4, 6}, {1, 3, 5, 7}}},
        {"n-up cut stacks short", {kImpNUp, 2, 2, kOrderCutStacks, false, 0, 7}, {{0, 2, 4, 6}, {1, 3, 5}}},
        {"step and repeat", {kImpStepAndRepeat, 2, 2, kOrderSequential, false, 0, 2}, {{0, 0, 0, 0}, {1, 1, 1, 1}}},
        {"2-up booklet saddle stitched", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 0, 8},
         {{0, 7}, {1, 6}, {2, 5}, {3, 4}}},
        {"2-up booklet of 16 pages", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 0, 16},
         {{0, 15}, {1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}},
        {"4-up sheetwise", {kImp4UpBooklet, 0, 0, kOrderSheetwise, true, 0, 8}, {{4, 3, 7, 0}, {6, 1, 5, 2}}},
        {"4-up work and turn", {kImp4UpBooklet, 0, 0, kOrderWorkAndTurn, true, 0, 8}, {{6, 1, 7, 0}, {4, 3, 5, 2}}},
    };
    // Worked cases: n-up double-sided 8 pages on 2 x 2 puts the even pages on the front and the
    // odd ones behind them; cut stacks put page 2k + s in cell k of sheet s, so each cell position
    // stacks consecutive pages after cutting, and with 7 pages the second sheet has only three
    // cells; a saddle-stitched 2-up of 8 pairs side s with pages s and 7 - s.
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PagesOfSheets(c.run), c.expected);
    }

    // Perfect bound, two sheets a fold: the third fold of 20 pages.
    const Sheets folds = PagesOfSheets({kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 2, 20});
    // 20 pages make 10 sides; a fold of two sheets holds 8 pages over 4 sides, so the third fold
    // keeps only pages 16 to 19 and pairs them as a booklet of its own: 16 with 19, then 17 with
    // 18.
    ASSERT_EQ(folds.size(), 10u);
    EXPECT_EQ(folds[8], (std::vector<int>{16, 19}));
    EXPECT_EQ(folds[9], (std::vector<int>{17, 18}));
}

TEST(ImpositionLayoutTest, SheetCountsFoldsAndBlankPages)
{
    // blanks is what BlankPagesNeeded returns; sheets of -1 skips Prepare, and foldSheets of -1
    // skips the fold check.
    struct Case {
        const char* name;
        RunSetup run;
        int blanks;
        int sheets;
        int foldSheets;
    } cases[] = {
        {"2-up of 10 pages", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 0, 10}, 2, -1, -1},
        {"2-up of 12 pages", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 0, 12}, 0, 6, 3},
        {"4-up sheetwise of 9 pages", {kImp4UpBooklet, 0, 0, kOrderSheetwise, true, 0, 9}, 7, -1, -1},
        {"4-up work and turn of 9 pages", {kImp4UpBooklet, 0, 0, kOrderWorkAndTurn, true, 0, 9}, 3, -1, -1},
        {"4-up of 16 pages", {kImp4UpBooklet, 0, 0, kOrderWorkAndTurn, true, 0, 16}, 0, 4, 4},
        {"n-up double-sided of 9 pages", {kImpNUp, 2, 2, kOrderSequential, true, 0, 9}, 0, 4, -1},
        {"n-up single-sided of 9 pages", {kImpNUp, 2, 2, kOrderSequential, false, 0, 9}, 0, 3, -1},
        {"n-up 8 a side of 16 pages", {kImpNUp, 4, 2, kOrderSequential, false, 0, 16}, 0, 2, -1},
        {"step and repeat of 5 pages", {kImpStepAndRepeat, 3, 3, kOrderSequential, false, 0, 5}, 0, 5, -1},
        {"2-up of 24, saddle stitched", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 0, 24}, 0, 12, 6},
        {"2-up of 24, 4 a fold", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 4, 24}, 0, 12, 4},
        {"2-up of 24, 8 a fold", {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 8, 24}, 0, 12, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UImposition imp;
        Configure(imp, c.run);
        // Worked: a 2-up of 10 pages needs 2 blanks to reach 12; 9 pages need 7 blanks (16) in
        // 4-up sheetwise but 3 (12) in work and turn; the n-up and step-and-repeat runs need none.
        EXPECT_EQ(imp.BlankPagesNeeded(c.run.pages), c.blanks);
        if (c.sheets < 0)
            continue;
        ASSERT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, c.run.pages)) << imp.mError;
        // mSheetCount counts sides: 9 n-up pages at 4 a side take 3 sides single-sided but 4
        // double-sided, and step and repeat takes one side per page.
        EXPECT_EQ(imp.mSheetCount, c.sheets);
        if (c.foldSheets >= 0)
            EXPECT_EQ(imp.mFoldSheets, c.foldSheets);
    }
}

TEST(ImpositionLayoutTest, TheImposedBoxIsTheFirstThatDiffersFromTheMediaBox)
{
    UImposition imp;
    Configure(imp, {});
    const SheetRect bleed{9, 783, 603, 9};
    imp.mMediaBox = imp.mCropBox = imp.mTrimBox = kLetter;
    imp.mBleedBox = bleed;
    // SetWorkRect picks mPageBox from the boxes already set; here only the bleed box differs from
    // the media box.
    imp.SetWorkRect();
    EXPECT_EQ(imp.mPageBox, bleed);
    const SheetRect trim{18, 774, 594, 18};
    imp.mTrimBox = trim;
    // With trim and bleed both differing, the trim box wins, so trim is checked ahead of bleed.
    imp.SetWorkRect();
    EXPECT_EQ(imp.mPageBox, trim);
}

TEST(ImpositionLayoutTest, SheetSizeScaleAndCentring)
{
    // Fit to media: a half-size page fills a Letter sheet at 200 %.
    UImposition fit;
    Configure(fit, {kImpNUp, 1, 1, kOrderSequential, false, 0, 1});
    fit.mAutoSizeMedia = false;
    fit.mHorSheetSize = 612;
    fit.mVertSheetSize = 792;
    fit.mOrientation = kOrientAuto;
    // Scaling 0.0 asks Prepare to fit: a 306 x 396 page on a 612 x 792 sheet scales by 612/306 =
    // 792/396 = 2.0.
    fit.mHorScaling = fit.mVertScaling = 0.0;
    const SheetRect half{0, 396, 306, 0};
    ASSERT_TRUE(fit.Prepare(half, half, half, half, 1)) << fit.mError;
    EXPECT_DOUBLE_EQ(fit.mHorScaling, 2.0);
    EXPECT_DOUBLE_EQ(fit.mVertScaling, 2.0);
    EXPECT_EQ(fit.mSheetRect, (SheetRect{0, 792, 612, 0}));

    // Autosize: the sheet is the content plus margins and gutter.
    UImposition autosize;
    Configure(autosize, {kImpNUp, 2, 1, kOrderSequential, false, 0, 2});
    autosize.mMarginLeft = autosize.mMarginRight = autosize.mMarginTop = autosize.mMarginBottom = 36;
    autosize.mHorGutter = 18;
    ASSERT_TRUE(autosize.Prepare(kLetter, kLetter, kLetter, kLetter, 2)) << autosize.mError;
    // Worked: width 2*612 + 36 + 36 margins + 18 gutter = 1314, height 792 + 72 = 864.
    EXPECT_EQ(autosize.mSheetRect, (SheetRect{0, 792 + 72, 2 * 612 + 72 + 18, 0}));

    // Centred on a fixed sheet: equal halves of the free width and height.
    UImposition centred;
    Configure(centred, {kImpNUp, 2, 1, kOrderSequential, false, 0, 2});
    centred.mAutoSizeMedia = false;
    centred.mHorSheetSize = 612;
    centred.mVertSheetSize = 792;
    centred.mOrientation = kOrientPortrait;
    centred.mCenterContent = true;
    const SheetRect small{0, 300, 200, 0};
    ASSERT_TRUE(centred.Prepare(small, small, small, small, 2)) << centred.mError;
    // Prepare writes the centring into the margins: (612 - 2*200) / 2 = 106 across and (792 - 300)
    // / 2 = 246 down.
    EXPECT_DOUBLE_EQ(centred.mMarginLeft, 106);
    EXPECT_DOUBLE_EQ(centred.mMarginTop, 246);
    const auto cells = centred.LayOutSheet(0, {});
    ASSERT_EQ(cells.size(), 2u);
    // matrix.h and v place the page's origin: the second cell starts 200 further right, at 306,
    // and the page's bottom sits 792 - 246 - 300 = 246 above the sheet's bottom.
    EXPECT_DOUBLE_EQ(cells[0].matrix.h, 106);
    EXPECT_DOUBLE_EQ(cells[1].matrix.h, 306);
    EXPECT_DOUBLE_EQ(cells[0].matrix.v, 792 - 246 - 300);
}

TEST(ImpositionLayoutTest, AutoRotateKeepsTheOrientationWithTheLargerScale)
{
    UImposition imp;
    Configure(imp, {kImpNUp, 2, 1, kOrderSequential, false, 0, 2});
    imp.mAutoSizeMedia = false;
    imp.mHorSheetSize = 595;
    imp.mVertSheetSize = 842;
    imp.mOrientation = kOrientAuto;
    imp.mHorScaling = imp.mVertScaling = 0.0;
    ASSERT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 2)) << imp.mError;
    // Two Letter pages side by side fit better on the sheet turned.
    EXPECT_EQ(imp.mSheetRect.right, 842);
    EXPECT_EQ(imp.mSheetRect.top, 595);
    // Worked: the content is 1224 x 792. Upright, min(595/1224, 842/792) is about 0.486; turned,
    // min(842/1224, 595/792) is about 0.688, so the turned sheet is kept.
    EXPECT_NEAR(imp.mHorScaling, std::min(842.0 / 1224, 595.0 / 792), 1e-9);
}

TEST(ImpositionLayoutTest, BadSheetsAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        double width, height, margin, scale;
        const char* reason;
    } cases[] = {
        {"margins larger than the sheet", 612, 792, 700, 1.0, "The margins are larger than the sheet."},
        {"grid larger than the sheet", 612, 792, 0, 1.0, "The pages do not fit on the sheet"},
        {"fit with no room left", 612, 792, 310, 0.0, "leave no room for the pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UImposition imp;
        Configure(imp, {kImpNUp, 3, 3, kOrderSequential, false, 0, 9});
        imp.mAutoSizeMedia = false;
        imp.mOrientation = kOrientPortrait;
        imp.mHorSheetSize = c.width;
        imp.mVertSheetSize = c.height;
        imp.mMarginLeft = imp.mMarginRight = imp.mMarginTop = imp.mMarginBottom = c.margin;
        imp.mHorScaling = imp.mVertScaling = c.scale;
        // A 3 x 3 grid of Letter pages at scale 1.0 is 1836 x 2376, far beyond 612 x 792; reasons
        // are matched with find, so the expected text need only be part of mError.
        EXPECT_FALSE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 9));
        EXPECT_NE(imp.mError.find(c.reason), std::string::npos) << imp.mError;
    }
}

TEST(ImpositionLayoutTest, PagesLandInTheirCellsTurnedOrMirrored)
{
    // Two columns, double-sided, a 36 pt margin: fronts run left to right,
    // backs mirror them about the sheet's centre line.
    UImposition imp;
    Configure(imp, {kImpNUp, 2, 1, kOrderSequential, true, 0, 4});
    imp.mMarginLeft = imp.mMarginRight = imp.mMarginTop = imp.mMarginBottom = 36;
    ASSERT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 4)) << imp.mError;
    // With autosize the width is 36 + 2*612 + 36 = 1296, read back from the sheet rect for the
    // mirrored checks.
    const double SW = imp.mSheetRect.right;
    // Rotations are indexed by page number: page 2 is turned 180 degrees and page 3 by 90.
    std::vector<int> rotations = {0, 0, 180, 90};
    const auto front = imp.LayOutSheet(0, rotations);
    imp.mPrintMarks->Clear();
    const auto back = imp.LayOutSheet(1, rotations);
    ASSERT_EQ(front.size(), 2u);
    ASSERT_EQ(back.size(), 2u);
    // Front column 0 (page 0): top-left corner of the page at the margins.
    EXPECT_DOUBLE_EQ(front[0].matrix.h, 36);
    // The sheet is 864 high, so the page's bottom lands at 864 - 36 - 792 = 36.
    EXPECT_DOUBLE_EQ(front[0].matrix.v, imp.mSheetRect.top - 36 - 792);
    // Front column 1 (page 2, turned): fills the same cell upside down.
    EXPECT_DOUBLE_EQ(front[1].matrix.a, -1);
    // The cell starts at 36 + 612 = 648; a half-turned page maps to the left of its origin, so the
    // origin sits at the cell's right edge, 648 + 612.
    EXPECT_DOUBLE_EQ(front[1].matrix.h, 36 + 612 + 612);
    // Back column 0 (page 1) lies at the right, ML from the right edge.
    EXPECT_DOUBLE_EQ(back[0].matrix.h + 612, SW - 36);
    // A quarter-turned page (page 3) is placed as an unturned one.
    EXPECT_DOUBLE_EQ(back[1].matrix.a, 1);
    // Worked: 1296 - 36 - 1224 = 36, the left edge of the mirrored grid.
    EXPECT_DOUBLE_EQ(back[1].matrix.h, SW - 36 - 2 * 612);
}

TEST(ImpositionLayoutTest, CreepMovesOuterSheetsAwayFromTheFold)
{
    // 6 physical sheets, 4 to a fold: creep indexes 3 2 1 0, then 1 0.
    UImposition imp;
    Configure(imp, {kImp2UpBooklet, 0, 0, kOrderSheetwise, true, 4, 24});
    imp.mCreep = 1;
    // A creep of 1 makes each step one point, so the shift read off below equals the creep index.
    ASSERT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 24)) << imp.mError;
    std::vector<int> indexes;
    // Side steps by two, a front then its back; the back is laid out and its marks cleared too,
    // but only the front's first cell is measured.
    for (int side = 0; side < imp.mSheetCount; side += 2) {
        const auto cells = imp.LayOutSheet(side, {});
        imp.mPrintMarks->Clear();
        imp.LayOutSheet(side + 1, {});
        imp.mPrintMarks->Clear();
        ASSERT_EQ(cells.size(), 2u);
        // Cell 0 of a front lies right of the fold, creep further away.
        indexes.push_back(int(std::lround(cells[0].matrix.h - imp.mFoldXFront)));
    }
    EXPECT_EQ(indexes, (std::vector<int>{3, 2, 1, 0, 1, 0}));
}

TEST(ImpositionLayoutTest, DescriptionsNameTheSheetAndSide)
{
    // Lays out the first sides and collects the non-empty mark texts; sides bounds the loop
    // directly rather than reading mSheetCount.
    auto texts = [](const RunSetup& run, int sides) {
        UImposition imp;
        Configure(imp, run);
        imp.mAddDescription = true;
        EXPECT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, run.pages)) << imp.mError;
        std::vector<std::string> all;
        for (int s = 0; s < sides; ++s) {
            imp.LayOutSheet(s, {});
            for (const CPrintMarksData& p : imp.mPrintMarks->Points())
                if (!p.mText.empty())
                    all.push_back(p.mText);
            imp.mPrintMarks->Clear();
        }
        return all;
    };
    using Texts = std::vector<std::string>;
    // Single-sided sides are all fronts, numbered 1, 2, 3; double-sided ones alternate Front and
    // Back under one sheet number. The 4-up run gives two texts per side, naming fold, sheet and
    // side.
    EXPECT_EQ(texts({kImpNUp, 1, 1, kOrderSequential, false, 0, 3}, 3),
              (Texts{"Sheet: 1, Front", "Sheet: 2, Front", "Sheet: 3, Front"}));
    EXPECT_EQ(texts({kImpNUp, 1, 1, kOrderSequential, true, 0, 4}, 4),
              (Texts{"Sheet: 1, Front", "Sheet: 1, Back", "Sheet: 2, Front", "Sheet: 2, Back"}));
    EXPECT_EQ(texts({kImp4UpBooklet, 0, 0, kOrderSheetwise, true, 0, 8}, 2),
              (Texts{"Fold 1, Sheet 2, Back", "Fold 1, Sheet 1, Front", "Fold 1, Sheet 1, Back",
                     "Fold 1, Sheet 2, Front"}));
}

TEST(ImpositionLayoutTest, TheMarksOutlineTheTrimBox)
{
    // A 2 x 1 grid: the trim box runs from the first to the last edge; on a
    // back the horizontal edges run right to left and are put back in order.
    UImposition imp;
    Configure(imp, {kImpNUp, 2, 1, kOrderSequential, true, 0, 4});
    imp.mMarginLeft = 36;
    imp.mMarginRight = 54;
    imp.mMarginTop = imp.mMarginBottom = 40;
    ASSERT_TRUE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 4)) << imp.mError;
    // Margins differ left and right, so the width is 36 + 1224 + 54 = 1314.
    const double SW = imp.mSheetRect.right;
    for (int s = 0; s < 2; ++s) {
        imp.LayOutSheet(s, {});
        SheetRect trim;
        ASSERT_TRUE(imp.mPrintMarks->GetTrimBox(trim));
        // On the back the grid is mirrored, so its left edge lands at 1314 - 36 - 1224 = 54, the
        // right margin.
        const double left = s == 0 ? 36 : SW - 36 - 2 * 612;
        EXPECT_EQ(trim, (SheetRect{left, 40 + 792, left + 2 * 612, 40})) << s;
        imp.mPrintMarks->Clear();
    }
    // After Clear no trim box is recorded; GetTrimBox returns false and leaves its argument as it
    // was.
    SheetRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(imp.mPrintMarks->GetTrimBox(untouched));
    EXPECT_EQ(untouched, (SheetRect{1, 2, 3, 4}));
}

TEST(ImpositionLayoutTest, SettingsOutOfRangeAreRefusedBeforeAnyArithmetic)
{
    struct Case {
        const char* name;
        std::function<void(UImposition&)> change;
        const char* reason;
    } cases[] = {
        {"no columns", [](UImposition& i) { i.mHorCopies = 0; }, "Columns and rows must each be between 1 and 1000."},
        {"too many rows", [](UImposition& i) { i.mVertCopies = 1001; },
         "Columns and rows must each be between 1 and 1000."},
        {"margin not a number", [](UImposition& i) { i.mMarginLeft = std::nan(""); },
         "A length or scaling of the settings is out of range."},
        {"infinite gutter", [](UImposition& i) { i.mHorGutter = HUGE_VAL; },
         "A length or scaling of the settings is out of range."},
        {"negative scaling", [](UImposition& i) { i.mVertScaling = -1; },
         "Sheet sizes, scalings, bleed and gutters cannot be negative."},
        {"n-up in sheetwise order", [](UImposition& i) { i.mPageOrder = kOrderSheetwise; },
         "The page order does not belong to this imposition type."},
        {"a million cells a sheet",
         [](UImposition& i) {
             // Each dimension stays within 1 to 1000, but 1000 x 1000 is a million cells, over the
             // 10000-cell limit the message names.
             i.mImposType = kImpStepAndRepeat;
             i.mHorCopies = i.mVertCopies = 1000;
         },
         "A sheet of 1000 x 1000 cells has more than 10000: every cell is a placed page with its marks. Choose "
         "fewer columns or rows."},
    };
    // Each case spoils one setting of an otherwise valid 2 x 2 n-up run of 4 pages; the message is
    // compared whole, not as a substring.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UImposition imp;
        Configure(imp, {kImpNUp, 2, 2, kOrderSequential, false, 0, 4});
        c.change(imp);
        EXPECT_FALSE(imp.Prepare(kLetter, kLetter, kLetter, kLetter, 4));
        EXPECT_EQ(imp.mError, c.reason);
    }
}
