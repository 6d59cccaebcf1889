// Keys a command reads without starting with them (the heading levels of
// "TocCmd", "ZeroesCount" of the split) are known to the runner: --set
// passes them without a warning and checks their type, while a misspelt
// key still draws one.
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

} // namespace
