// The batch command "QMPX_Split": registration, properties, the parameter
// description, and runs through orvindale-batch with their exit states.
#include <gtest/gtest.h>

#include <filesystem>

#include "PdfFixtures.h"
#include "SM/Commands/SplitBatchCommand.h"
#include "TestPaths.h"
#include "host/batch.h"

namespace {

// The command's atom is looked up from its name each time, so every check names the same
// registered command.
host::ASAtom SplitAtom() { return host::atomFromString(kSplitCommandName); }

class SplitCommand : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so the command is registered before any lookup.
    static void SetUpTestSuite() { PIInitializeSplitCommandHandler(); }
};

TEST_F(SplitCommand, RegisteredOnceWithItsGlobalCommandAndProperties)
{
    EXPECT_TRUE(host::isCommandRegistered(SplitAtom()));
    host::AVCommand global = host::findGlobalCommand(SplitAtom());
    ASSERT_NE(global, nullptr);
    // Registering again (its register-commands step runs again) keeps the one global command.
    PIInitializeSplitCommandHandler();
    EXPECT_EQ(host::findGlobalCommand(SplitAtom()), global);

    host::AVCommand command = host::commandNew(SplitAtom());
    // A cabinet holding only a null "Title" key asks for just that property, and the check below
    // expects no other key to be filled in.
    host::ASCab only;
    only.putNull("Title");
    host::commandGetProps(command, only);
    EXPECT_EQ(only.keys(), std::vector<std::string>{"Title"});
    EXPECT_EQ(only.getText("Title")->utf8(), "Title");

    host::ASCab all;
    host::commandGetProps(command, all);
    EXPECT_EQ(all.getText("GroupTitle")->utf8(), "Tolvek PDF Split & Merge");
    EXPECT_EQ(all.getText("GenericTitle")->utf8(), "Split");
    EXPECT_TRUE(all.getBoolean("CanBatch") && all.getBoolean("CanDescribeParams") && all.getBoolean("CanShowDialog"));
    const host::ASCab* desc = all.getCabinet("ParamsDesc");
    ASSERT_NE(desc, nullptr);
    // The parameter description is a cabinet keyed "1", "2", …, so expected[i] is read under key i
    // + 1; these lines are the default parameters.
    const std::vector<std::string> expected = {
        "Split Operation: Split by Page Groups", "Page Mark: Contains relative path", "Page Range: ",
        "Bookmark Lower Level: 1", "Bookmark Upper Level: 5", "Pages Per File: 1", "Fast Web View: On",
        "Update Navigational Elements: On", "Show Progress Report: Off", "Page by Page Copy: Off",
        "Update title using output filename: Off", "Bookmark State: Collapse all", "Base File Name: ",
        "Use filename as base: On", "Target Folder Name: ", "Target File Name: ", "Same As Source: Off",
        "Output Filename Options: a number starting at", "First File Number: 0",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const host::ASText* line = desc->getText(std::to_string(i + 1));
        ASSERT_NE(line, nullptr) << i + 1;
        EXPECT_EQ(line->utf8(), expected[i]);
    }

    // New parameters drop the description, which is built again from them.
    host::ASCab params;
    host::commandGetParams(command, params);
    // 7 is no split method, so the rebuilt description shows an empty operation name.
    params.putInteger("SplitOperation", 7);
    params.putString("TargetFileName", "anything");
    host::commandSetParams(command, params);
    host::ASCab again;
    // Asking again for the description alone makes it be read back after the new parameters were
    // set.
    again.putNull("ParamsDesc");
    host::commandGetProps(command, again);
    EXPECT_EQ(again.getCabinet("ParamsDesc")->getText("1")->utf8(), "Split Operation: ");
    // Key "16" is the sixteenth line of the description, Target File Name, which now shows the new
    // value.
    EXPECT_EQ(again.getCabinet("ParamsDesc")->getText("16")->utf8(), "Target File Name: anything");
    host::commandDestroy(command);
}

TEST(SplitThroughTheBatchRunner, RunsAndReportsEachEnding)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(10).write(folder.file("ten.pdf"));
    std::filesystem::create_directories(folder.file("out"));
    // Shared arguments: files named from "report" into the out folder, numbered from 1.
    const std::string common = "--command QMPX_Split --set UseFileNameAsBase:bool=false --set BaseFileName:string=report "
                               "--set TargetFolderName:string=out --set FirstFileNumber:int=1 ";
    std::string output;
    // Ten pages at three per file give four files (pages 1-3, 4-6, 7-9, 10), and the runner exits
    // 0.
    EXPECT_EQ(testsupport::runBatch(folder, common + "--set PagesPerFile:int=3 ten.pdf", output), 0) << output;
    EXPECT_NE(output.find("ten.pdf: done"), std::string::npos) << output;
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(testsupport::qpdfCheckLinearization(folder.file("out/report_" + std::to_string(n) + ".pdf")));
    // The fourth file holds only the last page.
    EXPECT_EQ(testsupport::pdfText(folder.file("out/report_4.pdf")), "Page10");

    // A method or a value the split cannot use does nothing, and says so.
    EXPECT_EQ(testsupport::runBatch(folder, common + "--set SplitOperation:int=7 ten.pdf", output), 1) << output;
    EXPECT_NE(output.find("ten.pdf: failed: SplitOperation 7 is no split method"), std::string::npos) << output;
    // A value of the wrong type is refused by the runner before any work.
    EXPECT_EQ(testsupport::runBatch(folder, common + "--set PagesPerFile:string=3 ten.pdf", output), 2) << output;
    EXPECT_NE(output.find("QMPX_Split takes \"PagesPerFile\" as int, not string"), std::string::npos) << output;
    // Another run into the same folder would have named its first file report_1(2).pdf, so its
    // absence shows that neither refused run wrote anything.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/report_1(2).pdf")));

    EXPECT_EQ(testsupport::runBatch(folder, common + "--set SplitOperation:int=1 ten.pdf", output), 1);
    EXPECT_NE(output.find("ten.pdf: failed: Document has no page marks, so you cannot split by page marks."),
              std::string::npos)
        << output;

    // The page range is quoted so that its semicolons reach the runner intact; "4-x" cannot be
    // parsed, so the split fails with the page-range message.
    EXPECT_EQ(testsupport::runBatch(folder, common + "--set SplitOperation:int=3 '--set' 'PageRange:string=1-3;4-x;' ten.pdf", output), 1);
    EXPECT_NE(output.find("ten.pdf: failed: What you have typed"), std::string::npos) << output;

    // Without a target folder, the split fails before any file is written.
    EXPECT_EQ(testsupport::runBatch(folder, "--command QMPX_Split ten.pdf", output), 1) << "no folder given";
    EXPECT_NE(output.find("ten.pdf: failed: No destination folder was chosen for the split files."), std::string::npos)
        << output;
}

} // namespace
