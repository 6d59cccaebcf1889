// The batch runner running commands, sequences and menu items on files, with
// the viewer probe plug-in beside the real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

using testsupport::runCommand;

namespace {

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.file("plugins"));
        std::filesystem::copy_file(std::string(ORVINDALE_BUILD_DIR) + "/testmodules/viewer_probe.so",
                                   folder.file("plugins/viewer_probe.so"));
        std::filesystem::copy_file(testsupport::pluginDir() + "/OrvindalePlugin.so",
                                   folder.file("plugins/OrvindalePlugin.so"));
    }
    // Runs the batch runner in the scratch folder; stdout goes to `out`,
    // stderr to `err`. Answers the exit status.
    // `prefix` goes before the program (a wrapper such as timeout).
    int batch(const std::string& arguments, std::string& out, std::string& err, const std::string& prefix = "")
    {
        const std::string errFile = folder.file("stderr.txt");
        const int status = runCommand("cd '" + folder.path().string() + "' && { " + prefix + testsupport::binDir() +
                                          "/orvindale-batch --plugin-dir plugins " + arguments + " 2>'" + errFile + "'; }",
                                      out);
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), {});
        return status;
    }
    std::string pdf(const std::string& name, int pages = 2)
    {
        testsupport::PdfBuilder().pages(pages).write(folder.file(name));
        return name;
    }
    std::string info(const std::string& name, const std::string& key)
    {
        std::string output;
        runCommand("pdfinfo -custom '" + folder.file(name) + "'", output);
        const size_t at = output.find(key + ":");
        if (at == std::string::npos)
            return "";
        const size_t start = output.find_first_not_of(' ', at + key.size() + 1);
        return output.substr(start, output.find('\n', start) - start);
    }
    testsupport::ScratchFolder folder;
};

TEST_F(BatchRun, ACommandRunsOnEveryFileAndADamagedOneFailsWithExitOne)
{
    pdf("one.pdf");
    testsupport::writeUnrepairablePdf(folder.file("broken.pdf"));
    pdf("three.pdf", 3);
    std::string out, err;
    EXPECT_EQ(batch("--command Test_Stamp --set Text:string=Checked --output-dir out one.pdf broken.pdf three.pdf", out, err), 1)
        << err;
    EXPECT_EQ(out.substr(0, out.find("broken.pdf")), "one.pdf: done\n");
    EXPECT_NE(out.find("\nbroken.pdf: failed: "), std::string::npos) << out;
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.rfind("three.pdf")), "three.pdf: done\n");
    EXPECT_EQ(info("out/one.pdf", "Stamp"), "Checked");
    EXPECT_EQ(info("out/three.pdf", "Stamp"), "Checked");
    EXPECT_EQ(info("one.pdf", "Stamp"), "");
}

// Memory that runs out inside a destructor (a page released) ends the
// program in std::terminate: the inputs that had their line keep it, and
// each of the others fails in its own, memory named, exit status 1;
// nothing of the input it stopped in is written.
TEST_F(BatchRun, MemoryThatRunsOutInADestructorStillGivesEveryInputItsLine)
{
    pdf("one.pdf");
    pdf("two.pdf");
    pdf("three.pdf");
    std::string out, err;
    EXPECT_EQ(batch("--command Test_Stamp --set RunOutInADestructor:int=2 --output-dir out one.pdf two.pdf three.pdf",
                    out, err),
              1)
        << err;
    const std::string memory = "The system gave the program no more memory";
    std::istringstream lines(out);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        said.push_back(line);
    ASSERT_EQ(said.size(), 3u) << out;
    EXPECT_EQ(said[0], "one.pdf: done");
    EXPECT_EQ(said[1].rfind("two.pdf: failed: " + memory, 0), 0u) << out;
    EXPECT_EQ(said[2].rfind("three.pdf: failed: " + memory, 0), 0u) << out;
    EXPECT_NE(err.find("orvindale-batch: " + memory), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/one.pdf")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/two.pdf")));
}

