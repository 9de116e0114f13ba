#pragma once
// The hourglass for the lifetime of this object; the previous mouse cursor comes back on
// every way out.

#include <QCursor>
#include <QGuiApplication>

namespace folianto::util {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace folianto::util
