// The program velomar-info itself: ended by SIGINT, SIGTERM or SIGHUP in the
// middle of an export, it leaves no temporary file, and ends as the signal
// ends a program. The export is caught in the act: stopped as soon as its
// temporary file appears, signalled, and let go on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace velomar {
namespace {

namespace fs = std::filesystem;

// A log of Count GGA sentences, one a second, checksums right.
std::string GgaLog(int count) {
    std::string log;
    log.reserve(static_cast<std::size_t>(count) * 72);
    char body[96];
    char line[112];
    for (int i = 0; i < count; ++i) {
        std::snprintf(body, sizeof body, "GPGGA,%02d%02d%02d.00,4807.%03d,N,01131.%03d,E,1,08,0.9,545.4,M,46.9,M,,",
                      (i / 3600) % 24, (i / 60) % 60, i % 60, i % 1000, i % 777);
        unsigned char sum = 0;
        for (const char* c = body; *c != '\0'; ++c) sum ^= static_cast<unsigned char>(*c);
        std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
        log += line;
    }
    return log;
}

// Starts velomar-info with Arguments as a shell would in the foreground: the
// end signals at their defaults, the address space bounded.
pid_t StartInfo(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{VELOMAR_INFO_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit memory{std::size_t{4} << 30, std::size_t{4} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits at most 30 s for a file to be made in the folder Notify watches.
bool WaitForCreation(int notify) {
    pollfd ready{notify, POLLIN, 0};
    if (::poll(&ready, 1, 30000) <= 0) return false;
    alignas(inotify_event) char events[4096];
    return ::read(notify, events, sizeof events) > 0;
}

// Waits at most 30 s for Pid to end; -1 when it had to be killed.
int WaitForEnd(pid_t pid) {
    int status = 0;
    for (int waited = 0; waited < 3000; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// Kills and reaps a child that a failed check left behind (stopped, maybe).
struct TChildGuard {
    pid_t Pid = 0;
    ~TChildGuard() {
        if (Pid <= 0) return;
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
    }
};

TEST(VelomarInfoProgram, AnExportEndedBySignalLeavesNoTemporaryFile) {
    const fs::path dir = fs::temp_directory_path() / ("velomar-info-signal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "lang.nmea").string();
    // 600000 positions: some tenths of a second of export, ample time to catch it.
    std::ofstream(log, std::ios::binary) << GgaLog(600000);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path out = dir / ("out" + std::to_string(signal));
        fs::create_directories(out);
        const int notify = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(notify, 0);
        ASSERT_GE(::inotify_add_watch(notify, out.c_str(), IN_CREATE), 0);
        TChildGuard child{StartInfo({"--csv", (out / "lang.csv").string(), log})};
        ASSERT_GT(child.Pid, 0);
        const bool created = WaitForCreation(notify);
        ::kill(child.Pid, SIGSTOP);
        ::close(notify);
        int status = 0;
        ASSERT_EQ(::waitpid(child.Pid, &status, WUNTRACED), child.Pid);
        EXPECT_TRUE(created);
        if (WIFSTOPPED(status)) {
            // Stopped in the middle of the export: its temporary file is there.
            const std::vector<std::string> during = Names(out);
            ASSERT_EQ(during.size(), 1u);
            EXPECT_NE(during[0].find("lang.csv.tmp"), std::string::npos) << during[0];
            ::kill(child.Pid, signal);
            ::kill(child.Pid, SIGCONT);
            status = WaitForEnd(child.Pid);
        }
        child.Pid = 0;
        ASSERT_NE(status, -1) << "velomar-info did not end within 30 s";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_TRUE(Names(out).empty());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velomar
