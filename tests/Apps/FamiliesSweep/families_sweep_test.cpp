// The last families over hostile documents and every PDF the repository
// holds: stamping, a PDF page as a stamp's source, n-up, booklets and mail
// merge, each run of orvindale-batch in a process of its own under a bound
// of time and memory. Each run ends by itself with a line for its document
// ("done", or "failed:" and a reason that names something), and leaves no
// temporary file and its input as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "../../Stamper/StampFixture.h"
#include "BoundedRun.h"
#include "HostilePdfs.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

using namespace stamptest;
namespace fs = std::filesystem;

namespace {

// Generous: a run past them is stuck, not slow. The memory bound is on the
// address space, which holds far more than the pages in use.
const testsupport::RunBounds kBounds{rlim_t(6) << 30, 120, 300};

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FamiliesSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new testsupport::ScratchFolder;
        inputs = new std::vector<std::string>(testsupport::writeHostilePdfs(*folder));
        for (const std::string& name : testsupport::copyRepositoryPdfs(*folder))
            inputs->push_back(name);
        testsupport::PdfBuilder().pages(3).textField("Name", 0).write(folder->file("plain-form.pdf"));
        std::ofstream(folder->file("records.csv")) << "Name,City\nAnn,Graz\nBob,Linz\n";
    }
    static void TearDownTestSuite()
    {
        delete inputs;
        delete folder;
    }

    // Runs the arguments on `document` and checks the run ended within its
    // bounds with a meaningful line for it; `input` (the document itself,
    // or a stamp's page source) is left as it was, and no temporary file
    // stays anywhere.
    void Run(const std::string& input, std::vector<std::string> arguments, const std::string& document)
    {
        SCOPED_TRACE(input);
        const std::string before = Contents(folder->file(input));
        arguments.push_back(document);
        testsupport::expectRunEndedWithItsLine(testsupport::runBatchBounded(*folder, arguments, kBounds), document,
                                               kBounds);
        EXPECT_EQ(Contents(folder->file(input)), before) << "the input is left as it was";
        for (const auto& entry : fs::recursive_directory_iterator(folder->path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".saving-") == std::string::npos && name.find(".writing") == std::string::npos)
                << "left behind: " << entry.path();
        }
    }

    void Sweep(const std::vector<std::string>& arguments, const std::string& outputFolder)
    {
        fs::create_directories(folder->file(outputFolder));
        for (const std::string& input : *inputs)
            Run(input, arguments, input);
    }

    static testsupport::ScratchFolder* folder;
    static std::vector<std::string>* inputs;
};

testsupport::ScratchFolder* FamiliesSweep::folder = nullptr;
std::vector<std::string>* FamiliesSweep::inputs = nullptr;

TEST_F(FamiliesSweep, Stamping)
{
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("$FileName page $PageNo[1] of $TotalPages\n$BatesNo[7] $Date"));
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), QString::fromStdString(folder->file("text.nxp")), error))
        << error;
    Sweep({"--command", "StamperCmd", "--params", "text.nxp", "--output-dir", "stamped"}, "stamped");
}

// Each document is the page source of a stamp put on a plain document.
TEST_F(FamiliesSweep, APageOfEachDocumentAsAStampSource)
{
    testsupport::PdfBuilder().pages(2).write(folder->file("plain.pdf"));
    fs::create_directories(folder->file("page-stamped"));
    for (const std::string& input : *inputs) {
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(SourceStamp(kPdfStamp, folder->file(input)));
        const std::string profile = "page-of-" + input + ".nxp";
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), QString::fromStdString(folder->file(profile)), error))
            << error;
        Run(input, {"--command", "StamperCmd", "--params", profile, "--save-as", "page-stamped/" + input}, "plain.pdf");
    }
}

TEST_F(FamiliesSweep, NUp)
{
    Sweep({"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2", "--set",
           "kVertCopies:int=2", "--set", "kAutoSizeMedia:bool=true", "--set", "kAddCropMarks:bool=true",
           "--output-dir", "n-up"},
          "n-up");
}

TEST_F(FamiliesSweep, Booklets)
{
    Sweep({"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=2", "--set", "kAutoSizeMedia:bool=true",
           "--output-dir", "booklets"},
          "booklets");
}

TEST_F(FamiliesSweep, MailMerge)
{
    fs::create_directories(folder->file("merged"));
    for (const std::string& input : *inputs)
        Run(input,
            {"--exec", "Tolvek::DataleafMenuItemIName", "--set", "mDSourcePath:string=records.csv", "--set",
             "mDOutputPath:string=merged", "--set", "mDSaveSeparate:bool=false", "--set",
             "mDCustomFilename:string=" + fs::path(input).stem().string(), "--set", "mDFlattenOutput:bool=true"},
            input);
    // A form the records do fill, between them.
    Run("plain-form.pdf",
        {"--exec", "Tolvek::DataleafMenuItemIName", "--set", "mDSourcePath:string=records.csv", "--set",
         "mDOutputPath:string=merged", "--set", "mDSaveSeparate:bool=false", "--set", "mDCustomFilename:string=form"},
        "plain-form.pdf");
    EXPECT_TRUE(fs::exists(folder->file("merged/form.pdf")));
}

} // namespace
