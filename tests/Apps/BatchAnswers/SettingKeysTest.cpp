// Keys a command reads without starting with them (the heading levels of
// "TocCmd", "ZeroesCount" of the split) are known to the runner: --set
// passes them without a warning and checks their type, while a misspelt
// key still draws one. The dialogs --exec runs hold given values against
// the keys they read in the same way.
#include <gtest/gtest.h>

#include <filesystem>

#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

class SettingKeys : public ::testing::Test {
protected:
    int batch(const std::string& arguments)
    {
        output.clear();
        return testsupport::runBatch(folder, arguments, output);
    }
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }

    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(SettingKeys, HeadingLevelsOfTheContentsAreKnownAndWork)
{
    std::filesystem::copy_file(testsupport::latexManual(), folder.file("manual.pdf"));
    // Contents from the headings of the manual set in CMBX12.
    const std::string headings = "--command TocCmd --set kBuildTextSource:int=1 --set mtype0:int=0 "
                                 "--set misFontName0:bool=true --set mfontName0:text=CMBX12 "
                                 "--set misFontSize0:bool=false --set mIgnoreHeadings0:bool=false ";
    ASSERT_EQ(batch(headings + "--output-dir out manual.pdf"), 0) << output;
    EXPECT_FALSE(has("warning")) << output;
    EXPECT_TRUE(has("manual.pdf: done")) << output;
    std::string text;
    testsupport::runCommand("pdftotext -l 1 " + folder.file("out/manual.pdf") + " -", text);
    EXPECT_NE(text.find("1.1 Unpacking"), std::string::npos) << "the level keys were used: " << text;

    // A misspelt level key is still named, with the key meant.
    EXPECT_EQ(batch(headings + "--set mfontSizeTl0:double=0.2 --output-dir again manual.pdf"), 0) << output;
    EXPECT_TRUE(has("warning: --set mfontSizeTl0: TocCmd has no parameter \"mfontSizeTl0\"")) << output;

    // A known level key of the wrong type is refused before any work.
    EXPECT_NE(batch("--command TocCmd --set mfontSize0:bool=true manual.pdf"), 0) << output;
    EXPECT_TRUE(has("--set mfontSize0: TocCmd takes \"mfontSize0\" as double, not bool")) << output;
}

TEST_F(SettingKeys, TheSplitsZeroesCountIsKnown)
{
    testsupport::PdfBuilder().pages(3).write(folder.file("doc.pdf"));
    std::filesystem::create_directory(folder.file("out"));
    ASSERT_EQ(batch("--command QMPX_Split --set TargetFolderName:string=out --set ZeroesCount:int=3 doc.pdf"), 0)
        << output;
    EXPECT_FALSE(has("warning")) << output;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/doc_0001.pdf"))) << "the zeros asked for";
}

// Each dialog --exec runs refuses a value of a kind its key is not read as
// (exit 2, the key and both kinds named, nothing written) and takes the
// same key given as its kind.
TEST_F(SettingKeys, ExecRefusesAValueOfAnotherKindAndTakesTheRightOne)
{
    testsupport::PdfBuilder().pages(3).linkToDest(0, 1).linkToDest(2, 0).write(folder.file("doc.pdf"));
    std::filesystem::create_directory(folder.file("tree"));
    testsupport::PdfBuilder().pages(1).write(folder.file("tree/one.pdf"));
    const std::string tree = testsupport::shellQuoted(folder.file("tree"));
    const struct Case {
        std::string item;
        std::string wrong;
        std::string says;
        std::string right;
    } cases[] = {
        {"Tolvek::LNDeleteLinksMenuItemIName", "--set kPILDeleteLinkType:int=1",
         "\"kPILDeleteLinkType\" is read as bool, not int", "--set kPILDeleteLinkType:bool=false"},
        {"Tolvek::LNSetBaseURLMenuItemIName", "--set kPILBaseURL:int=5", "\"kPILBaseURL\" is read as string, not int",
         "--set kPILBaseURL:string=https://example.org/ --set kPILBaseURLDoc:bool=true"},
        {"Tolvek::LNSetLinksPropertiesMenuItemIName", "--set kPILStyleType:bool=true",
         "\"kPILStyleType\" is read as int, not bool", "--set kPILStyleType:int=0"},
        {"Tolvek::BMBookmarkFolderMenuItemIName", "--set mRootFolder:string=" + tree + " --set mAddTree:int=1",
         "\"mAddTree\" is read as bool, not int", "--set mRootFolder:string=" + tree + " --set mAddTree:bool=true"},
        {"Tolvek::BMAddBookmarksMenuItemIName", "--set mtreeIniState:int=3 --set userRange:int=1",
         "\"userRange\" is read as string, not int", "--set mtreeIniState:int=3 --set userRange:string=1"},
        {"Tolvek::SMSplitMenuItemIName", "--set PagesPerFile:string=2", "\"PagesPerFile\" is read as int, not string",
         "--set PagesPerFile:int=2 --set SaveAsSource:bool=false --set TargetFolderName:string=" +
             testsupport::shellQuoted(folder.file("split"))},
    };
    std::filesystem::create_directory(folder.file("split"));
    for (const Case& c : cases) {
        const std::string exec = "--exec " + c.item + " ";
        EXPECT_EQ(batch(exec + c.wrong + " --save-as out.pdf doc.pdf"), 2) << c.item << "\n" << output;
        EXPECT_TRUE(has(c.says)) << c.item << "\n" << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf"))) << c.item;
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("split"))) << c.item;

        EXPECT_EQ(batch(exec + c.right + " --save-as out.pdf doc.pdf"), 0) << c.item << "\n" << output;
        EXPECT_FALSE(has("is read as")) << c.item << "\n" << output;
        std::filesystem::remove(folder.file("out.pdf"));
    }
    EXPECT_FALSE(std::filesystem::is_empty(folder.file("split"))) << "the split took PagesPerFile";
}

} // namespace
