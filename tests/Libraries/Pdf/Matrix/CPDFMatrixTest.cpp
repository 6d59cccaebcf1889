// Placement of page elements: justification, offsets, angles, scale, page
// rotation and the crop-box test.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "PageContents.h"
#include "host/fixed.h"
#include "host/pd.h"

namespace {

using testsupport::fixedRect;

// Tolerance in points for positions computed in fixed point.
constexpr double kTolerance = 0.01;

double D(host::ASFixed value) { return host::fixedToDouble(value); }

class PlacementMatrix : public ::testing::Test {
protected:
    void SetUp() override { doc = host::createDocument(); }
    void TearDown() override { host::closeDocument(doc); }

    // A page whose crop box is (10, 20)-(610, 820) inside a larger media box.
    host::PDPage Page(int rotation = 0)
    {
        // The media box is 700 by 900, and the crop box set on it is 600 by 800.
        host::PDPage page = host::createPage(doc, host::AfterLastPage, fixedRect(0, 0, 700, 900));
        host::setPageBox(page, host::PageBox::Crop, fixedRect(10, 20, 610, 820));
        host::setPageRotation(page, rotation);
        return page;
    }

    // The element box placed by the computed matrix.
    static host::ASFixedRect Placed(const CPDFMatrix& matrix)
    {
        // Maps the element box through the computed matrix, giving where the element lands in page
        // space.
        return host::fixedMatrixTransformRect(matrix.mMatrix, matrix.mElementRect);
    }

    host::PDDoc doc;
};

} // namespace

TEST_F(PlacementMatrix, FreshMatrixAndSetters)
{
    CPDFMatrix matrix;
    EXPECT_EQ(matrix.mJustifyH, 0);
    EXPECT_EQ(matrix.mJustifyV, CPDFMatrix::kJustifyBottom);
    EXPECT_TRUE(matrix.mCorrection);
    EXPECT_TRUE(matrix.mIgnorePageRotation);
    EXPECT_EQ(matrix.mMatrix, host::ASFixedMatrix{});
    EXPECT_EQ(matrix.mScaleX, 1.0);
    EXPECT_EQ(matrix.mWidth, 1.0);

    struct AngleCase {
        double given;
        double stored;
    };
    // Angles are brought into the range 0 up to 360: -90 becomes 270, 450 becomes 90, and -720.5
    // becomes 359.5.
    for (const AngleCase& c : {AngleCase{-90, 270}, {720, 0}, {359.5, 359.5}, {450, 90}, {-360, 0}, {-720.5, 359.5}}) {
        matrix.SetAngle(c.given);
        EXPECT_DOUBLE_EQ(matrix.mAngle, c.stored) << c.given;
    }

    // Callers say 0 top, 1 bottom, 2 middle; the stored codes swap 0 and 1.
    struct JustifyCase {
        int horizontal, vertical, storedH, storedV;
    };
    // Codes outside 0 to 2, such as 7 and 9, are stored as given.
    for (const JustifyCase& c : {JustifyCase{0, 0, 0, CPDFMatrix::kJustifyTop}, {1, 1, 1, CPDFMatrix::kJustifyBottom},
                                 {2, 2, 2, 2}, {7, 9, 7, 9}}) {
        matrix.SetJustify(c.horizontal, c.vertical);
        EXPECT_EQ(matrix.mJustifyH, c.storedH);
        EXPECT_EQ(matrix.mJustifyV, c.storedV);
    }

    // Any nonzero value, even -3, turns the correction on.
    matrix.SetCorrection(0);
    EXPECT_FALSE(matrix.mCorrection);
    matrix.SetCorrection(-3);
    EXPECT_TRUE(matrix.mCorrection);

    // The scale matrix holds only the two factors, with no rotation or translation.
    matrix.SetScale(2.5, 0.5);
    host::ASFixedMatrix scale;
    ASSERT_TRUE(matrix.CalculateScaleMatrix(&scale));
    EXPECT_EQ(scale, (host::ASFixedMatrix{host::fixedFromDouble(2.5), 0, 0, host::FixedHalf, 0, 0}));
}

