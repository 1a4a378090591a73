#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/replace_file.h"

namespace velomar {
namespace {

// The pipe between the handler and the event loop: [0] read, [1] write.
int signalPipe[2] = {-1, -1};

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Whether each signal has come once already (indexed by the signal's number).
volatile std::sig_atomic_t caught[NSIG] = {};

extern "C" void OnEndSignal(int signal) {
    if (signal > 0 && signal < NSIG && caught[signal] != 0) {
        // The second of its kind: the program ends at once, as by the signal
        // itself, but leaves no half-written file behind.
        RemoveTemporaryFiles();
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    if (signal > 0 && signal < NSIG) caught[signal] = 1;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: with the pipe full, the loop has a signal to read anyway.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

}  // namespace

void CatchEndSignals() {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int signal : kEndSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&unblock, signal);
    }
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

TEndSignalNotifier::TEndSignalNotifier(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (signalPipe[0] < 0) return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadSignals(); });
}

TEndSignalNotifier::~TEndSignalNotifier() = default;

void TEndSignalNotifier::ReadSignals() {
    unsigned char numbers[16];
    const ssize_t got = ::read(signalPipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < got; ++i) {
        if (onSignal_) onSignal_(numbers[i]);
    }
}

}  // namespace velomar
