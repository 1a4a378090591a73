// The end signals: the first of each kind waits for the event loop, a second
// ends the program at once, but without the temporary file of a replacement
// under way. Tried in a child process, which the second signal ends.
#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/replace_file.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

TEST(EndSignals, ASecondSignalEndsAtOnceAndLeavesNoTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path dir = fs::temp_directory_path() / ("velomar-end-signals-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = (dir / "aus.csv").string();
        std::ofstream(target) << "alt\n";
        const pid_t child = ::fork();
        if (child == 0) {
            CatchEndSignals();
            ReplaceFile(target, [signal](int fd) {
                WriteAllBytes(fd, "halb", 4);
                // The first is noted for the event loop, the second ends the program.
                ::raise(signal);
                ::raise(signal);
                return true;
            });
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "alt\n");
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
        EXPECT_EQ(entries, 1);
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace velomar
