// Work done in another process, as another window or run of the program
// would do it: nothing this process holds in memory learns of it.
#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs `work` in a child process; whether it ran and answered true.
inline bool inAnotherProcess(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport
