// The picker combo boxes, their value mappings and the font lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include "TextPdf.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "host/fonts.h"

namespace {

// The result is null unless the combo's popup view is a table, and ExpectListShape asserts against
// that.
QTableView* ListOf(QComboBox& comboBox) { return qobject_cast<QTableView*>(comboBox.view()); }

QImage IconOf(QComboBox& comboBox, int row)
{
    // The icon is drawn at the combo's own icon size, so pixel positions in the tests match what
    // the list shows.
    return comboBox.itemIcon(row).pixmap(comboBox.iconSize()).toImage();
}

// A pixel counts as drawn when its alpha is not zero.
bool Inked(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 0; }

// The list must be a single column with both headers hidden. Its height is fixed through both
// height and minimumHeight, it is two pixels narrower than the combo, and its icon size matches
// the combo's. The ASSERT only returns from this helper.
void ExpectListShape(QComboBox& comboBox, int rows, int rowHeight, int listHeight, QSize iconSize)
{
    QTableView* list = ListOf(comboBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(comboBox.count(), rows);
    EXPECT_EQ(list->model(), comboBox.model());
    EXPECT_EQ(list->model()->columnCount(), 1);
    EXPECT_TRUE(list->horizontalHeader()->isHidden());
    EXPECT_TRUE(list->verticalHeader()->isHidden());
    EXPECT_EQ(list->rowHeight(rows - 1), rowHeight);
    EXPECT_EQ(list->height(), listHeight);
    EXPECT_EQ(list->minimumHeight(), listHeight);
    EXPECT_EQ(list->width(), comboBox.width() - 2);
    EXPECT_EQ(comboBox.iconSize(), iconSize);
    EXPECT_EQ(list->iconSize(), iconSize);
}

} // namespace

TEST(ColorPicker, ColoursAndIndicesMapBothWaysWithTheirExceptions)
{
    struct Case {
        int index;
        int color;
    };
    // Indices 1 to 10 map to these RGB values and back again.
    const Case named[] = {{1, 0x000000}, {2, 0xFFFFFF}, {3, 0xA4A0A0}, {4, 0x0000FF},  {5, 0x007FFF},
                          {6, 0x00FFFF}, {7, 0x00FF00}, {8, 0xFFFF00}, {9, 0xFF0000}, {10, 0xFF00FF}};
    for (const Case& c : named) {
        EXPECT_EQ(UOrvindaleUtils::GetColorPickerColor(c.index), c.color) << c.index;
        EXPECT_EQ(UOrvindaleUtils::GetColorPickerIndex(c.color), c.index) << c.index;
    }
    // A colour of -1 maps to row 0, and a colour not in the table, such as 0x808080, maps to row
    // 11.
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerIndex(-1), 0);
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerIndex(0x808080), 11);
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerColor(0), 0);
    // Index 0 gives 0. Index 11 and the out-of-range indices -1 and 12 all give the same value.
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerColor(11), 16777216);
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerColor(-1), 16777216);
    EXPECT_EQ(UOrvindaleUtils::GetColorPickerColor(12), 16777216);
}

