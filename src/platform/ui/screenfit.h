#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ui {

// Every window of the program fits the screen it opens on, whatever the size
// its controls ask for: installDesktopBehaviour has each window fitted as it
// is first shown.
//
//     ui::fitToScreen(window);                       // done for every window
//     ui::moveWithinScreen(panel, QPoint(x, y));     // a window placing itself

// Room left around a window for the frame a window manager adds (title bar
// and borders), in pixels, when the window manager has not told its own yet.
inline constexpr QMargins kFrameAllowance(4, 30, 4, 4);

// Where a frame goes so that it lies within `area`: its own place when it
// does, else moved as little as it takes; the top left corner of `area` when
// the frame is larger than it.
QPoint placedWithin(const QRect &frame, const QRect &area);

// Fits `window` to the available area of its screen (less its frame):
//  - when its controls need more room than that, its content goes into a
//    scroll area, while a row of buttons at the foot of a vertical layout
//    stays below it, always in view; the focus, the tab order and the
//    controls' names stay as they were;
//  - its size and minimum size are kept within the room;
//  - a window placed by the program (moved) goes within the area.
// A window fitted once is not rearranged again.
void fitToScreen(QWidget &window);

// Moves `window` so that its frame's top left corner is at `topLeft`, or as
// near as the window then lies within the available area of the screen under
// that point.
void moveWithinScreen(QWidget &window, const QPoint &topLeft);

} // namespace ui
