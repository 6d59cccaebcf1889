// What the batch runner reads and writes besides documents: it refuses to
// read a pipe (which would block for ever), writes over an existing file
// only where the user named it and says so, never over anything else, and
// follows links and keeps hard links when saving in place; a file the user
// may not write is never replaced, though its folder would let it be; a
// file-size limit fails the save with its reason instead of killing the run
// half way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Runs the runner as Batch does, in a child whose files may grow to
    // `bytes` only, with SIGXFSZ at the action a shell leaves it (the end of
    // the process). Answers the exit status, or 128 and the signal that
    // ended it.
    int BatchUnderFileSizeLimit(rlim_t bytes, const std::string& arguments, std::string& out)
    {
        const std::string line = "cd '" + folder.path().string() + "' && exec " + testsupport::binDir() +
                                 "/orvindale-batch --plugin-dir plugins " + arguments + " 2>&1";
        int ends[2];
        if (::pipe(ends) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            std::signal(SIGXFSZ, SIG_DFL);
            const struct rlimit limit {bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        out.clear();
        char buffer[4096];
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(got));
        ::close(ends[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

// Renaming over a file needs only its folder's permission: saving in place
// or at a named output must still leave a file the user may not write as
// it was. Its mode decides, for the superuser too.
TEST_F(BatchOutputSafety, AFileTheUserMayNotWriteIsNeverReplaced)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
    };
    const Case cases[] = {
        {"read-only.pdf", 0444, false},
        {"others.pdf", 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PdfBuilder().pages(1).write(folder.file(c.name));
        if (c.otherOwner && ::chown(folder.file(c.name).c_str(), 65534, 65534) != 0)
            continue; // only the superuser can give a file away
        ASSERT_EQ(::chmod(folder.file(c.name).c_str(), c.mode), 0);
        fs::create_symlink(c.name, folder.file(std::string("link-to-") + c.name));
        const std::string before = Contents(folder.file(c.name));
        for (const std::string line : {std::string("--save ") + c.name, std::string("--save-as ") + c.name + " a.pdf",
                                       std::string("--save-as link-to-") + c.name + " a.pdf"}) {
            std::string out;
            EXPECT_EQ(Batch("--command Test_Stamp " + line, out), 1) << line << "\n" << out;
            EXPECT_NE(out.find("cannot save: "), std::string::npos) << line << "\n" << out;
            EXPECT_NE(out.find("is read-only for you; not writing over it"), std::string::npos) << line << "\n" << out;
            EXPECT_EQ(Contents(folder.file(c.name)), before) << line;
        }
        struct stat status {};
        ASSERT_EQ(::stat(folder.file(c.name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    // Made writable again, the same file is saved over.
    ASSERT_EQ(::chmod(folder.file("read-only.pdf").c_str(), 0644), 0);
    std::string out;
    EXPECT_EQ(Batch("--command Test_Stamp --save read-only.pdf", out), 0) << out;
    EXPECT_EQ(Stamp("read-only.pdf"), "stamped");
}

// The first write past a file-size limit would end the process with
// SIGXFSZ and leave its hidden partial file behind: the runner ignores the
// signal, so the write fails, the run fails with the reason and nothing is
// left but the files that were there.
TEST_F(BatchOutputSafety, AFileSizeLimitFailsTheSaveAndLeavesNothing)
{
    testsupport::PdfBuilder().pages(60).write(folder.file("long.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("earlier.pdf"));
    fs::create_directories(folder.file("out"));
    const std::string earlier = Contents(folder.file("earlier.pdf"));
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        before.push_back(entry.path().filename().string());
    std::sort(before.begin(), before.end());
    ASSERT_GT(fs::file_size(folder.file("long.pdf")), 16384u);

    for (const char* line : {"--save-as new.pdf long.pdf", "--save-as earlier.pdf long.pdf", "--output-dir out long.pdf"}) {
        SCOPED_TRACE(line);
        std::string out;
        const int status = BatchUnderFileSizeLimit(8192, std::string("--command Test_Stamp ") + line, out);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find("long.pdf: failed: cannot save"), std::string::npos) << out;
        EXPECT_NE(out.find("File too large"), std::string::npos) << out;
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            after.push_back(entry.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(fs::is_empty(folder.file("out")));
        EXPECT_EQ(Contents(folder.file("earlier.pdf")), earlier);
    }
}
