#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "info_report.h"
#include "platform/replace_file.h"

namespace {

extern "C" void OnEndSignal(int signal) {
    // An export under way leaves no temporary file; then the signal ends the
    // program as it would have (the handler is reset on entry).
    velomar::RemoveTemporaryFiles();
    ::raise(signal);
}

// SIGINT, SIGTERM and SIGHUP end the program as they always do, less the
// temporary file of an export; one ignored from the start (nohup) stays ignored.
void CatchEndSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    CatchEndSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The loaded log is kept to the end of the program: the system takes all
    // its memory back at once, in a fraction of the time that giving back its
    // blocks one by one takes (each of them, on a machine of many threads, a
    // word to every processor that ran one).
    static auto* const run = new velomar::TInfoRun;
    return velomar::RunVelomarInfo(args, std::cout, std::cerr, *run);
}
