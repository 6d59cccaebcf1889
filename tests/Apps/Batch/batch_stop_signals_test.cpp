// SIGTERM and SIGHUP (a timeout, kill, a service manager or job scheduler,
// a terminal closed) end a run as Ctrl+C does: cancelled, exit status 3,
// and nothing half made left behind, neither a merge's hidden temporary
// nor a mail merge's first outputs.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

#include "AppDataScope.h"
#include "SpawnedBatch.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

using Stopped = testsupport::SpawnedEnd;

// Runs orvindale-batch with `arguments` in `folder`; once an entry appears
// in `watched` (created or renamed into it), sends `signal`, then waits for
// the run to end. False when the run ended before anything appeared.
bool RunAndStopOnFirstEntry(const testsupport::ScratchFolder& folder, const fs::path& watched,
                            std::vector<std::string> arguments, int signal, Stopped& stopped)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, watched.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return false;
    const std::string outputPath = folder.file("output.txt");
    const pid_t pid = testsupport::SpawnBatch(arguments, folder.path(), outputPath);
    if (pid < 0) {
        close(watch);
        return false;
    }
    // Blocks until the first entry appears; the run cannot end before it,
    // nor leave anything if it ends without one.
    alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
    const bool appeared = read(watch, events, sizeof events) > 0;
    close(watch);
    kill(pid, signal);
    stopped = testsupport::WaitForBatch(pid, outputPath);
    return appeared;
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Signal {
    int number;
    const char* name;
};
const Signal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

TEST(BatchStopSignals, AMergeStoppedLeavesNeitherItsOutputNorItsTemporary)
{
    for (const Signal& signal : kSignals) {
        SCOPED_TRACE(signal.name);
        const testsupport::AppDataScope appData;
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        // Enough pages (60,000) that the merge is still writing, for a good
        // while, when told to stop.
        fs::copy_file(testsupport::sourceDir() + "/samples/numbered.pdf", folder.file("in.pdf"));
        std::vector<std::string> arguments = {"--merge", "out/m.pdf"};
        arguments.insert(arguments.end(), 200, "in.pdf");
        Stopped stopped;
        ASSERT_TRUE(RunAndStopOnFirstEntry(folder, folder.path() / "out", arguments, signal.number, stopped))
            << stopped.output;
        EXPECT_EQ(stopped.signal, 0) << stopped.output;
        EXPECT_EQ(stopped.status, 3) << stopped.output;
        EXPECT_NE(stopped.output.find("out/m.pdf: cancelled"), std::string::npos) << stopped.output;
        EXPECT_EQ(Entries(folder.path() / "out"), std::vector<std::string>{}) << stopped.output;
    }
}

TEST(BatchStopSignals, AMailMergeStoppedRemovesTheOutputsItMade)
{
    for (const Signal& signal : kSignals) {
        SCOPED_TRACE(signal.name);
        const testsupport::AppDataScope appData;
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream records(folder.file("records.csv"));
        records << "Name,City\n";
        for (int record = 1; record <= 2000; ++record)
            records << "Member " << record << ",Graz\n";
        records.close();
        Stopped stopped;
        ASSERT_TRUE(RunAndStopOnFirstEntry(
            folder, folder.path() / "out",
            {"--exec", "Tolvek::DataleafMenuItemIName", "--set", "mDSourcePath:string=records.csv", "--set",
             "mDQualifier:int=1", "--set", "mDOutputPath:string=out", "--set", "mDSaveSeparate:bool=true", "--set",
             "mDCustomFilename:string=M", testsupport::sourceDir() + "/samples/membership-form.pdf"},
            signal.number, stopped))
            << stopped.output;
        EXPECT_EQ(stopped.signal, 0) << stopped.output;
        EXPECT_EQ(stopped.status, 3) << stopped.output;
        EXPECT_NE(stopped.output.find("membership-form.pdf: cancelled"), std::string::npos) << stopped.output;
        EXPECT_EQ(Entries(folder.path() / "out"), std::vector<std::string>{}) << stopped.output;
    }
}

} // namespace
