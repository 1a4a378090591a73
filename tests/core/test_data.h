#pragma once
// Real receivers' logs and pictures under tests/data (tests/data/README.md names
// their origins and licences). A test that needs one checks for it first, so a
// missing file ends that test with a clear failure instead of a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velomar::test {

// Full path of a file under tests/data, e.g. DataFile("nmea/bu353s4.log").
inline std::string DataFile(const std::string& relative) {
    return std::string(VELOMAR_TEST_DATA_DIR) + "/" + relative;
}

inline ::testing::AssertionResult DataFileExists(const std::string& path) {
    if (std::filesystem::is_regular_file(path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "test data file missing: " << path
                                         << " (tests/data/README.md lists the files this checkout should hold)";
}

}  // namespace velomar::test

// Ends the current test (or its SetUp) with a failure when the data file is missing.
#define ASSERT_DATA_FILE(path) ASSERT_TRUE(::velomar::test::DataFileExists(path))