// A name with a line break cannot forge a result line of its own, nor an
// escape sequence reach the terminal: each input has one line, its control
// characters written out.
TEST_F(BatchRun, ControlCharactersInNamesAreWrittenOutOneLineAFile)
{
    testsupport::writeUnrepairablePdf(folder.file("contract.pdf: done\nx.pdf"));
    pdf("esc\x1b[31mred\xc2\x9b\tcol.pdf");
    std::string out, err;
    // The shell's pattern hands the names over as they are.
    EXPECT_EQ(batch("--command Test_Stamp contract* esc*", out, err), 1) << err;
    const size_t lineEnd = out.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, lineEnd).rfind("contract.pdf: done\\nx.pdf: failed: ", 0), 0u) << out;
    EXPECT_EQ(out.substr(lineEnd + 1), "esc\\x1b[31mred\\u009b\\tcol.pdf: done\n");
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
}

// The names an alert lists (the split's summary) are written out as the
// result lines are: the summary lists each file on one line of its own.
TEST_F(BatchRun, AnAlertListsNamesWithTheirControlCharactersWrittenOut)
{
    pdf("c\rr\nx.pdf");
    std::filesystem::create_directories(folder.file("out"));
    std::string out, err;
    EXPECT_EQ(batch("--exec Tolvek::SMSplitMenuItemIName --set PagesPerFile:int=1 --set SaveAsSource:bool=false "
                    "--set TargetFolderName:string=" + folder.file("out") + "/ c*",
                    out, err, "timeout 300 "),
              0)
        << err;
    EXPECT_EQ(out, "c\\rr\\nx.pdf: done\n") << err;
    const size_t alert = err.find("alert: ");
    ASSERT_NE(alert, std::string::npos) << err;
    EXPECT_NE(err.find("files in " + folder.file("out") + "/:\n  c\\rr\\nx_1.pdf\n  c\\rr\\nx_2.pdf [OK] -> 1\n",
                       alert),
              std::string::npos)
        << err;
}

TEST_F(BatchRun, AllDoneExitsWithZeroAndUnsavedChangesAreMentioned)
{
    pdf("a.pdf");
    std::string out, err;
    EXPECT_EQ(batch("--command Test_Stamp a.pdf", out, err), 0);
    EXPECT_EQ(out, "a.pdf: done\n");
    EXPECT_NE(err.find("a.pdf: changed but not saved"), std::string::npos) << err;
    EXPECT_EQ(info("a.pdf", "Stamp"), "");

    EXPECT_EQ(batch("--command Test_Stamp --save a.pdf", out, err), 0);
    EXPECT_EQ(info("a.pdf", "Stamp"), "stamped") << "the command's default parameters";
    EXPECT_EQ(err.find("not saved"), std::string::npos);
}

TEST_F(BatchRun, ParametersComeFromACabinetFileThenFromSettings)
{
    pdf("a.pdf");
    std::ofstream(folder.file("run.sequence")) << "orvindale-sequence 1\ncommand Test_Stamp\nset Text:string=Séquence\n";
    std::string out, err;
    EXPECT_EQ(batch("--sequence run.sequence --save-as seq.pdf a.pdf", out, err), 0) << err;
    EXPECT_EQ(info("seq.pdf", "Stamp"), "Séquence");

    std::ofstream(folder.file("bad.sequence")) << "orvindale-sequence 1\nset Text:text=x\n";
    EXPECT_EQ(batch("--sequence bad.sequence a.pdf", out, err), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST_F(BatchRun, AMenuItemRunsWithTheFileInFrontAndItsAlertIsAnsweredByScript)
{
    pdf("a.pdf");
    std::string out, err;
    EXPECT_EQ(batch("--answer 2 --exec Test::AskItem --save-as answered.pdf a.pdf", out, err), 0) << err;
    EXPECT_EQ(out, "a.pdf: done\n");
    EXPECT_NE(err.find("alert: Probe: Which links? [All | Cancel | Dead] -> 2\n"), std::string::npos) << err;
    EXPECT_EQ(info("answered.pdf", "Answer"), "2");

    EXPECT_EQ(batch("--exec Test::AskItem --save a.pdf", out, err), 0);
    EXPECT_NE(err.find("-> 1\n"), std::string::npos) << "without --answer the first button";
    EXPECT_EQ(info("a.pdf", "Answer"), "1");

    EXPECT_EQ(batch("--exec Test::FailItem a.pdf", out, err), 1);
    EXPECT_EQ(out, "a.pdf: failed: Plug-in error 8000: the probe failed on purpose\n");
    EXPECT_NE(err.find("alert: Error: Plug-in error 8000"), std::string::npos) << err;

    // Asked for wrongly: a usage error (AnUnknownCommandFailsBeforeAnyFile).
    EXPECT_EQ(batch("--exec Test::NoSuchItem a.pdf", out, err), 2);
    EXPECT_NE(err.find("Test::NoSuchItem"), std::string::npos);
}

// The PDF files of a folder but `except`, each with its page count.
std::map<std::string, std::string> pageCounts(const std::filesystem::path& folder, const std::string& except = "")
{
    std::map<std::string, std::string> counts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".pdf" || name == except)
            continue;
        std::string output;
        runCommand("pdfinfo '" + entry.path().string() + "' | awk '/^Pages:/ {print $2}'", output);
        counts[name] = output;
    }
    return counts;
}

