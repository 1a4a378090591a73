#pragma once
// A FIFO for tests of code that must never wait on one. Should the code under
// test open it and wait for a writer regardless, a writer comes after the
// patience given, opens the FIFO and closes it again (and so on until the
// end), so that the reader goes on and sees an empty file: the test fails
// instead of hanging.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace velomar::test {

class TFifoGuard {
public:
    explicit TFifoGuard(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)) {
        ::unlink(path_.c_str());
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        writer_ = std::thread([this, patience] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline) continue;
                // Succeeds only while a reader has the FIFO open (or waits in open()).
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    readerWaited_.store(true);
                    ::close(fd);
                }
            }
        });
    }
    ~TFifoGuard() {
        stop_.store(true);
        writer_.join();
        ::unlink(path_.c_str());
    }
    TFifoGuard(const TFifoGuard&) = delete;
    TFifoGuard& operator=(const TFifoGuard&) = delete;

    bool Made() const { return made_; }
    const std::string& Path() const { return path_; }
    // Whether a reader kept it open so long that the writer had to come.
    bool ReaderWaited() const { return readerWaited_.load(); }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerWaited_{false};
    std::thread writer_;
};

}  // namespace velomar::test
