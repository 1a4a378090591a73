#pragma once
// Other programs the tests ask for a second opinion: xmllint, gpsbabel,
// gdalinfo (tools/setup.sh installs them). A missing program fails the test
// with a clear message instead of passing it unchecked.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velomar::test {

// Single quotes for the shell.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

struct TToolRun {
    int ExitCode = -1;
    std::string Output;  // standard output and standard error together
};

inline TToolRun RunTool(const std::string& commandLine) {
    TToolRun run;
    std::FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) run.Output.append(block, got);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline ::testing::AssertionResult ToolInstalled(const std::string& tool, const std::string& package) {
    if (RunTool("command -v " + tool).ExitCode == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << tool << " is missing: tools/setup.sh installs the Debian package "
                                         << package;
}

}  // namespace velomar::test

#define ASSERT_TOOL(tool, package) ASSERT_TRUE(::velomar::test::ToolInstalled(tool, package))