TEST_F(PlacementMatrix, TheWorkedCaseOfABoxAtAngleZero)
{
    CPDFMatrix matrix;
    matrix.mPage = Page();
    matrix.mElementRect = fixedRect(0, 0, 100, 20);
    matrix.SetPlace(5, 7);

    struct Case {
        int horizontal, vertical; // as callers give them
        double h, v;
    };
    // L 10, B 20, R 610, T 820; half width 300, half height 400.
    for (const Case& c : {Case{0, 1, 10 + 5, 20 + 7}, {1, 0, 610 - 100 - 5, 820 - 20 - 7},
                          {2, 2, 10 + 300 - 50 + 5, 20 + 400 - 10 + 7}}) {
        matrix.SetJustify(c.horizontal, c.vertical);
        ASSERT_TRUE(matrix.CalculateMatrix());
        EXPECT_EQ(matrix.mMatrix.a, host::FixedOne);
        EXPECT_EQ(matrix.mMatrix.b, 0);
        EXPECT_NEAR(D(matrix.mMatrix.h), c.h, kTolerance) << c.horizontal << "/" << c.vertical;
        EXPECT_NEAR(D(matrix.mMatrix.v), c.v, kTolerance) << c.horizontal << "/" << c.vertical;
    }
    EXPECT_EQ(matrix.mCropBox, fixedRect(10, 20, 610, 820));
    EXPECT_EQ(matrix.mPageBox, fixedRect(0, 0, 600, 800)); // the displayed page starts at its corner

    // Without the correction the element's origin lands on the justified point.
    matrix.SetCorrection(0);
    matrix.SetJustify(1, 0);
    ASSERT_TRUE(matrix.CalculateMatrix());
    EXPECT_NEAR(D(matrix.mMatrix.h), 610 - 5, kTolerance);
    EXPECT_NEAR(D(matrix.mMatrix.v), 820 - 7, kTolerance);
}

TEST_F(PlacementMatrix, TheRotatedBoxTouchesTheJustifiedEdgesInEveryQuadrant)
{
    CPDFMatrix matrix;
    matrix.mPage = Page();
    matrix.mElementRect = fixedRect(0, 0, 100, 20);
    const double px = 4;
    const double py = 6;
    matrix.SetPlace(px, py);
    // Whatever the angle, the placed box must touch the justified crop edge less the offset. The
    // middles are 310 = (10 + 610) / 2 and 420 = (20 + 820) / 2.
    for (double angle : {0.0, 30.0, 90.0, 135.0, 180.0, 200.0, 270.0, 315.0}) {
        for (int horizontal : {0, 1, 2}) {
            for (int vertical : {0, 1, 2}) {
                matrix.SetAngle(angle);
                matrix.SetJustify(horizontal, vertical);
                ASSERT_TRUE(matrix.CalculateMatrix());
                const host::ASFixedRect placed = Placed(matrix);
                const std::string where = std::to_string(angle) + " " + std::to_string(horizontal) + "/" +
                                          std::to_string(vertical);
                if (horizontal == 0)
                    EXPECT_NEAR(D(placed.left), 10 + px, kTolerance) << where;
                else if (horizontal == 1)
                    EXPECT_NEAR(D(placed.right), 610 - px, kTolerance) << where;
                else
                    EXPECT_NEAR((D(placed.left) + D(placed.right)) / 2, 310 + px, kTolerance) << where;
                if (vertical == 0)
                    EXPECT_NEAR(D(placed.top), 820 - py, kTolerance) << where;
                else if (vertical == 1)
                    EXPECT_NEAR(D(placed.bottom), 20 + py, kTolerance) << where;
                else
                    EXPECT_NEAR((D(placed.bottom) + D(placed.top)) / 2, 420 + py, kTolerance) << where;
            }
        }
    }
}

TEST_F(PlacementMatrix, AngleOfNinetyRotatesCounterClockwiseAndScaleAppliesFirst)
{
    CPDFMatrix matrix;
    matrix.mPage = Page();
    matrix.mElementRect = fixedRect(0, 0, 100, 20);
    matrix.SetScale(2, 3);
    matrix.SetAngle(90);
    matrix.SetCorrection(0);
    ASSERT_TRUE(matrix.CalculateMatrix());
    // The placement's own π is 3.14, so the angle is a hair short of 90.
    EXPECT_NEAR(D(matrix.mMatrix.a), 2 * std::cos(90 * 3.14 / 180), 0.001);
    EXPECT_NEAR(D(matrix.mMatrix.b), 2, 0.001);
    EXPECT_NEAR(D(matrix.mMatrix.c), -3, 0.001);
    EXPECT_NEAR(D(matrix.mMatrix.d), 0, 0.01);
    EXPECT_NEAR(D(matrix.mMatrix.h), 10, kTolerance);
    EXPECT_NEAR(D(matrix.mMatrix.v), 20, kTolerance);
}

