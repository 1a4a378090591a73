#pragma once
// Runs a program of the build the way a user would, within limits of time and
// memory: a program that waits for good or reads without end fails its test
// fast instead of hanging the suite or filling the machine's memory.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velomar::test {

struct TRunLimits {
    std::chrono::milliseconds Timeout{15000};  // then the program is killed
    std::size_t AddressSpace = std::size_t{2} << 30;  // RLIMIT_AS, bytes
    // A signal sent after a while (0: none), to end a program that waits for its user.
    int Signal = 0;
    std::chrono::milliseconds SignalAfter{2000};
    std::vector<std::string> Environment;  // "NAME=value", besides the test's own
    std::string Folder;                    // to start in; empty: the test's
};

struct TProgramRun {
    bool Ended = false;  // within the time limit
    int ExitCode = -1;   // -1 when ended by a signal
    int Signal = 0;      // the signal that ended it
    std::string Out, Err;
    long MaxRssKiB = 0;  // the most memory it held
};

inline std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline TProgramRun RunBounded(const std::string& program, const std::vector<std::string>& args,
                              const TRunLimits& limits = {}) {
    TProgramRun run;
    char outName[] = "/tmp/velomar-run-out-XXXXXX";
    char errName[] = "/tmp/velomar-run-err-XXXXXX";
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), limits.Environment.begin(), limits.Environment.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit memory{limits.AddressSpace, limits.AddressSpace};
        ::setrlimit(RLIMIT_AS, &memory);
        if (!limits.Folder.empty() && ::chdir(limits.Folder.c_str()) != 0) ::_exit(126);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    const auto start = std::chrono::steady_clock::now();
    bool signalled = false;
    int status = 0;
    rusage usage{};
    while (pid > 0) {
        const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) {
            run.Ended = true;
            break;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (limits.Signal != 0 && !signalled && waited >= limits.SignalAfter) {
            ::kill(pid, limits.Signal);
            signalled = true;
        }
        if (waited >= limits.Timeout) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (run.Ended) {
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    run.MaxRssKiB = usage.ru_maxrss;
    run.Out = ReadWholeFile(outName);
    run.Err = ReadWholeFile(errName);
    std::remove(outName);
    std::remove(errName);
    return run;
}

}  // namespace velomar::test
