// The three stamp dialogs as a person first sees them: shown offscreen at
// their default size, grabbed to a PNG (left in the build folder to look
// at), and checked by the shared layout check (nothing cut off or
// overlapping, no text over the header's picture).
#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Ui/CActionGoToDlg.h"
#include "Stamper/Ui/CActionGoToRDlg.h"
#include "Stamper/Ui/CImageStampDlg.h"
#include "Stamper/Ui/CPDFStampDlg.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "host/actions.h"
#include "host/cabinet.h"

namespace {

// One row of the suite: a name that becomes the test's suffix, and a factory that builds the
// dialog over the test's cabinet; the rows that need no cabinet ignore it.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(host::ASCab&)> make;
};

class StampDialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    // Built with the fixture, before SetUp runs, so the folder setup in SetUp happens inside this
    // scope.
    testsupport::AppDataScope appData;
};

TEST_P(StampDialogScreens, NothingIsCutOffOrOverlappingAtTheDefaultSize)
{
    // Declared before the dialog, so it outlives the dialog that holds its address.
    host::ASCab cabinet;
    cabinet.putString("kStampNameE", "Page numbers");
    const std::unique_ptr<QWidget> dialog = GetParam().make(cabinet);
    dialog->show();
    // Lets the events queued by show run before the layout is checked.
    QApplication::processEvents();

    // Each problem becomes its own non-fatal failure, so one run reports all of them instead of
    // stopping at the first.
    for (const std::string& problem : testsupport::layoutProblemsAtEverySize(dialog.get(), GetParam().name))
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, StampDialogScreens,
    ::testing::Values(
        DialogCase{"TextStampDlg",
                   [](host::ASCab& cabinet) { return std::make_unique<CTextStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), false); }},
        DialogCase{"ImageStampDlg",
                   [](host::ASCab& cabinet) { return std::make_unique<CImageStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), false); }},
        DialogCase{"PDFStampDlg",
                   [](host::ASCab& cabinet) { return std::make_unique<CPDFStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), false); }},
        DialogCase{"ActionGoToDialog",
                   [](host::ASCab&) {
                       // Static: one document made on the first call and kept for the rest of the
                       // run, shared by every dialog this row builds.
                       static const host::PDDoc doc = host::createDocument();
                       return std::make_unique<CActionGoToDlg>(doc, host::newAction(doc, host::atomFromString("GoTo")).cosObj(), nullptr);
                   }},
        DialogCase{"StampsManagerDlg",
                   [](host::ASCab&) { return std::make_unique<CStampsManagerDlg>(nullptr, Qt::WindowFlags(), false); }},
        DialogCase{"ActionGoToRDialog",
                   [](host::ASCab&) {
                       static const host::PDDoc doc = host::createDocument();
                       return std::make_unique<CActionGoToRDlg>(doc, host::newAction(doc, host::atomFromString("GoToR")).cosObj(), nullptr);
                   }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
