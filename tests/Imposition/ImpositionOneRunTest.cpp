// The same imposition settings given two ways, the Imposition item run by
// orvindale-batch with --set values and the dialog driven through its
// widgets in this process, make the same document from the 143-page
// manual: the files agree object by object (the trailer's /ID and the
// information's dates aside) and in the text pdftotext reads. A booklet and
// a 2 x 2 n-up with all marks and 18 pt gutters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <functional>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/UIMPCallbacks.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

using testsupport::Child;

std::string Manual() { return testsupport::sourceDir() + "/tests/data/dblatex-manual.pdf"; }

void SetMargins(CImpositionMainDlg* dialog, double inches)
{
    for (const char* name : {"mediaMarginLDSpinBox", "mediaMarginRDSpinBox", "mediaMarginTDSpinBox",
                             "mediaMarginBDSpinBox"})
        Child<QDoubleSpinBox>(dialog, name)->setValue(inches);
}

// Margins of 36 pt (half an inch, as the dialog shows them) leave the marks
// room on the sheet.
const std::string kMargins = "--set kMarginLeft:double=36 --set kMarginRight:double=36 "
                             "--set kMarginTop:double=36 --set kMarginBottom:double=36 ";

struct Layout {
    const char* name;
    // The settings as --set values of the Imposition item.
    std::string values;
    // The same settings typed into the dialog (lengths in inches).
    std::function<void(CImpositionMainDlg*)> type;
    int sides;
};

class ImpositionOneRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        COrvindalePrefs prefs;
        prefs.IMPSetUnits(0); // inches
        prefs.PrefsSync();
        std::filesystem::copy_file(Manual(), scratch().file("manual.pdf"));
    }
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }
    const testsupport::ScratchFolder& scratch() const { return appData.scratch(); }

    // Each road starts from a dialog that has no last-used settings.
    static void ForgetLastUsed() { QFile::remove(CImpositionMainDlg::LastUsedFile()); }

    // The menu item in the window on the manual, its dialog set by `type`
    // and confirmed with OK; the new window's document saved as `name`.
    std::string ThroughTheDialog(const Layout& layout, const std::string& name)
    {
        host::AVDoc* front = host::openDocFromFile(host::pathFromText(scratch().file("manual.pdf")));
        if (!front)
            return {};
        host::clearRecordedAlerts();
        testsupport::WhenModal<CImpositionMainDlg>([&layout](CImpositionMainDlg* dialog) {
            layout.type(dialog);
            Child<QPushButton>(dialog, "okButton")->click();
        });
        UIMPCallbacks::ImpositionExec(nullptr);
        EXPECT_TRUE(testsupport::AlertMessages().empty()) << testsupport::AlertMessages()[0];
        host::AVDoc* made = host::openDocs().back();
        if (made == front)
            return {};
        EXPECT_EQ(made->title(), "New Imposition");
        const std::string out = scratch().file(name);
        host::saveDocument(made->pdDoc(), host::pathFromText(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        host::closeAllDocs();
        return out;
    }

    testsupport::AppDataScope appData;
};

TEST_F(ImpositionOneRun, BatchAndDialogMakeTheSameDocument)
{
    const Layout layouts[] = {
        {"booklet", "--set kImposType:int=2 --set kAddCropMarks:bool=true " + kMargins,
         [](CImpositionMainDlg* dialog) {
             testsupport::Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), 2);
             Child<QCheckBox>(dialog, "optionsCropMarksCheckBox")->setChecked(true);
             SetMargins(dialog, 0.5);
         },
         72},
        {"2x2 n-up with marks",
         "--set kImposType:int=0 --set kHorCopies:int=2 --set kVertCopies:int=2 --set kHorGutter:double=18 "
         "--set kVertGutter:double=18 --set kAddCropMarks:bool=true --set kDrawInnerMarks:bool=true "
         "--set kAddRegMarks:bool=true --set kAddDescription:bool=true "
             + kMargins,
         [](CImpositionMainDlg* dialog) {
             testsupport::Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), 0);
             Child<QSpinBox>(dialog, "layoutColumnsSpinBox")->setValue(2);
             Child<QSpinBox>(dialog, "layoutRowsSpinBox")->setValue(2);
             Child<QDoubleSpinBox>(dialog, "layoutVerticalDSpinBox")->setValue(0.25);
             Child<QDoubleSpinBox>(dialog, "layoutHorizontalDSpinBox")->setValue(0.25);
             for (const char* mark : {"optionsCropMarksCheckBox", "optionsInnerMarksCheckBox",
                                      "optionsRegMarksCheckBox", "optionsDescCheckBox"})
                 Child<QCheckBox>(dialog, mark)->setChecked(true);
             SetMargins(dialog, 0.5);
         },
         36},
    };
    int number = 0;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string tag = std::to_string(++number);

        ForgetLastUsed();
        std::string output;
        ASSERT_EQ(testsupport::runBatch(scratch(),
                                        "--exec Tolvek::IMPMenuItemIName " + layout.values + "--save-as batch" + tag
                                            + ".pdf manual.pdf",
                                        output),
                  0)
            << output;
        const std::string batch = scratch().file("batch" + tag + ".pdf");
        ASSERT_EQ(testsupport::pdfInfoPages(batch), layout.sides);

        ForgetLastUsed();
        const std::string fromDialog = ThroughTheDialog(layout, "dialog" + tag + ".pdf");
        ASSERT_FALSE(fromDialog.empty());

        const std::string text = testsupport::pdfText(batch);
        EXPECT_NE(text.find("dblatex"), std::string::npos);
        EXPECT_EQ(testsupport::pdfText(fromDialog), text);
        const std::string content = testsupport::pdfContent(batch);
        EXPECT_EQ(testsupport::firstDifference(content, testsupport::pdfContent(fromDialog)), "");
    }
}

} // namespace