TEST_F(BatchRun, AMenuItemsDialogRunsUnattendedOnTheValuesGivenThenOnItsSavedSettings)
{
    pdf("a.pdf", 4);
    std::filesystem::create_directories(folder.file("out"));
    std::filesystem::create_directories(folder.file("second"));
    testsupport::PdfBuilder().pages(6).write(folder.file("second/b.pdf"));
    std::string out, err;
    // The values of the command line: two pages a file, into out/.
    EXPECT_EQ(batch("--exec Tolvek::SMSplitMenuItemIName --set PagesPerFile:int=2 --set SaveAsSource:bool=false "
                    "--set TargetFolderName:string=" + folder.file("out") + "/ a.pdf",
                    out, err, "timeout 300 "),
              0)
        << err;
    EXPECT_EQ(out, "a.pdf: done\n") << err;
    const auto firstCounts = pageCounts(folder.file("out"));
    EXPECT_EQ(firstCounts.size(), 2u);
    for (const auto& [name, pages] : firstCounts)
        EXPECT_EQ(pages, "2\n") << name;

    // The dialog kept them as its settings, the destination folder with
    // them while it exists: b's three parts join a's two in out/.
    EXPECT_EQ(batch("--exec Tolvek::SMSplitMenuItemIName second/b.pdf", out, err, "timeout 300 "), 0) << err;
    EXPECT_EQ(out, "second/b.pdf: done\n") << err;
    const auto secondCounts = pageCounts(folder.file("out"));
    EXPECT_EQ(secondCounts.size(), 5u);
    for (const auto& [name, pages] : secondCounts)
        EXPECT_EQ(pages, "2\n") << name;
    EXPECT_TRUE(pageCounts(folder.file("second"), "b.pdf").empty());
}

TEST_F(BatchRun, AMenuItemWhoseDialogNeedsAPersonFailsAtOnce)
{
    pdf("a.pdf");
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        // A dialog of the plug-in that does not run unattended.
        {"--exec Tolvek::SMMergeMenuItemIName a.pdf", "was not accepted: it cannot run without a display"},
        // Values given to a dialog that cannot take them.
        {"--exec Tolvek::SMMergeMenuItemIName --set X:int=1 a.pdf", "cannot take its values from a cabinet"},
        // A dialog not made by the plug-in's dialog base: a file chooser.
        {"--exec Tolvek::SMImportPageMarksMenuItemIName a.pdf", "the dialog \"Import Page Marks\" needs a display"},
        // Values the split dialog refuses: no base name for the parts.
        {"--exec Tolvek::SMSplitMenuItemIName --set UseFileNameAsBase:bool=false --set BaseFileName:string= a.pdf",
         "its values were refused"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(batch(c.line, out, err, "timeout 300 "), 1) << c.line << "\n" << err;
        EXPECT_EQ(out.rfind("a.pdf: failed: ", 0), 0u) << c.line << "\n" << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.line << "\n" << out;
    }
}

