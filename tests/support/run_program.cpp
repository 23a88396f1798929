#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// In the child, between fork and exec: only calls that are safe there, and
// any failure ends the child with 127, as a shell reports a command it could
// not start.
[[noreturn]] void StartChild(const std::vector<std::string>& args, const RunOptions& options,
                             const fs::path& outPath, const fs::path& errPath) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0 ||
        chdir(options.workdir.c_str()) != 0)
        _exit(127);
    for (const std::string& entry : options.env) {
        const auto equals = entry.find('=');
        const int done = equals == std::string::npos ? unsetenv(entry.c_str())
                                                     : setenv(entry.substr(0, equals).c_str(),
                                                              entry.substr(equals + 1).c_str(), 1);
        if (done != 0)
            _exit(127);
    }
    Limit(RLIMIT_FSIZE, options.fileSizeLimit);
    Limit(RLIMIT_AS, options.memoryLimit);
    // The program starts with the default action for SIGXFSZ, as from a
    // shell, so that a file-size limit tests the program's own handling.
    signal(SIGXFSZ, SIG_DFL);
    alarm(options.timeoutSeconds);  // survives exec
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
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
    const pid_t pid = fork();
    if (pid == 0)
        StartChild(args, options, outPath, errPath);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (options.stdoutPath.empty())
        run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    return run;
}
