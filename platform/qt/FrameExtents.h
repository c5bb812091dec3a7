#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The frame the window manager will put around a top-level window that is
// not shown yet, in the window's own (device-independent) pixels. Asked with
// _NET_REQUEST_FRAME_EXTENTS under X11; nothing when the window system gives
// no answer (no X11, no window manager, or one that does not offer it).
std::optional<QMargins> RequestFrameExtents(QWidget& Window);

// Where the outer frame's top-left corner goes to centre a frame of this size
// on the screen, never above or left of the screen's own corner.
QPoint CentredFramePosition(const QRect& Screen, const QSize& Frame);
