#pragma once
// Outer bounds of top-level windows as the settings keep them.
//
// The place is where the window's frame begins on the screen (Qt's pos()).
// The size is the client size plus a fixed frame of kFrameWidth × kFrameHeight
// (borders and caption of the desktop the windows were first laid out for).
// Window managers draw frames of their own and report them late or not at
// all; a fixed frame makes the stored sizes independent of the desktop, so a
// window comes back exactly as large as it was.

#include <QList>
#include <QRect>

#include "settings/window_place.h"

class QWidget;

namespace velomar {

inline constexpr int kFrameWidth = 8;    // 4 on the left, 4 on the right
inline constexpr int kFrameHeight = 34;  // caption 30, bottom border 4
inline constexpr int kCaptionHeight = 30;

// Left, top, outer width and outer height.
QRect OuterBounds(const QWidget& window);
// Places the window's frame at Bounds' top left and gives it the client size
// that belongs to Bounds' outer size (at least 0).
void SetOuterBounds(QWidget& window, const QRect& bounds);
void SetOuterPos(QWidget& window, int left, int top);

// Outer bounds for a window stored at Bounds, on a desktop whose screens have
// the given areas: Bounds unchanged when any part of the window's caption lies
// on a screen; otherwise moved, by the least amount, so that the caption lies
// on the nearest screen (its left end on the screen when the window is wider).
// The size never changes.
QRect KeepCaptionOnScreen(const QRect& bounds, const QList<QRect>& screens);
// The same with the available areas of the screens the desktop has now.
QRect KeepCaptionOnScreen(const QRect& bounds);

// Bounds made to fit Area: no wider or higher than Area, then moved by the
// least amount to lie inside it. An empty Area leaves Bounds as they are.
QRect FitInto(const QRect& bounds, const QRect& area);
// The available area of the screen under the centre of Bounds, or of the
// primary screen when no screen is there.
QRect ScreenAreaOf(const QRect& bounds);
// Makes a window that has no stored place yet fit its screen (a design size
// larger than a small or highly scaled screen): smaller where it can be, moved
// onto the screen. Places and sizes are device-independent pixels, as Qt gives
// them, so the same values fit the same at every scale factor.
void FitOnScreen(QWidget& window);

// The window's outer bounds as the settings keep them.
TWindowPlace OuterPlace(const QWidget& window);
// Gives the window the outer bounds Place, kept where its caption is on a
// screen (KeepCaptionOnScreen).
void RestorePlace(QWidget& window, const TWindowPlace& place);
// The same for a window that keeps its size: only the left and top of Place.
void RestorePosition(QWidget& window, const TWindowPlace& place);

}  // namespace velomar
