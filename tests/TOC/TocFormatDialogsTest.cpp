// The level format dialog through its widgets: the indent kept in whole
// points whatever unit it is typed in, the unit switch converting the shown
// value, the colour channels, and Cancel after a choice keeping that choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

#include "TOC/CSetFontStyleDlg.h"
#include "TOC/CSetTOCTitleDlg.h"
#include "TOC/CTextFormatEntry.h"

namespace {

template <typename T>
T* W(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

CTextFormatEntry LevelFormat()
{
    CTextFormatEntry format;
    format.mIndex = 2;
    return format;
}

TEST(TocLevelFormat, IndentIsStoredInWholePoints)
{
    struct Case {
        int unit;
        double shown;
        int points;
    };
    const Case cases[] = {{0, 0.5, 36}, {1, 1.0, 28}, {2, 10.0, 28}, {1, 2.54, 72}, {2, 25.4, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CTextFormatEntry format = LevelFormat();
        auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
        W<QComboBox>(*dialog, "unitsComboBox")->setCurrentIndex(c.unit);
        W<QDoubleSpinBox>(*dialog, "indentDoubleSpinBox")->setValue(c.shown);
        W<QPushButton>(*dialog, "okButton")->click();
        EXPECT_EQ(format.mIndent, c.points);
        EXPECT_EQ(format.mUnits, c.unit == 0 ? UUnitConverter::kInch
                                             : (c.unit == 1 ? UUnitConverter::kCentimetre : UUnitConverter::kMillimetre));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(TocLevelFormat, UnitChoiceConvertsAndSavesAtOnce)
{
    CTextFormatEntry format = LevelFormat();
    format.mIndent = 72;
    format.mUnits = UUnitConverter::kInch;
    auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    auto* indent = W<QDoubleSpinBox>(*dialog, "indentDoubleSpinBox");
    EXPECT_DOUBLE_EQ(indent->value(), 1.0);
    auto* units = W<QComboBox>(*dialog, "unitsComboBox");
    units->setCurrentIndex(1);
    emit units->activated(1);
    EXPECT_NEAR(indent->value(), 2.54, 0.005);
    // Cancel keeps what the choice saved.
    W<QSpinBox>(*dialog, "sizeSpinBox")->setValue(30);
    W<QPushButton>(*dialog, "cancelButton")->click();
    EXPECT_EQ(format.mUnits, UUnitConverter::kCentimetre);
    EXPECT_EQ(format.mIndent, 72);
    EXPECT_EQ(format.mSize, 10);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TocLevelFormat, ColoursRoundTripThroughTheList)
{
    CTextFormatEntry format = LevelFormat();
    format.mRed = 0x12 * 256;
    format.mGreen = 0x34 * 256;
    format.mBlue = 0x56 * 256;
    auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    auto* colors = W<QComboBox>(*dialog, "colorComboBox");
    EXPECT_EQ(colors->currentIndex(), 11);
    W<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(format.mRed, 0x12 * 256);
    EXPECT_EQ(format.mGreen, 0x34 * 256);
    EXPECT_EQ(format.mBlue, 0x56 * 256);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "(none)" writes black.
    dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    W<QComboBox>(*dialog, "colorComboBox")->setCurrentIndex(0);
    W<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(format.mRed + format.mGreen + format.mBlue, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TocTitleFormat, EmbedFollowsTheStandardFontsAndCancelKeepsTheTitle)
{
    for (const char* name : {"Helvetica", "helvetica", "ZapfDingbats"})
        EXPECT_TRUE(CSetTOCTitleDlg::IsStandardFont(name)) << name;
    EXPECT_FALSE(CSetTOCTitleDlg::IsStandardFont("DejaVuSans"));

    CTextFormatEntry format;
    format.mIndex = 0;
    format.mText = "Contents";
    auto* dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    W<QSpinBox>(*dialog, "sizeSpinBox")->setValue(40);
    W<QPushButton>(*dialog, "cancelButton")->click();
    EXPECT_EQ(format.mSize, 10);
    EXPECT_STREQ(static_cast<const char*>(format.mText), "Contents");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
