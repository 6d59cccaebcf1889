/*
 * Starts the orvindale-batch program, or any command, as a child process with its standard output
 * sent to a file, then reaps it and reads that file. SpawnBatch and SpawnProgram return a pid that
 * WaitForBatch or WaitForBatchWithin must then reap. RunActingOnOpen also watches a file with
 * inotify and calls back the first time it is opened, so a test can act on a run partway through
 * its work.
 */
#include "SpawnedBatch.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "TestPaths.h"

extern char** environ;

namespace testsupport {

pid_t SpawnBatch(const std::vector<std::string>& arguments, const std::string& workingFolder,
                 const std::string& outputPath, const std::string& errorPath)
{
    std::vector<std::string> whole = {binDir() + "/orvindale-batch", "--plugin-dir", pluginDir()};
    whole.insert(whole.end(), arguments.begin(), arguments.end());
    return SpawnProgram(std::move(whole), workingFolder, outputPath, errorPath);
}

pid_t SpawnProgram(std::vector<std::string> command, const std::string& workingFolder, const std::string& outputPath,
                   const std::string& errorPath)
{
    // argv points into the strings of `command`, which is taken by value so that those pointers
    // stay valid until posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // With no error path, stderr shares the output file. Otherwise the path must already exist: it
    // is opened for reading and writing and does not become the controlling terminal.
    if (errorPath.empty())
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

SpawnedEnd WaitForBatch(pid_t pid, const std::string& outputPath)
{
    SpawnedEnd end;
    int status = 0;
    // The wait is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A run ended by a signal gets status -1 and that signal's number; a normal exit gets signal
    // 0.
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::ifstream in(outputPath);
    end.output.assign(std::istreambuf_iterator<char>(in), {});
    return end;
}

SignalledOnOpen RunActingOnOpen(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                const std::string& outputPath, const std::string& watched,
                                const std::function<void(pid_t)>& onOpen, int wallSeconds)
{
    SignalledOnOpen run;
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, watched.c_str(), IN_OPEN) < 0) {
        if (watch >= 0)
            close(watch);
        return run;
    }
    const pid_t pid = SpawnBatch(arguments, workingFolder, outputPath);
    if (pid < 0) {
        close(watch);
        return run;
    }
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    struct pollfd events[] = {{ended, POLLIN, 0}, {watch, POLLIN, 0}};
    // Until the run ends or the bound passes; the file's first opening
    // calls onOpen.
    while (!run.killed) {
        // After the first opening, only the process descriptor is polled, so later openings never
        // call onOpen again. The timeout restarts at each wakeup, so wallSeconds bounds each wait
        // rather than the whole run.
        const int ready = ::poll(events, run.opened ? 1 : 2, wallSeconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout or a poll error kills the run. The loop then stops, and the process is still
        // reaped below.
        if (ready <= 0) {
            run.killed = true;
            kill(pid, SIGKILL);
        } else if (events[0].revents) {
            break;
        } else {
            run.opened = true;
            onOpen(pid);
        }
    }
    close(watch);
    close(ended);
    const bool killed = run.killed;
    // The result of WaitForBatch overwrites the whole base part, including its killed flag, so
    // that flag is saved first and put back afterwards.
    static_cast<SpawnedEnd&>(run) = WaitForBatch(pid, outputPath);
    run.killed = killed;
    return run;
}

SignalledOnOpen RunSignalledOnOpen(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                   const std::string& outputPath, const std::string& watched, int signal,
                                   int wallSeconds)
{
    return RunActingOnOpen(
        arguments, workingFolder, outputPath, watched,
        [signal](pid_t pid) {
            // A signal of 0 only lets the run record that the file was opened.
            if (signal != 0)
                kill(pid, signal);
        },
        wallSeconds);
}

SpawnedEnd WaitForBatchWithin(pid_t pid, const std::string& outputPath, int seconds)
{
    // The process's descriptor becomes readable when it ends.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd waiting {ended, POLLIN, 0};
    int ready = 0;
    // If pidfd_open fails, no bound applies and WaitForBatch below waits without limit.
    while (ended >= 0 && (ready = ::poll(&waiting, 1, seconds * 1000)) < 0 && errno == EINTR) {
    }
    // A ready value of 0 means the bound passed while the process was still running: it is killed,
    // reaped, and reported as killed.
    const bool killed = ended >= 0 && ready == 0;
    if (killed)
        ::kill(pid, SIGKILL);
    if (ended >= 0)
        ::close(ended);
    SpawnedEnd end = WaitForBatch(pid, outputPath);
    end.killed = killed;
    return end;
}

} // namespace testsupport
