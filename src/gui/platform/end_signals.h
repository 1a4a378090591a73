#pragma once
// SIGTERM, SIGINT and SIGHUP as requests to end the program: the signal
// handler only writes the signal's number into a pipe, and the event loop
// reads it and calls the program back, where a close may safely do its work.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace velomar {

// Catches the three signals from now on; a signal that was ignored when the
// program started (nohup) stays ignored. Each handler catches its signal
// once: a second signal of the same kind ends the program at once, as that
// signal does, after removing the temporary file of a replacement under way
// (RemoveTemporaryFiles). Call once, early in main; it also unblocks the
// three signals.
void CatchEndSignals();

// Calls OnSignal in the event loop for the signals caught since
// CatchEndSignals, also for those caught before this object existed.
class TEndSignalNotifier : public QObject {
    Q_OBJECT
public:
    explicit TEndSignalNotifier(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TEndSignalNotifier() override;

private:
    void ReadSignals();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velomar
