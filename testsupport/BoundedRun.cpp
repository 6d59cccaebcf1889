#include "BoundedRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Fontconfig that finds the system's font caches out of reach (their
// mapping refused under a tight address space) scans the folders again,
// and a scan starved of memory finds few fonts in them; written into the
// system's cache folder, that short list would stand for those folders in
// every later program. A bounded run writes any cache it makes into a
// folder of its own and reads the system's as they are.
std::string fontconfigWithCachesIn(const ScratchFolder& folder)
{
    const std::string config = folder.file(".bounded-run-fonts.conf");
    std::ofstream file(config);
    file << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" << folder.file(".bounded-run-fontcache")
         << "</cachedir>\n  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n";
    return config;
}

} // namespace

BoundedRun runBatchBounded(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                           const RunBounds& bounds, const std::vector<std::string>& environment)
{
    const std::string program = binDir() + "/orvindale-batch";
    std::vector<std::string> words = {program, "--plugin-dir", pluginDir()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    variables.insert(variables.end(), environment.begin(), environment.end());
    if (!std::getenv("FONTCONFIG_FILE"))
        variables.push_back("FONTCONFIG_FILE=" + fontconfigWithCachesIn(folder));
    // Everything the child needs is made before it exists.
    std::vector<char*> argv = pointersTo(words);
    std::vector<char*> envp = pointersTo(variables);
    const std::string outputPath = folder.file(".bounded-run-output");
    const std::string workingFolder = folder.path().string();
    // A program built with the address sanitizer reserves terabytes of
    // address space for its shadow memory at start: only the time bounds
    // hold it, and its resident set is measured.
    const rlim_t addressSpace = kAddressSanitized ? RLIM_INFINITY : bounds.addressSpace;
    const struct rlimit memory {addressSpace, addressSpace};
    const struct rlimit cpu {bounds.cpuSeconds, bounds.cpuSeconds + 5};

    BoundedRun run;
    const int outputFd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outputFd < 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(workingFolder.c_str()) != 0 || ::dup2(outputFd, 1) < 0 || ::dup2(outputFd, 2) < 0
            || ::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_CPU, &cpu) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outputFd);
    if (child < 0)
        return run;
    // Waiting on the process's descriptor ends as soon as it does.
    const int processFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (processFd >= 0) {
        struct pollfd ended {processFd, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&ended, 1, bounds.wallSeconds * 1000);
        while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            run.killed = true;
            ::kill(child, SIGKILL);
        }
        ::close(processFd);
    }
    int status = 0;
    struct rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakKilobytes = usage.ru_maxrss;
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    else
        run.status = WEXITSTATUS(status);
    std::ifstream in(outputPath);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    ::unlink(outputPath.c_str());
    return run;
}

void expectRunEndedWithItsLine(const BoundedRun& run, const std::string& document, const RunBounds& bounds)
{
    ASSERT_FALSE(run.killed) << "still running after " << bounds.wallSeconds << " s";
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (" << strsignal(run.signal) << ")\n"
                             << run.output;
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
    const bool done = run.output.find(document + ": done\n") != std::string::npos;
    const size_t failed = run.output.find(document + ": failed: ");
    EXPECT_TRUE(done || failed != std::string::npos) << run.output;
    if (failed == std::string::npos)
        return;
    const std::string line = run.output.substr(failed, run.output.find('\n', failed) - failed);
    EXPECT_GT(line.size(), document.size() + 20) << "a failure says what went wrong: " << line;
    for (const char* vague : {"the command failed", "Unknown Error", "memory", "did not run"})
        EXPECT_EQ(line.find(vague), std::string::npos) << line;
}

} // namespace testsupport
