/*
 * Passes the arguments, without the program name, to RunVelomarInfo and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/info_report.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return velomar::RunVelomarInfo(args, std::cout, std::cerr);
}
