// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "test_files.h"

namespace fs = std::filesystem;

namespace {

void Limit(int resource, rlim_t bytes) {
    if (bytes == RLIM_INFINITY)
        return;
    rlimit limit{};
    getrlimit(resource, &limit);
    limit.rlim_cur = bytes;
    if (setrlimit(resource, &limit) != 0)
        _exit(127);
}

// The program's file: `name` itself when it names a path, otherwise the first
// match on the PATH of `environment`, as a shell finds a command.
std::string ProgramPath(const std::string& name, const std::vector<std::string>& environment) {
    if (name.find('/') != std::string::npos)
        return name;
    std::string folders = "/usr/bin:/bin";
    for (const std::string& entry : environment)
        if (entry.starts_with("PATH="))
            folders = entry.substr(5);
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate =
            fs::path(end > start ? folders.substr(start, end - start) : ".") / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return name;
}

// The environment the program starts with: this process's, changed as
// `changes` say ("NAME=value" sets, a bare "NAME" removes).
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&name](const std::string& entry) {
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

// Pointers to `strings` for exec, ending in a null pointer.
std::vector<char*> ExecList(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& entry : strings)
        list.push_back(entry.data());
    list.push_back(nullptr);
    return list;
}

// In the child, between fork and exec: only async-signal-safe calls, since
// another thread of the test (Qt's, the sanitizer's) may have held the
// allocator's lock at the fork; everything the child needs is made before.
// Any failure ends the child with 127, as a shell reports a command it could
// not start.
[[noreturn]] void StartChild(char* const* argv, char* const* envp, const RunOptions& options,
                             const char* outPath, const char* errPath) {
    const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0 ||
        chdir(options.workdir.c_str()) != 0)
        _exit(127);
    Limit(RLIMIT_FSIZE, options.fileSizeLimit);
    Limit(RLIMIT_AS, options.memoryLimit);
    // The program starts with the default action for SIGXFSZ, as from a
    // shell, so that a file-size limit tests the program's own handling.
    signal(SIGXFSZ, SIG_DFL);
    alarm(options.timeoutSeconds);  // survives exec
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

CliRun RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
    CliRun run;
    if (args.empty())
        return run;
    // The child's output is captured in a folder of its own.
    const TempFolder capture;
    const fs::path outPath = options.stdoutPath.empty() ? capture / "out" : options.stdoutPath;
    const fs::path errPath = capture / "err";
    std::vector<std::string> environment = ChildEnvironment(options.env);
    std::vector<std::string> arguments = args;
    arguments[0] = ProgramPath(arguments[0], environment);
    const std::vector<char*> argv = ExecList(arguments);
    const std::vector<char*> envp = ExecList(environment);
    const pid_t pid = fork();
    if (pid == 0)
        StartChild(argv.data(), envp.data(), options, outPath.c_str(), errPath.c_str());
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (options.stdoutPath.empty())
        run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    return run;
}
