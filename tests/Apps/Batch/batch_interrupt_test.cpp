// Ctrl+C as the user presses it, twice in quick succession: the runner
// cancels and still ends in order, with a result line for every file.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PdfFixtures.h"
#include "TestPaths.h"

extern char** environ;

namespace {

// The signals of a process that /proc/PID/status lists under `field`
// ("SigCgt": caught, "ShdPnd"/"SigPnd": pending) include SIGINT.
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

int BytesWaiting(int descriptor)
{
    int count = 0;
    ioctl(descriptor, FIONREAD, &count);
    return count;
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
    const int pipeSize = fcntl(output[0], F_GETPIPE_SZ);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    // Wait until the pipe is nearly full (a result line is written whole,
    // so the last bytes may stay free): the runner is in its run and
    // cannot end before this test reads.
    while (BytesWaiting(output[0]) < pipeSize - 512)
        usleep(1000);
    ASSERT_TRUE(SigintIn(pid, "SigCgt"));
    kill(pid, SIGINT);
    // The first interrupt is taken before the second comes, as two presses
    // of a user would be.
    while (SigintIn(pid, "ShdPnd") || SigintIn(pid, "SigPnd"))
        usleep(1000);
    kill(pid, SIGINT);

    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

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
