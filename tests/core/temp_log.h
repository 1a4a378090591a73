#pragma once
// A log file of given bytes in the system's temp folder, removed at the end.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velomar::test {

class TTempLog {
public:
    explicit TTempLog(const std::string& bytes)
        : path_((std::filesystem::temp_directory_path() /
                 ("velomar-log-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()) +
                  ".log"))
                    .string()) {
        std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TTempLog() { std::remove(path_.c_str()); }
    TTempLog(const TTempLog&) = delete;
    TTempLog& operator=(const TTempLog&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace velomar::test
