#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define NURK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NURK_ADDRESS_SANITIZER 1
#endif
#endif

// What a child process said and how it ended.
struct ChildOutcome {
    bool exited = false; // rather than killed by a signal (an uncaught bad_alloc aborts)
    int code = -1;
    std::string output;
};

// Runs `body` in a child process whose address space may grow by at most `bytes` beyond what
// it holds when it starts, so that an allocation that outgrows the machine fails at once;
// `body`'s text comes back through `outputPath`. The sanitizers reserve far more address space
// than any limit leaves, so under them the child runs without one.
inline ChildOutcome RunUnderMemoryLimit(std::uint64_t bytes, const std::string& outputPath,
                                        const std::function<std::string()>& body) {
    const pid_t child = fork();
    if (child == 0) {
#ifndef NURK_ADDRESS_SANITIZER
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        const rlimit limit{pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + bytes,
                           RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(4);
#else
        (void)bytes;
#endif
        const std::string said = body();
        std::ofstream(outputPath, std::ios::binary) << said;
        _exit(0);
    }
    ChildOutcome outcome;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::ifstream in(outputPath, std::ios::binary);
    outcome.output.assign(std::istreambuf_iterator<char>(in), {});
    return outcome;
}

// A flat file of `dimensions` numeric dimensions with their ranges left open and `items` rows
// of 0s and 1s.
inline std::string WideFlatFile(int dimensions, int items) {
    std::string text = std::to_string(dimensions) + " " + std::to_string(items) + "\n";
    for (int i = 0; i < dimensions; ++i)
        text += "d" + std::to_string(i) + "\n";
    for (int i = 0; i < dimensions; ++i)
        text += "*\n";
    for (int item = 0; item < items; ++item) {
        for (int i = 0; i < dimensions; ++i) {
            text += (i + item) % 3 == 0 ? '1' : '0';
            text += i + 1 < dimensions ? ' ' : '\n';
        }
    }
    return text;
}
