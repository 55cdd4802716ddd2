#include "sim/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace tesk::sim {

namespace {

pid_t startChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 90;
        try {
            code = body();
        } catch (...) {
            code = 91;
        }
        _exit(code);
    }
    return pid;
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int runInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    return exitCodeOf(startChild(body));
}

std::vector<int> runInChildren(long first, long count, const std::function<int(long)>& body)
{
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (long i = 0; i < count; ++i)
        children.push_back(startChild([&body, n = first + i] { return body(n); }));
    std::vector<int> codes;
    for (pid_t pid : children)
        codes.push_back(exitCodeOf(pid));
    return codes;
}

} // namespace tesk::sim
