/*
 * Computes where the main window's client area goes on the primary screen. placeClientArea does
 * the geometry on plain rectangles, expectedFrame estimates the frame from the style, and
 * clientAreaOnScreen joins the two for the live screen.
 */
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace folianto::app {

namespace {
// A first start takes this share of the screen's width and height.
constexpr double kFirstShare = 0.75;
} // namespace

QRect placeClientArea(const QRect& stored, const QRect& design, const QRect& screen, const QMargins& frame)
{
    // Without a valid screen rectangle (no primary screen), the stored rectangle comes back
    // unchanged.
    if (!screen.isValid())
        return stored;
    const QRect room = screen.marginsRemoved(frame); // where the client area may lie
    QRect r = stored;
    // The design or an invalid rectangle means nothing was stored. The room 1600x900 gives
    // 1200x675, raised to at least the design size and capped at the room.
    if (stored == design || !stored.isValid()) {
        r.setSize(QSize(int(room.width() * kFirstShare), int(room.height() * kFirstShare))
                      .expandedTo(design.size())
                      .boundedTo(room.size()));
        r.moveCenter(room.center());
    }
    // The size is bounded before the clamps so that each clamp's upper bound never falls below its
    // lower one.
    r.setSize(r.size().boundedTo(room.size()));
    // A room from 0 to 1599 with a width of 1200 allows a left edge of at most 1599 - 1200 + 1 =
    // 400, so the right edge stays at 1599.
    r.moveLeft(std::clamp(r.left(), room.left(), room.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), room.top(), room.bottom() - r.height() + 1));
    return r;
}

QMargins expectedFrame()
{
    const QStyle* style = QApplication::style();
    const int titleBar = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 24;
    constexpr int border = 4;
    return {border, titleBar + border, border, border};
}

QRect clientAreaOnScreen(const QRect& stored, const QRect& design)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return placeClientArea(stored, design, screen ? screen->availableGeometry() : QRect(), expectedFrame());
}

} // namespace folianto::app
