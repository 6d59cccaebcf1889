// Mail Merge run by orvindale-batch --exec: what a bad data file, a form
// without fields and a locked form answer, that a failed run leaves the
// output folder as it was, and that values of the wrong kind are refused as
// --command refuses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";

// Each run keeps its settings for the next; every test starts from none.
std::string Exec(const testsupport::ScratchFolder& folder, const std::string& settings, const std::string& pdf,
                 int& status)
{
    std::string output;
    status = testsupport::runBatch(folder,
                                   "--exec Tolvek::DataleafMenuItemIName --set mDQualifier:int=1 "
                                   "--set mDOutputPath:string=out --set mDSaveSeparate:bool=true "
                                   "--set mDCustomFilename:string=M " +
                                       settings + " " + testsupport::shellQuoted(pdf),
                                   output);
    return output;
}

TEST(MailMergeRun, BadInputFailsTheFileWithItsReasonAndWritesNothing)
{
    const testsupport::AppDataScope appData;
    struct Case {
        std::string csv;
        std::string says;
    } cases[] = {
        {"Name,City\nAnn,Graz\nBob\n", "Line 3: 1 values where the first line names 2 columns."},
        {"Name,City\nAnn,Graz\nBob,Linz,extra\n", "Line 3: 3 values where the first line names 2 columns."},
        {"Name,City\n\"Ann,Graz\nBob,Linz\n", "Line 2: a quoted value is not closed."},
        // UTF-8 with one stray byte is not merged as another encoding.
        {"Name,City\n\"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\",Graz\n\"one stray \xFF byte\",Linz\n",
         "Line 3: the byte 0xFF is not UTF-8, while the rest of the file is"},
        {"", "The data source holds no records."},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream(folder.file("data.csv")) << c.csv;
        int status = 0;
        const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv", kForm, status);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(": failed: "), std::string::npos) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << c.csv;
    }
}

TEST(MailMergeRun, FormsWithoutFieldsOrThatMayNotChangeAreRefused)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name\nAnn\n";
    testsupport::PdfBuilder().pages(1).write(folder.file("plain.pdf"));
    testsupport::PdfBuilder().pages(1).textField("Name", 0).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    int status = 0;
    std::string output = Exec(folder, "--set mDSourcePath:string=data.csv", folder.file("plain.pdf"), status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("The current PDF does not contain any recognized form fields."), std::string::npos) << output;
    output = Exec(folder, "--set mDSourcePath:string=data.csv", folder.file("locked.pdf"), status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("disabled"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

TEST(MailMergeRun, ARecordNamingAFileUpTheTreeWritesInsideTheOutputFolder)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\n../x,Graz\n";
    int status = 0;
    const std::string output = Exec(
        folder, "--set mDSourcePath:string=data.csv --set mDFilenameCombo:int=1 --set mDFormFieldCombo:int=0", kForm,
        status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "_._x.pdf")) << output;
    EXPECT_FALSE(fs::exists(folder.path() / "x.pdf"));
}

TEST(MailMergeRun, ARefusedRunLeavesTheNextRunsSettingsAsTheyWere)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\n";
    int status = 0;
    std::string output = Exec(folder,
                              "--set mDSourcePath:string=data.csv --set mDPrintRangeRadio:bool=true "
                              "--set mDPrintRangeText:string=5-9",
                              kForm, status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("Record range: The page range 5-9 must be well defined."), std::string::npos) << output;
    // The next run names no range: it merges every record.
    output = Exec(folder, "--set mDSourcePath:string=data.csv", kForm, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("The mail merge wrote 2 documents, one for each of 2 records, into "), std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "M_1.pdf"));
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "M_2.pdf"));
}

// A value of a kind its key is not read as would be dropped without a word
// (mDPrintRangeRadio:int=1 merged every record): it is refused before the
// merge starts, a usage error naming the key and both kinds.
TEST(MailMergeRun, ValuesOfTheWrongKindAreRefusedBeforeAnythingIsMerged)
{
    const testsupport::AppDataScope appData;
    const struct Case {
        std::string settings;
        std::string says;
    } cases[] = {
        {"--set mDPrintRangeRadio:int=1 --set mDPrintRangeText:string=2", "\"mDPrintRangeRadio\" is read as bool, not int"},
        {"--set mDSourcePath:int=3", "\"mDSourcePath\" is read as string, not int"},
        {"--set key0:string=1", "\"key0\" is read as int, not string"},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\nCy,Wels\n";
        int status = 0;
        const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv " + c.settings, kForm, status);
        EXPECT_EQ(status, 2) << c.settings << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << c.settings;
    }
    // Given as the kind it is read as, the range merges the one record.
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\nCy,Wels\n";
    int status = 0;
    const std::string output = Exec(
        folder, "--set mDSourcePath:string=data.csv --set mDPrintRangeRadio:bool=true --set mDPrintRangeText:string=2",
        kForm, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), fs::directory_iterator()), 1) << output;
}

} // namespace
