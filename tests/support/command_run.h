#pragma once
// Runs a shell command line and keeps what it printed on standard output and how it ended,
// for tests that run a tool as a teacher or a script would.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testron::test_support {

struct CommandRun {
    int status = -1;  // the exit status; -1 when the command could not run or was killed
    std::string out;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testron::test_support
