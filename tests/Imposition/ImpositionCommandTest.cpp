// The Imposition menu item run unattended by orvindale-batch: the new
// document is written by --save-as or into --output-dir under its window
// title, the source stays as it was, bad input fails the file and writes
// nothing; and the free window title of a new imposition.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDataScope.h"
#include "Imposition/Ui/ImpositionWindowTitle.h"
#include "ImpositionTestSupport.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"

using testsupport::PdfBuilder;

namespace {

const std::string kExec = "--exec Tolvek::IMPMenuItemIName ";

} // namespace

TEST(ImpositionWindowTitleTest, TheFirstFreeTitleIsTaken)
{
    struct Case {
        std::vector<std::string> taken;
        std::string expected;
    } cases[] = {
        {{}, "New Imposition"},
        {{"report.pdf"}, "New Imposition"},
        {{"New Imposition", "New Imposition 1"}, "New Imposition 2"},
        {{"New Imposition 1"}, "New Imposition"},
        {{"new imposition"}, "New Imposition"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeWindowTitle(kNewImpositionTitle, c.taken), c.expected);
}

TEST(ImpositionCommandTest, AnUnattendedRunWritesTheNewDocumentAndLeavesTheSource)
{
    testsupport::AppDataScope appData;
    const auto& folder = appData.scratch();
    PdfBuilder().labelPrefix("P").pages(16).write(folder.file("source.pdf"));
    const std::string before = FileBytes(folder.file("source.pdf"));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kAutoSizeMedia:bool=true "
                                            "--save-as booklet.pdf source.pdf",
                                    output),
              0)
        << output;
    EXPECT_NE(output.find("source.pdf: done"), std::string::npos) << output;
    EXPECT_NE(output.find("new document \"New Imposition\" written to booklet.pdf"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(folder.file("source.pdf")), before);
    ASSERT_EQ(testsupport::pdfInfoPages(folder.file("booklet.pdf")), 8);
    const auto words = testsupport::pdfWordBoxes(folder.file("booklet.pdf"), 1);
    ASSERT_EQ(words.words.size(), 2u);
    EXPECT_EQ(words.words[0].text + " " + words.words[1].text, "P16 P1");

    // Into a folder, under the window's title; a second run does not
    // overwrite it.
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "--output-dir out source.pdf", output), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/New Imposition.pdf")));
    EXPECT_EQ(testsupport::runBatch(folder, kExec + "--output-dir out source.pdf", output), 1);
    EXPECT_NE(output.find("already exists; not overwriting it"), std::string::npos) << output;

    // Without a place to write, nothing is written and the run says so.
    ASSERT_EQ(testsupport::runBatch(folder, kExec + "source.pdf", output), 0) << output;
    EXPECT_NE(output.find("new document \"New Imposition\" not saved"), std::string::npos) << output;

    // "Fit to media size" saved from an earlier run has no media to fit to
    // once the media is autosized: the pages keep their scaling, as the
    // dialog has it when autosize is chosen.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    kExec + "--set kImposType:int=2 --set kAutoSizeMedia:bool=true "
                                            "--set kScaleIsActive:bool=false --save-as fitted.pdf source.pdf",
                                    output),
              0)
        << output;
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("fitted.pdf")), 8);
}

TEST(ImpositionCommandTest, BadInputFailsTheFileAndWritesNothing)
{
    testsupport::AppDataScope appData;
    const auto& folder = appData.scratch();
    PdfBuilder().pages(9).write(folder.file("nine.pdf"));
    PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    struct Case {
        const char* name;
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"grid larger than the sheet",
         "--set kAutoSizeMedia:bool=false --set kSheetName:string=Letter --set kHorSheetSize:double=612 "
         "--set kVertSheetSize:double=792 --set kHorCopies:int=3 --set kVertCopies:int=3 --set kOrientation:int=1 "
         "nine.pdf",
         "failed: The pages do not fit on the sheet"},
        {"margins larger than the sheet",
         "--set kAutoSizeMedia:bool=false --set kSheetName:string=Letter --set kHorSheetSize:double=612 "
         "--set kVertSheetSize:double=792 --set kMarginLeft:double=500 --set kMarginRight:double=500 nine.pdf",
         "failed: The margins are larger than the sheet."},
        {"no permission to change", "locked.pdf", "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, kExec + "--save-as out.pdf " + c.arguments, output), 1) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    }
}
