#pragma once

#include <QApplication>

namespace velomar {

// The hourglass over every window of the program while a log loads; taken away
// while the program waits for the user (a message box, the modal report).
class TWaitCursor {
public:
    TWaitCursor() { Resume(); }
    ~TWaitCursor() { Suspend(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

    void Suspend() {
        if (!shown_) return;
        QApplication::restoreOverrideCursor();
        shown_ = false;
    }
    void Resume() {
        if (shown_) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }

private:
    bool shown_ = false;
};

}  // namespace velomar
