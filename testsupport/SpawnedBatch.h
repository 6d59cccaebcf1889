// orvindale-batch started as a child process that this test watches while it
// runs (to signal it at a moment the test chooses), its standard output and
// error together in a file.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Starts orvindale-batch, with the plug-ins beside this build, on
// `arguments` in the folder `workingFolder`, writing what it prints to
// `outputPath`; with `errorPath` (a file that is there, such as a
// terminal), its standard error goes there instead. The child's process
// id, or -1 when it could not be started.
pid_t SpawnBatch(const std::vector<std::string>& arguments, const std::string& workingFolder,
                 const std::string& outputPath, const std::string& errorPath = {});

// As SpawnBatch, for any program: `command` is its path and its arguments.
pid_t SpawnProgram(std::vector<std::string> command, const std::string& workingFolder, const std::string& outputPath,
                   const std::string& errorPath = {});

// How a spawned run ended.
struct SpawnedEnd {
    int status = -1;    // its exit status; -1 when a signal ended it
    int signal = 0;     // the signal that ended it, if any
    std::string output; // what it printed
    bool killed = false; // still running at the bound it was waited for (then killed)
};

// Waits for the run `pid` (from SpawnBatch) to end, and reads what it
// printed into `outputPath`.
SpawnedEnd WaitForBatch(pid_t pid, const std::string& outputPath);

struct SignalledOnOpen : SpawnedEnd {
    bool opened = false; // the run was seen opening the file watched
};

// Runs `arguments` in `workingFolder` (what it prints into `outputPath`),
// watching `watched`, which exists: the first time the run opens it (to
// see who holds a lock there, as a run about to wait for another run's lock
// does), `onOpen` is called with the run's process id while the run goes
// on. A run still going after
// `wallSeconds` is killed.
SignalledOnOpen RunActingOnOpen(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                const std::string& outputPath, const std::string& watched,
                                const std::function<void(pid_t)>& onOpen, int wallSeconds);

// As RunActingOnOpen, sending `signal` to the run at the first opening
// (none for 0).
SignalledOnOpen RunSignalledOnOpen(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                   const std::string& outputPath, const std::string& watched, int signal,
                                   int wallSeconds);

// As WaitForBatch, for at most `seconds`: a run still going then is killed
// (SIGKILL), and `killed` says so.
SpawnedEnd WaitForBatchWithin(pid_t pid, const std::string& outputPath, int seconds);

} // namespace testsupport