TEST(ColorPicker, WithNoneItHasTwelveRowsSwatchesAndTheCustomColour)
{
    QComboBox comboBox;
    comboBox.resize(120, 20);
    UOrvindaleUtils::SetupColorPickerComboBox(&comboBox, true);
    // Twelve rows of 17 pixels give a 204-pixel list, even though at most 4 items are visible at
    // once.
    ExpectListShape(comboBox, 12, 17, 12 * 17, QSize(15, 15));
    EXPECT_EQ(comboBox.maxVisibleItems(), 4);
    EXPECT_EQ(comboBox.itemText(0), "(none)");
    EXPECT_TRUE(comboBox.itemIcon(0).isNull());
    EXPECT_FALSE(comboBox.itemData(0, Qt::UserRole + 1).isValid());
    EXPECT_EQ(comboBox.itemText(5), "Orange");
    EXPECT_EQ(comboBox.itemData(5, Qt::UserRole + 1).value<QColor>(), QColor(255, 127, 0));
    const QImage orange = IconOf(comboBox, 5);
    // Each swatch is 15 by 15: the centre pixel holds the colour, and the edge pixels, such as
    // (0,7) and (14,14), are black.
    EXPECT_EQ(orange.pixelColor(7, 7), QColor(255, 127, 0));
    EXPECT_EQ(orange.pixelColor(0, 7), QColor(Qt::black));
    EXPECT_EQ(orange.pixelColor(14, 14), QColor(Qt::black));
    EXPECT_EQ(comboBox.itemText(11), "Custom...");
    EXPECT_FALSE(comboBox.itemData(11, Qt::UserRole + 1).isValid());
    // The custom row has no colour in UserRole + 1. Instead, UserRole holds the current custom
    // colour, white at first, and that is what its icon shows.
    EXPECT_EQ(comboBox.itemData(11, Qt::UserRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(IconOf(comboBox, 11).pixelColor(7, 7), QColor(Qt::white));
}

TEST(ColorPicker, WithoutNoneItHasElevenRowsAndNoCustomColourData)
{
    QComboBox comboBox;
    comboBox.resize(120, 20);
    UOrvindaleUtils::SetupColorPickerComboBox(&comboBox, false);
    // Eleven rows of 17 pixels give 187, with Black first in place of the none row.
    ExpectListShape(comboBox, 11, 17, 187, QSize(15, 15));
    EXPECT_EQ(comboBox.itemText(0), "Black");
    EXPECT_EQ(comboBox.itemText(10), "Custom...");
    EXPECT_FALSE(comboBox.itemData(10, Qt::UserRole).isValid());
}

TEST(LinePickers, LineWeightsMapToTheirEntriesAndEverythingElseToTheFirst)
{
    struct Case {
        double weight;
        int index;
    };
    // The twelve listed weights map to rows 0 to 11. Any other weight, including 0.3, 7, 0 and -1,
    // maps to row 0. A near value such as 1.509 still finds the 1.5 row.
    const Case cases[] = {{0.1, 0}, {0.25, 1}, {0.5, 2}, {0.75, 3}, {1, 4},    {1.5, 5},
                          {2, 6},   {2.5, 7},  {3, 8},   {4, 9},    {5, 10},   {6, 11},
                          {0.3, 0}, {7, 0},    {0, 0},   {-1, 0},   {1.509, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(UOrvindaleUtils::GetLineWeightPickerIndex(c.weight), c.index) << c.weight;
}

TEST(LinePickers, TheLineWeightListDrawsEachWeight)
{
    QComboBox comboBox;
    comboBox.resize(100, 20);
    UOrvindaleUtils::SetupLineWeightPickerComboBox(&comboBox);
    // Twelve rows of 15 pixels give 180, and each icon is 30 by 14.
    ExpectListShape(comboBox, 12, 15, 180, QSize(30, 14));
    EXPECT_EQ(comboBox.itemText(0), "0.1");
    EXPECT_EQ(comboBox.itemText(11), "6");
    const QImage light = IconOf(comboBox, 0);
    // The thinnest line is drawn in grey on the middle row only. It leaves row 5 empty and does
    // not reach x = 1.
    EXPECT_EQ(light.pixelColor(15, 7), QColor(200, 200, 200));
    EXPECT_FALSE(Inked(light, 15, 5));
    EXPECT_FALSE(Inked(light, 1, 7));
    const QImage heavy = IconOf(comboBox, 11);
    // The thickest line covers rows 5 to 9 at the centre but not the top row.
    EXPECT_TRUE(Inked(heavy, 15, 5));
    EXPECT_TRUE(Inked(heavy, 15, 9));
    EXPECT_FALSE(Inked(heavy, 15, 0));
}

TEST(LinePickers, LineAndUnderlineStylesArePicturesWithTheirDashes)
{
    QComboBox styles;
    styles.resize(100, 20);
    UOrvindaleUtils::SetupLineStylePickerComboBox(&styles);
    // Five rows of 19 pixels give 95. The items have no text, so the picture is the whole entry.
    ExpectListShape(styles, 5, 19, 95, QSize(70, 16));
    EXPECT_EQ(styles.maxVisibleItems(), 8);
    EXPECT_TRUE(styles.itemText(0).isEmpty());
    const QImage solid = IconOf(styles, 0);
    const QImage dashed = IconOf(styles, 1);
    // The solid style draws every pixel of row 9 from x = 6 to 64.
    for (int x = 6; x < 65; ++x)
        EXPECT_TRUE(Inked(solid, x, 9)) << x;
    EXPECT_TRUE(Inked(dashed, 8, 9));
    EXPECT_FALSE(Inked(dashed, 19, 9)) << "the gap after a 12-pixel dash";

    QComboBox underlines;
    underlines.resize(100, 20);
    UOrvindaleUtils::SetupUnderlineStylePickerComboBox(&underlines);
    // Seven rows of 19 pixels give 133. Row 0 is the none entry and has no icon.
    ExpectListShape(underlines, 7, 19, 133, QSize(70, 16));
    EXPECT_EQ(underlines.itemText(0), "(none)");
    EXPECT_TRUE(underlines.itemIcon(0).isNull());
    const QImage doubled = IconOf(underlines, 2);
    // The double underline draws rows 8 and 10 with an empty row 9 between them, while the thick
    // one fills both of those rows.
    EXPECT_TRUE(Inked(doubled, 30, 8));
    EXPECT_FALSE(Inked(doubled, 30, 9));
    EXPECT_TRUE(Inked(doubled, 30, 10));
    const QImage thick = IconOf(underlines, 3);
    EXPECT_TRUE(Inked(thick, 30, 8) && Inked(thick, 30, 10));
}

TEST(FontLists, StandardFontsFollowTheItemsAlreadyThere)
{
    QComboBox comboBox;
    comboBox.addItem("Kept");
    UOrvindaleUtils::SetupStandardFontsComboBox(&comboBox);
    // The 14 standard names are appended after the one item already there, for a total of 15.
    ASSERT_EQ(comboBox.count(), 15);
    EXPECT_EQ(comboBox.itemText(0), "Kept");
    EXPECT_EQ(comboBox.itemText(1), "Courier");
    EXPECT_EQ(comboBox.itemText(9), "Times");
    EXPECT_EQ(comboBox.itemText(10), "TimesNewRoman,Bold");
    EXPECT_EQ(comboBox.itemText(14), "ZapfDingbats");
}

TEST(FontLists, TheFontsOfADocumentGoIntoTheComboBoxWithLongNamesCut)
{
    testsupport::TextPdfPage page = testsupport::pageWithLine("Hello");
    page.fonts = {{"F1", "Helvetica"}, {"F2", "Courier-Bold"}};
    // Text is shown in F2 so that the second font is used on the page as well.
    page.content += testsupport::showText("F2", 10, 72, 650, "Bold");
    QComboBox comboBox;
    for (const host::DocumentFont& font : host::documentFonts(testsupport::buildTextPdf({page}), 0, 0))
        ASSERT_TRUE(UOrvindaleUtils::MyFontEnumProc(font, &comboBox));
    ASSERT_EQ(comboBox.count(), 2);
    EXPECT_EQ(comboBox.itemText(0), "Helvetica");
    EXPECT_EQ(comboBox.itemText(1), "Courier-Bold");
    EXPECT_FALSE(comboBox.itemData(0).isValid());

    host::DocumentFont longName;
    // The name is 252 'a's, then the two-byte UTF-8 é, then "tail". The item keeps only the 252
    // 'a's, so no half of a character is left.
    longName.name = std::string(252, 'a') + "\xC3\xA9" + "tail";
    ASSERT_TRUE(UOrvindaleUtils::MyFontEnumProc(longName, &comboBox));
    EXPECT_EQ(comboBox.itemText(2), QString(252, 'a'));
}
