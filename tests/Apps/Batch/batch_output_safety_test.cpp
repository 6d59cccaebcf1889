// What the batch runner reads and writes besides documents: it refuses to
// read a pipe (which would block for ever), writes over an existing file
// only where the user named it and says so, never over anything else, and
// follows links and keeps hard links when saving in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "PdfFixtures.h"
#include "TestPaths.h"

using testsupport::runCommand;
namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BatchOutputSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.file("plugins"));
        fs::copy_file(std::string(ORVINDALE_BUILD_DIR) + "/testmodules/viewer_probe.so", folder.file("plugins/viewer_probe.so"));
        fs::copy_file(testsupport::pluginDir() + "/OrvindalePlugin.so", folder.file("plugins/OrvindalePlugin.so"));
        testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
        ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    }
    // Runs the runner in the scratch folder; stdout and stderr together go
    // to `out`. A runner that blocks is stopped after a minute instead of
    // hanging the suite.
    int Batch(const std::string& arguments, std::string& out)
    {
        return runCommand("cd '" + folder.path().string() + "' && timeout 60 " + testsupport::binDir() +
                              "/orvindale-batch --plugin-dir plugins " + arguments,
                          out);
    }
    std::string Stamp(const std::string& name)
    {
        std::string output;
        runCommand("pdfinfo -custom '" + folder.file(name) + "'", output);
        const size_t at = output.find("Stamp:");
        if (at == std::string::npos)
            return "";
        const size_t start = output.find_first_not_of(' ', at + 6);
        return output.substr(start, output.find('\n', start) - start);
    }
    testsupport::ScratchFolder folder;
};

TEST_F(BatchOutputSafety, PipesAreRefusedWhereSettingsOrListsAreRead)
{
    std::ofstream(folder.file("params.sequence")) << "orvindale-sequence 1\ncommand Test_Stamp\nparams pipe\n";
    const char* lines[] = {
        "--command Test_Stamp --params pipe a.pdf",
        "--sequence pipe a.pdf",
        "--sequence params.sequence a.pdf",
    };
    for (const char* line : lines) {
        std::string out;
        EXPECT_EQ(Batch(line, out), 2) << line << "\n" << out;
        EXPECT_NE(out.find("not a regular file"), std::string::npos) << line << "\n" << out;
    }
    std::string out;
    EXPECT_EQ(Batch("--import-marks pipe a.pdf", out), 1) << out;
    EXPECT_NE(out.find("a.pdf: failed: pipe: "), std::string::npos) << out;
    EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_fifo(folder.file("pipe")));
}

TEST_F(BatchOutputSafety, OnlyANamedFileIsReplacedAndTheRunSaysSo)
{
    testsupport::PdfBuilder().pages(1).write(folder.file("earlier.pdf"));
    std::string out;
    EXPECT_EQ(Batch("--command Test_Stamp --save-as earlier.pdf a.pdf", out), 0) << out;
    EXPECT_NE(out.find("earlier.pdf: replaced the existing file"), std::string::npos) << out;
    EXPECT_EQ(Stamp("earlier.pdf"), "stamped");

    EXPECT_EQ(Batch("--command Test_Stamp --save-as pipe a.pdf", out), 1) << out;
    EXPECT_NE(out.find("a.pdf: failed: cannot save: "), std::string::npos) << out;
    EXPECT_TRUE(fs::is_fifo(folder.file("pipe")));

    // A file that is not a PDF is not an earlier output: it stays.
    std::ofstream(folder.file("notes.txt")) << "KEEP\n";
    EXPECT_EQ(Batch("--command Test_Stamp --save-as notes.txt a.pdf", out), 1) << out;
    EXPECT_NE(out.find("a.pdf: failed: cannot save: "), std::string::npos) << out;
    EXPECT_NE(out.find("is not a PDF document; not writing over it"), std::string::npos) << out;
    EXPECT_EQ(Contents(folder.file("notes.txt")), "KEEP\n");

    // An output folder gets new files only.
    fs::create_directories(folder.file("out"));
    std::ofstream(folder.file("out/a.pdf")) << "KEEP\n";
    EXPECT_EQ(Batch("--command Test_Stamp --output-dir out a.pdf", out), 1) << out;
    EXPECT_NE(out.find("a.pdf: failed: out/a.pdf already exists; not overwriting it"), std::string::npos) << out;
    EXPECT_EQ(Contents(folder.file("out/a.pdf")), "KEEP\n");
}

TEST_F(BatchOutputSafety, SavingInPlaceFollowsLinksAndKeepsHardLinks)
{
    fs::create_directories(folder.file("real"));
    testsupport::PdfBuilder().pages(2).write(folder.file("real/linked.pdf"));
    fs::create_symlink(folder.file("real/linked.pdf"), folder.file("link.pdf"));
    fs::create_hard_link(folder.file("a.pdf"), folder.file("second-name.pdf"));
    std::string out;
    EXPECT_EQ(Batch("--command Test_Stamp --save link.pdf a.pdf", out), 0) << out;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file("link.pdf"))));
    EXPECT_EQ(Stamp("real/linked.pdf"), "stamped");
    EXPECT_EQ(fs::hard_link_count(folder.file("a.pdf")), 2u);
    EXPECT_EQ(Stamp("second-name.pdf"), "stamped");
}

} // namespace
