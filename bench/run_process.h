// Runs a program to its end, as a user would from the shell, for benchmarks that time whole processes.
#pragma once

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct TProcessResult {
    int ExitCode = -1;  // -1 when it could not start or did not exit normally
    std::string Output; // standard output, last line break removed
};

// Arguments[0] is the program's absolute path: nothing is looked up on PATH.
inline TProcessResult RunProcess(const std::vector<std::string>& Arguments) {
    TProcessResult Result;
    int Pipe[2];
    if (pipe(Pipe) != 0) return Result;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    std::vector<char*> Argv;
    for (const std::string& Argument : Arguments) Argv.push_back(const_cast<char*>(Argument.c_str()));
    Argv.push_back(nullptr);
    pid_t Child;
    int Error = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Error == 0) {
        char Buffer[4096];
        for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof Buffer)) != 0;) {
            if (Read > 0)
                Result.Output.append(Buffer, std::size_t(Read));
            else if (errno != EINTR)
                break;
        }
    }
    close(Pipe[0]);
    if (Error != 0) return Result;
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR) return Result;
    if (WIFEXITED(Status)) Result.ExitCode = WEXITSTATUS(Status);
    if (!Result.Output.empty() && Result.Output.back() == '\n') Result.Output.pop_back();
    return Result;
}

} // namespace bench
