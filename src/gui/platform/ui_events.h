#pragma once
// Events between windows: a callback bound to its receiver, set right after the
// receiver is created, cleared before it is released, and tested before it is raised.

#include <functional>

class QWidget;

namespace velomar {

// Sender is the window that raises the event.
using TNotifyEvent = std::function<void(QWidget* sender)>;
using TVisibleChangedEvent = std::function<void(QWidget* sender, bool visible)>;

}  // namespace velomar
