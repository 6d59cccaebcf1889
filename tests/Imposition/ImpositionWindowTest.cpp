// The menu item in this process: its enabled state follows the front
// document's permissions, each run opens its result in a new window with
// the first free "New Imposition" title, leaving the source as it was, and
// a cancelled run shows what it made only to a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/UIMPCallbacks.h"
#include "ImpositionTestSupport.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

using testsupport::Child;

TEST(ImpositionWindowTest, EachRunOpensANewWindowWithAFreeTitle)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string source = appData.scratch().file("eight.pdf");
    testsupport::PdfBuilder().pages(8).write(source);
    const std::string locked = appData.scratch().file("locked.pdf");
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(locked);

    EXPECT_FALSE(UIMPCallbacks::ImpositionEnabled(nullptr));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(locked)), nullptr);
    EXPECT_FALSE(UIMPCallbacks::ImpositionEnabled(nullptr));
    host::closeAllDocs();

    host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(UIMPCallbacks::ImpositionEnabled(nullptr));
    auto values = std::make_unique<host::ASCab>();
    values->putInteger("kImposType", 2);
    values->putBoolean("kAutoSizeMedia", true);
    CHostModalDlg::RunUnattended(std::move(values));
    std::vector<std::string> titles;
    for (int run = 0; run < 2; ++run) {
        host::setActiveDoc(front);
        UIMPCallbacks::ImpositionExec(nullptr);
    }
    CHostModalDlg::StopUnattended();
    for (host::AVDoc* doc : host::openDocs())
        titles.push_back(doc->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"eight.pdf", "New Imposition", "New Imposition 1"}));
    host::AVDoc* result = host::openDocs().back();
    EXPECT_EQ(host::pageCount(result->pdDoc()), 4);
    EXPECT_EQ(host::documentFlags(front->pdDoc()) & host::docflags::NeedsSave, 0u);

    // Save As first offers the source's folder.
    EXPECT_EQ(host::documentSaveFolder(result->pdDoc()),
              std::filesystem::path(source).parent_path().string());

    // Saved as a file, the window is named by it.
    const std::string saved = appData.scratch().file("booklet.pdf");
    host::saveDocument(result->pdDoc(), host::ASPathName(saved), host::saveflags::Full, host::SaveMode::SaveAs);
    EXPECT_EQ(result->title(), "booklet.pdf");
    host::closeAllDocs();
}

TEST(ImpositionWindowTest, ACancelledRunShowsTheSidesMadeInTheWindowAndNothingUnattended)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string source = appData.scratch().file("ten.pdf");
    testsupport::PdfBuilder().labelPrefix("P").pages(10).write(source);
    const std::string said = "The imposition was cancelled. The new document holds the 2 sheet side(s) made before.";
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "in the window");
        host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
        ASSERT_NE(front, nullptr);
        host::clearRecordedAlerts();
        // One page a sheet, on a sheet sized to it, without marks.
        if (unattended) {
            auto values = std::make_unique<host::ASCab>();
            values->putInteger("kImposType", 0);
            values->putInteger("kHorCopies", 1);
            values->putInteger("kVertCopies", 1);
            values->putBoolean("kAutoSizeMedia", true);
            values->putBoolean("kAddCropMarks", false);
            CHostModalDlg::RunUnattended(std::move(values));
        } else {
            testsupport::WhenModal<CImpositionMainDlg>([](CImpositionMainDlg* dialog) {
                Child<QSpinBox>(dialog, "layoutColumnsSpinBox")->setValue(1);
                Child<QSpinBox>(dialog, "layoutRowsSpinBox")->setValue(1);
                Child<QCheckBox>(dialog, "optionsCropMarksCheckBox")->setChecked(false);
                Child<QPushButton>(dialog, "okButton")->click();
            });
        }
        host::requestCancelAfterSteps(2);
        UIMPCallbacks::ImpositionExec(nullptr);
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        CHostModalDlg::StopUnattended();
        EXPECT_EQ(testsupport::AlertMessages(), std::vector<std::string>{said});
        if (unattended) {
            // Nothing is left to be written.
            EXPECT_EQ(host::openDocs().size(), 1u);
        } else {
            // The sides made before stay in view, unsaved.
            ASSERT_EQ(host::openDocs().size(), 2u);
            EXPECT_EQ(host::pageCount(host::openDocs().back()->pdDoc()), 2);
        }
        host::closeAllDocs();
    }
}
