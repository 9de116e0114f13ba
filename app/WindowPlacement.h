#pragma once
// Where the main window goes on the screen. A stored client area is kept when the whole window
// (its frame and title bar around it) lies on the screen; otherwise it is moved onto the screen,
// and made smaller where it is larger than the screen. A first start, with no stored place (the
// design rectangle), takes a share of the screen, centred.

#include <QMargins>
#include <QRect>

namespace folianto::app {

// `design`: the rectangle that stands for "nothing stored"; `frame`: the window manager's frame
// around the client area (the title bar at the top).
QRect placeClientArea(const QRect& stored, const QRect& design, const QRect& screen, const QMargins& frame);

// The frame allowed for before the window is shown: the style's title bar and a border.
QMargins expectedFrame();

// The client area for `stored` on the screen the window would show on (the primary one).
QRect clientAreaOnScreen(const QRect& stored, const QRect& design);

} // namespace folianto::app
