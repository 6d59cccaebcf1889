// Ctrl+C as the user presses it, twice in quick succession: the runner
// cancels and still ends in order, with a result line for every file.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "PdfFixtures.h"
#include "TestPaths.h"

extern char** environ;

namespace {

// The signals of a process that /proc/PID/status lists under `field`
// ("SigCgt": caught) include SIGINT.
bool SigintIn(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) != 0)
            continue;
        const unsigned long long mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
        return (mask >> (SIGINT - 1)) & 1;
    }
    return false;
}

// Reads from `descriptor` into `printed` until it holds `wanted` or the
// writer has closed its end; answers whether `wanted` came.
bool ReadUntil(int descriptor, std::string& printed, const std::string& wanted)
{
    char buffer[4096];
    while (printed.find(wanted) == std::string::npos) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        printed.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

TEST(BatchInterrupt, TwoQuickInterruptsStillEndTheRunInOrder)
{
    testsupport::ScratchFolder folder;
    std::filesystem::create_directories(folder.file("plugins"));
    std::filesystem::copy_file(std::string(ORVINDALE_BUILD_DIR) + "/testmodules/viewer_probe.so",
                               folder.file("plugins/viewer_probe.so"));
    const std::string file = folder.file("a-document-with-a-rather-long-name-for-long-result-lines.pdf");
    testsupport::PdfBuilder().pages(1).write(file);

    // Many files and a pipe that holds one page: the runner blocks writing
    // its result lines, still running, until this test reads them.
    const int kFiles = 300;
    std::vector<std::string> arguments = {testsupport::binDir() + "/orvindale-batch", "--plugin-dir",
                                          folder.file("plugins"), "--command", "Test_Stamp"};
    for (int i = 0; i < kFiles; ++i)
        arguments.push_back(file);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    fcntl(output[0], F_SETPIPE_SZ, 4096);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    // The first result line shows the runner in its run, with its handler
    // in place; it cannot end before this test reads the rest.
    pollfd ready = {output[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, -1), 1);
    ASSERT_TRUE(SigintIn(pid, "SigCgt"));
    kill(pid, SIGINT);
    // The first interrupt is taken before the second comes, as two presses
    // of a user would be: its first cancelled file shows it was.
    std::string printed;
    const bool cancelSeen = ReadUntil(output[0], printed, file + ": cancelled\n");
    kill(pid, SIGINT);
    ReadUntil(output[0], printed, std::string(1, '\0'));
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    EXPECT_TRUE(cancelSeen) << printed;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::istringstream lines(printed);
    int results = 0, cancelled = 0;
    for (std::string line; std::getline(lines, line);) {
        results += line.rfind(file + ": ", 0) == 0;
        cancelled += line == file + ": cancelled";
    }
    EXPECT_EQ(results, kFiles) << printed;
    EXPECT_GT(cancelled, 0) << printed;
}

} // namespace