TEST_F(BatchRun, CtrlCCancelsTheRunningCommandAndTheFilesAfterIt)
{
    pdf("long.pdf", 400);
    pdf("next.pdf");
    std::string out, err;
    // SIGINT once the first file's work has begun (it then has half a minute
    // to go), however long start-up took on a loaded machine.
    const std::string run = "cd '" + folder.path().string() + "' && " + testsupport::binDir() +
                            "/orvindale-batch --plugin-dir plugins --command Test_Stamp --set DelayMs:int=75 "
                            "--set StartedMarker:string=started --save long.pdf next.pdf 2>stderr.txt & pid=$!; "
                            "for i in $(seq 600); do [ -e '" + folder.file("started") + "' ] && break; sleep 0.05; done; "
                            "kill -INT $pid; wait $pid";
    const int status = testsupport::runCommand(run, out);
    std::ifstream errors(folder.file("stderr.txt"));
    err.assign(std::istreambuf_iterator<char>(errors), {});
    EXPECT_EQ(status, 3) << out << err;
    EXPECT_EQ(out, "long.pdf: cancelled\nnext.pdf: cancelled\n");
    EXPECT_EQ(info("long.pdf", "Stamp"), "");
}

TEST_F(BatchRun, ListsCommandsAndToolbars)
{
    std::string out, err;
    EXPECT_EQ(batch("--list-commands", out, err), 0);
    EXPECT_NE(out.find("Test_Stamp\n"), std::string::npos) << out;
    EXPECT_EQ(batch("--list-toolbars", out, err), 0);
    EXPECT_NE(out.find("Test::ProbeToolbar \"Probe Toolbar\"\n"
                       "  Test:Ask \"Ask\"\n"
                       "  Test:Stamp \"Stamp \\\"now\\\"\"\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(batch("--list-menus", out, err), 0);
    EXPECT_NE(out.find("  Ask <Test::AskItem> (disabled)\n"), std::string::npos) << "no front document";
    EXPECT_NE(out.find("    Probe Toolbar <ShowHideToolbarTest::ProbeToolbar> (checked)\n"), std::string::npos) << out;
}

// An unknown command or menu item is asked for wrongly however it is
// named: a usage error, before any file.
TEST_F(BatchRun, AnUnknownCommandFailsBeforeAnyFile)
{
    pdf("a.pdf");
    std::ofstream(folder.file("unknown.sequence")) << "orvindale-sequence 1\ncommand Test_Stamp\ncommand Test_Nothing\n";
    const struct Case {
        std::string run;
        std::string says;
    } cases[] = {
        {"--command Test_Nothing a.pdf", "unknown command \"Test_Nothing\""},
        {"--sequence unknown.sequence a.pdf", "unknown.sequence: unknown command \"Test_Nothing\""},
        {"--exec Test::NoSuchItem a.pdf", "unknown menu item \"Test::NoSuchItem\""},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(batch(c.run + " --save-as out.pdf", out, err), 2) << c.run << ": a usage error";
        EXPECT_EQ(out, "") << c.run;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf"))) << c.run;
    }
}

TEST_F(BatchRun, UsageErrorsExitWithTwo)
{
    pdf("a.pdf");
    const char* lines[] = {
        "--command Test_Stamp",
        "--command Test_Stamp --set Text=x a.pdf",
        "--command Test_Stamp --set Count:int=x a.pdf",
        "--command Test_Stamp --params missing.cab a.pdf",
        "--command Test_Stamp --save --output-dir out a.pdf",
        "--command Test_Stamp --save-as x.pdf a.pdf a.pdf",
        "--exec Test::AskItem a.pdf a.pdf",
        "--sequence missing.sequence a.pdf",
        "--list-menus a.pdf",
        "--list-menus --list-commands",
        "--answer 4 --exec Test::AskItem a.pdf",
        "--set Text:string=x --sequence missing.sequence a.pdf",
        "--exec Test::AskItem --params missing.cab a.pdf",
        "--dialog --exec Test::AskItem a.pdf",
    };
    for (const char* line : lines) {
        std::string out, err;
        EXPECT_EQ(batch(line, out, err), 2) << line << "\n" << err;
        EXPECT_EQ(out, "") << line;
    }
    std::string out, err;
    EXPECT_EQ(batch("--dialog --command Test_Stamp a.pdf", out, err, "DISPLAY= WAYLAND_DISPLAY= "), 2);
    EXPECT_EQ(out, "");
}

} // namespace