TEST_F(PlacementMatrix, OnARotatedPageTheElementStaysUprightAtTheDisplayedCorner)
{
    for (int rotation : {90, 180, 270}) {
        CPDFMatrix matrix;
        matrix.mPage = Page(rotation);
        matrix.mElementRect = fixedRect(0, 0, 100, 20);
        matrix.SetPlace(5, 7);
        ASSERT_TRUE(matrix.CalculateMatrix());
        // Seen through the page's default matrix the element is a plain
        // translation to the displayed lower-left corner plus the offsets.
        const host::ASFixedMatrix shown = host::fixedMatrixConcat(host::pageDefaultMatrix(matrix.mPage), matrix.mMatrix);
        EXPECT_NEAR(D(shown.a), 1, 0.001) << rotation;
        EXPECT_NEAR(D(shown.b), 0, 0.001) << rotation;
        EXPECT_NEAR(D(shown.c), 0, 0.001) << rotation;
        EXPECT_NEAR(D(shown.d), 1, 0.001) << rotation;
        EXPECT_NEAR(D(shown.h), 5, kTolerance) << rotation;
        EXPECT_NEAR(D(shown.v), 7, kTolerance) << rotation;
        // The page box is the displayed page, the crop box stays in page space.
        EXPECT_EQ(matrix.mCropBox, fixedRect(10, 20, 610, 820));
        const bool quarter = rotation % 180 != 0;
        // A quarter turn swaps the displayed width and height, giving 800 for 90 and 270, and 600
        // for 180.
        EXPECT_NEAR(D(matrix.mPageBox.right - matrix.mPageBox.left), quarter ? 800 : 600, kTolerance);
        // The placed element lies inside the crop box.
        matrix.mElementRect = Placed(matrix);
        host::ASFixedRect overhang;
        EXPECT_TRUE(matrix.InPageCropBox(&overhang)) << rotation;
    }

    // Taking the rotation into account leaves the page box as the crop box.
    CPDFMatrix plain;
    plain.mPage = Page(90);
    plain.mIgnorePageRotation = false;
    plain.mElementRect = fixedRect(0, 0, 100, 20);
    ASSERT_TRUE(plain.CalculateMatrix());
    EXPECT_EQ(plain.mPageBox, plain.mCropBox);
    EXPECT_NEAR(D(plain.mMatrix.h), 10, kTolerance);
    EXPECT_NEAR(D(plain.mMatrix.v), 20, kTolerance);
}

TEST_F(PlacementMatrix, CropBoxOverhangs)
{
    CPDFMatrix matrix;
    matrix.mCropBox = fixedRect(10, 20, 610, 820);
    // The overhang starts nonzero so the test can show that a box that fits resets it to zero.
    host::ASFixedRect overhang{1, 1, 1, 1};

    matrix.mElementRect = matrix.mCropBox;
    EXPECT_TRUE(matrix.InPageCropBox(&overhang));
    EXPECT_EQ(overhang, host::ASFixedRect{});

    // Only the right edge passes the crop box, by 615 - 610 = 5.
    matrix.mElementRect = fixedRect(100, 100, 615, 200);
    EXPECT_FALSE(matrix.InPageCropBox(&overhang));
    EXPECT_EQ(overhang, (host::ASFixedRect{0, 0, host::fixedFromInt(5), 0}));

    // Each side passes the crop box: left by 10 - 0 = 10, bottom by 20 - 10 = 10, right by 700 -
    // 610 = 90, and top by 900 - 820 = 80.
    matrix.mElementRect = fixedRect(0, 10, 700, 900);
    EXPECT_FALSE(matrix.InPageCropBox(&overhang));
    EXPECT_EQ(overhang, fixedRect(10, 10, 90, 80));
}

TEST_F(PlacementMatrix, APageThatIsGoneIsAHostErrorForTheCaller)
{
    CPDFMatrix matrix;
    matrix.mPage = Page();
    // The page's document is closed before the matrix is computed, and the host's error reaches
    // the caller as an exception.
    host::closeDocument(doc);
    EXPECT_THROW(matrix.CalculateMatrix(), host::HostError);
}
