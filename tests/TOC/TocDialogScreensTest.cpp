// The contents dialogs as a person first sees them: shown offscreen at
// their default size, grabbed to a PNG in the build folder, and checked by
// the shared layout check (nothing cut off or overlapping, no text over a
// picture).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CChooseDestDlg.h"
#include "TOC/Ui/CEditTOCDlg.h"
#include "TOC/Ui/CMasterTOCDlg.h"
#include "TOC/Ui/CSelLevelAtribDlg.h"
#include "TOC/Ui/CSetFontStyleDlg.h"
#include "TOC/Ui/CSetHeadingLevelsDlg.h"
#include "TOC/Ui/CSetTOCTitleDlg.h"
#include "TOC/Ui/CSortOptionsDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Engine/UTocUtils.h"
#include "Services/UOrvindaleUtilsFolders.h"

namespace {

// Describes one dialog to check: name is used for the screenshot and the test name, size is the
// expected default size, and make returns a new dialog that the test takes ownership of.
struct DialogCase {
    const char* name;
    QSize size;
    std::function<QDialog*()> make;
};

// Globals outlive every dialog made from them, because the dialogs receive pointers to them; the
// title and font dialogs share the same format.
CTextFormatEntry gFormat;
CLevelEntry gLevel;

host::ASCab& FileListCabinet()
{
    // A function-local static, built on first use and kept for the whole run.
    static host::ASCab cabinet;
    return cabinet;
}

// An entry as the preview's New gives the editor: no text, a fresh payload.
QStandardItem* NewEntry()
{
    // Statics keep the item and its payload alive after the dialog is gone; each call attaches the
    // same payload to the same item again.
    static CTocData data;
    static QStandardItem item;
    UTocUtils::SetData(&item, &data);
    return &item;
}

class TocDialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    testsupport::AppDataScope appData;
};

TEST_P(TocDialogScreens, NothingIsCutOffAtTheDefaultSize)
{
    std::unique_ptr<QDialog> dialog(GetParam().make());
    // The unique_ptr owns the dialog, and turning off delete-on-close stops closing from deleting
    // it a second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    // Lets the show and layout events run before the size is read.
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), GetParam().size);

    EXPECT_TRUE(testsupport::saveScreenshot(dialog.get(), GetParam().name));
    // Each problem becomes its own failure, and the remaining ones are still reported.
    for (const std::string& problem : testsupport::layoutProblems(dialog.get()))
        ADD_FAILURE() << problem;
}

// The case names become the test names, so they must stay unique and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Contents, TocDialogScreens,
    ::testing::Values(DialogCase{"BuildTOC", {720, 558}, [] { return new CBuildTOCDlg(); }},
                      DialogCase{"TOCPreview", {625, 442}, [] { return new CTOCPreviewDlg(); }},
                      DialogCase{"SetTOCTitle", {331, 241}, [] { return new CSetTOCTitleDlg(nullptr, {}, &gFormat); }},
                      DialogCase{"SetFontStyle", {358, 166}, [] { return new CSetFontStyleDlg(nullptr, {}, &gFormat); }},
                      DialogCase{"MasterTOC", {558, 371}, [] { return new CMasterTOCDlg(nullptr, &FileListCabinet()); }},
                      DialogCase{"SortOptions", {241, 131}, [] { return new CSortOptionsDlg(); }},
                      DialogCase{"EditTOC", {391, 360}, [] { return new CEditTOCDlg(nullptr, NewEntry()); }},
                      DialogCase{"ChooseDest", {242, 321},
                                 [] { return new CChooseDestDlg(nullptr, host::PDDoc(), "given"); }},
                      DialogCase{"SetHeadingLevels", {451, 390}, [] { return new CSetHeadingLevelsDlg(nullptr, nullptr); }},
                      DialogCase{"SelLevelAtrib", {596, 460}, [] { gLevel.mType = 0; return new CSelLevelAtribDlg(nullptr, {}, &gLevel); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
