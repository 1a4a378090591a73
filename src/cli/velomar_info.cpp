#include <iostream>
#include <string>
#include <vector>

#include "info_report.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The loaded log is kept to the end of the program: the system takes all
    // its memory back at once, in a fraction of the time that giving back its
    // blocks one by one takes (each of them, on a machine of many threads, a
    // word to every processor that ran one).
    static auto* const run = new velomar::TInfoRun;
    return velomar::RunVelomarInfo(args, std::cout, std::cerr, *run);
}
