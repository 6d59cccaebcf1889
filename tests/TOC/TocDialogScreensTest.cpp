// The contents dialogs as a person first sees them: shown offscreen at
// their default size, grabbed to a PNG in the build folder, and checked
// that no widget sticks out of its parent or is squeezed below its content.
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
#include "TOC/CBuildTOCDlg.h"
#include "TOC/CChooseDestDlg.h"
#include "TOC/CEditTOCDlg.h"
#include "TOC/CMasterTOCDlg.h"
#include "TOC/CSelLevelAtribDlg.h"
#include "TOC/CSetFontStyleDlg.h"
#include "TOC/CSetHeadingLevelsDlg.h"
#include "TOC/CSetTOCTitleDlg.h"
#include "TOC/CSortOptionsDlg.h"
#include "TOC/CTOCPreviewDlg.h"
#include "TOC/UTocUtils.h"
#include "UOrvindaleUtilsFolders.h"

namespace {

bool LayoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || LayoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

void CollectProblems(QWidget* parent, std::vector<std::string>& problems)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow() || !LayoutHolds(parent->layout(), child))
            continue;
        const std::string name = child->objectName().toStdString();
        if (!parent->rect().contains(child->geometry()))
            problems.push_back(name + " sticks out of " + parent->objectName().toStdString());
        const auto* label = qobject_cast<QLabel*>(child);
        const auto* button = qobject_cast<QPushButton*>(child);
        // A button needs its text, not the style's usual button width.
        const QSize least = label && label->wordWrap()
                                ? QSize(0, label->heightForWidth(label->width()))
                                : (button ? QSize(button->fontMetrics().horizontalAdvance(button->text()),
                                                  button->fontMetrics().height())
                                          : child->minimumSizeHint());
        if (!qobject_cast<QAbstractScrollArea*>(child)
            && (child->width() < least.width() || child->height() < least.height()))
            problems.push_back(name + " is smaller than its content: " + std::to_string(child->width()) + "x" +
                               std::to_string(child->height()) + " for " + std::to_string(least.width()) + "x" +
                               std::to_string(least.height()));
        if (!qobject_cast<QAbstractScrollArea*>(child))
            CollectProblems(child, problems);
    }
}

struct DialogCase {
    const char* name;
    QSize size;
    std::function<QDialog*()> make;
};

CTextFormatEntry gFormat;
CLevelEntry gLevel;

host::ASCab& FileListCabinet()
{
    static host::ASCab cabinet;
    return cabinet;
}

// An entry as the preview's New gives the editor: no text, a fresh payload.
QStandardItem* NewEntry()
{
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
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), GetParam().size);

    const QString shot = QStringLiteral(ORVINDALE_BUILD_DIR "/tests/screenshots/%1.png").arg(GetParam().name);
    QDir().mkpath(QFileInfo(shot).path());
    EXPECT_TRUE(dialog->grab().toImage().save(shot)) << shot.toStdString();

    std::vector<std::string> problems;
    CollectProblems(dialog.get(), problems);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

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
