#include "sim/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tesk::sim {

namespace {

struct Child {
    pid_t pid = -1;
    int pipe = -1;
};

struct Report {
    int code;
    bool leaked;
};

bool leakCheckFindsLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

Child startChild(const std::function<int()>& body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        Report report { ChildOutcome::kRaised, false };
        try {
            report.code = body();
        } catch (...) {
        }
        report.leaked = leakCheckFindsLeaks();
        // A short write to a pipe is whole; the parent reads no report if it is not.
        [[maybe_unused]] const ssize_t written = write(ends[1], &report, sizeof report);
        // The leak check has run: the exit skips the parent's handlers and buffers, which
        // belong to the test runner.
        _exit(0);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return {};
    }
    return { pid, ends[0] };
}

ChildOutcome outcomeOf(const Child& child)
{
    ChildOutcome outcome;
    if (child.pid < 0)
        return outcome;
    Report report {};
    ssize_t got = 0;
    do
        got = read(child.pipe, &report, sizeof report);
    while (got < 0 && errno == EINTR);
    close(child.pipe);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (got == static_cast<ssize_t>(sizeof report)) {
        outcome.code = report.code;
        outcome.leaked = report.leaked;
    }
    return outcome;
}

} // namespace

ChildOutcome runInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    return outcomeOf(startChild(body));
}

std::vector<ChildOutcome> runInChildren(long first, long count, const std::function<int(long)>& body)
{
    std::fflush(nullptr);
    std::vector<Child> children;
    for (long i = 0; i < count; ++i)
        children.push_back(startChild([&body, n = first + i] { return body(n); }));
    std::vector<ChildOutcome> outcomes;
    for (const Child& child : children)
        outcomes.push_back(outcomeOf(child));
    return outcomes;
}

bool childrenCheckLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

} // namespace tesk::sim
