// The Set Link Properties dialog: the cabinet its controls write, and OK
// applied to the front document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "LinkFixture.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Ui/Properties/CSetLinkPropsDlg.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"

namespace {

// Finds a child by its object name. A missing child records a non-fatal failure naming it and
// returns null.
template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Every key of a cabinet with its integer or boolean value.
std::map<std::string, int> Entries(const host::ASCab& cab)
{
    // Only keys the cabinet knows are entered, so a key absent from an expected map means the
    // dialog did not write it. The -99 default is never read, because isKnown is checked first.
    std::map<std::string, int> entries;
    for (const char* key : {kPILMagnifFrom, kPILMagnifTo, kPILStyleType, kPILStyleHigh, kPILStyleWidth, kPILStyleStyle,
                            kPILSizeHeight, kPILSizeWidth, kPILStyleColorSpace, kPILStyleColorValue0,
                            kPILStyleColorValue1, kPILStyleColorValue2, kPILPagesDefined, kLineColorC})
        if (cab.isKnown(key))
            entries[key] = cab.getInteger(key, -99);
    // Boolean keys are entered as 0 or 1.
    for (const char* key : {kPILPagesSelection, kPILLock, kPILVisibleOnly})
        if (cab.isKnown(key))
            entries[key] = cab.getBoolean(key, false);
    return entries;
}

using SetLinkPropsDialog = linktest::LinkFixture;

TEST_F(SetLinkPropsDialog, DefaultsChangeNothing)
{
    CSetLinkPropsDlg dialog;
    // Untouched controls write -1 for type, highlight, width and style, 0 for magnification, all
    // pages, and not visible-only. No size, colour or lock keys are written.
    const std::map<std::string, int> expected = {{kPILMagnifFrom, 0}, {kPILStyleType, -1},     {kPILStyleHigh, -1},
                                                 {kPILStyleWidth, -1}, {kPILStyleStyle, -1},   {kPILPagesSelection, 1},
                                                 {kPILVisibleOnly, 0}};
    EXPECT_EQ(Entries(*dialog.Save()), expected);
    // No page range is written when the pages choice is not used.
    EXPECT_FALSE(dialog.Save()->isKnown(kPILPagesRange));
}

TEST_F(SetLinkPropsDialog, TheControlsWriteTheirCodes)
{
    CSetLinkPropsDlg dialog;
    auto* type = Child<QComboBox>(dialog, "linkTypeComboBox");
    auto* width = Child<QComboBox>(dialog, "widthComboBox");
    // Type index 2 enables the width box.
    type->setCurrentIndex(2);
    EXPECT_TRUE(width->isEnabled());
    width->setCurrentIndex(3);
    Child<QComboBox>(dialog, "styleComboBox")->setCurrentIndex(2);
    Child<QComboBox>(dialog, "linkColorComboBox")->setCurrentIndex(10); // Fuchsia
    // Switching the type to index 1 disables the width box, but its chosen index is still saved.
    type->setCurrentIndex(1);
    EXPECT_FALSE(width->isEnabled()) << "disabled, still written";
    Child<QCheckBox>(dialog, "heightCheckBox")->setChecked(true);
    Child<QSpinBox>(dialog, "heightSpinBox")->setValue(2);
    Child<QComboBox>(dialog, "lockComboBox")->setCurrentIndex(2);
    Child<QRadioButton>(dialog, "applyToRadioButton")->setChecked(true);
    Child<QComboBox>(dialog, "applyToComboBox")->setCurrentIndex(1);
    // Each combo writes its index minus one: type 1 gives 0, width 3 gives 2, style 2 gives 1,
    // lock 2 gives 0. Apply-to index 1 gives pages-defined 2. Height 2 is written as 144, 72 per
    // unit. Colour item 10 is 255,0,255 in colour space 1.
    const std::map<std::string, int> expected = {
        {kPILMagnifFrom, 0},      {kPILStyleType, 0},         {kPILStyleHigh, -1},        {kPILStyleWidth, 2},
        {kPILStyleStyle, 1},      {kPILSizeHeight, 144},      {kPILStyleColorSpace, 1},   {kPILStyleColorValue0, 255},
        {kPILStyleColorValue1, 0}, {kPILStyleColorValue2, 255}, {kPILPagesDefined, 2},      {kPILLock, 0},
        {kPILVisibleOnly, 0}};
    EXPECT_EQ(Entries(*dialog.Save()), expected);
}

TEST_F(SetLinkPropsDialog, CancellingTheColourChooserKeepsTheCustomColour)
{
    CSetLinkPropsDlg dialog;
    auto* colour = Child<QComboBox>(dialog, "linkColorComboBox");
    // Item 11 holds a custom colour, and choosing it opens the colour chooser.
    colour->setItemData(11, QColor(10, 20, 30), Qt::UserRole);
    // The timer fires once the chooser's modal loop runs and rejects it, so setCurrentIndex
    // returns.
    QTimer::singleShot(0, [] {
        if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            chooser->reject();
    });
    colour->setCurrentIndex(11);
    const auto saved = Entries(*dialog.Save());
    // The rejected chooser leaves the item's stored colour 10,20,30.
    EXPECT_EQ(saved.at(kPILStyleColorValue0), 10);
    EXPECT_EQ(saved.at(kPILStyleColorValue1), 20);
    EXPECT_EQ(saved.at(kPILStyleColorValue2), 30);
}

TEST_F(SetLinkPropsDialog, OkAppliesToTheChosenPagesAndARefusedRangeKeepsItOpen)
{
    host::AVDoc* doc = openWithLinks({{100, 100, 200, 120}}, 3);
    CSetLinkPropsDlg dialog;
    dialog.show();
    Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(2);
    Child<QComboBox>(dialog, "widthComboBox")->setCurrentIndex(3);
    Child<QRadioButton>(dialog, "pagesRadioButton")->setChecked(true);
    // Page 9 is refused with an error box.
    Child<QLineEdit>(dialog, "pagesLineEdit")->setText("9");
    QString title;
    // Records the box title and accepts the box, so click() returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(title, "Error");
    // After the refusal the dialog stays open, so the range can be fixed and OK pressed again.
    EXPECT_TRUE(dialog.isVisible());
    Child<QLineEdit>(dialog, "pagesLineEdit")->setText("1");
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto links = linktest::readLinks(save(doc, "out.pdf"));
    ASSERT_EQ(links.at(0).size(), 1u);
    // Width index 3 with type index 2 gives the link a border width of 3.
    EXPECT_EQ(links[0][0].borderWidth, 3);
}

} // namespace
