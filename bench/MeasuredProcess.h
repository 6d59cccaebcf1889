// Running a program in a process of its own and measuring it: wall time and
// peak resident memory, best of a few runs. Shared by the benchmarks that
// compare the system with a peer tool.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace bench {

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs the program with its standard output to `outputPath` (its errors to
// /dev/null when `quiet`); a failing program ends the benchmark.
inline Measure runMeasured(const std::vector<std::string>& arguments, const std::string& outputPath, bool quiet = false)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(outputPath.c_str(), "w", stdout);
        if (quiet)
            std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << arguments[0] << " failed\n";
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// The best time and the largest peak memory of `runs` runs.
inline Measure bestOf(int runs, const std::vector<std::string>& arguments, const std::string& outputPath,
                      bool quiet = false)
{
    Measure result = runMeasured(arguments, outputPath, quiet);
    for (int i = 1; i < runs; ++i) {
        const Measure again = runMeasured(arguments, outputPath, quiet);
        result.seconds = std::min(result.seconds, again.seconds);
        result.peakKilobytes = std::max(result.peakKilobytes, again.peakKilobytes);
    }
    return result;
}

} // namespace bench
