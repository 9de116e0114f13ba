/*
 * Adapts the window to the search commands' host. While the progress bar is shown, an
 * application-wide event filter swallows user input and turns Escape into a stop request.
 * progress() reports that request back to the search, which pumps the event loop at most every 50
 * ms through it. Search results narrow the catalogue to the found row ids through the view
 * commands' filter, under the title "Текст".
 */
#include "app/SearchRoom.h"

#include "app/TFormBook.h"
#include "catalogue/CatalogueViewCommands.h"
#include "catalogue/FilterCommands.h"
#include "reader/BookSession.h"
#include "reader/ReaderCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStatusBar>

namespace folianto::app {

namespace {
constexpr int kEventsEveryMs = 50;
}

SearchRoom::SearchRoom(util::CommandHost& window, TFormBook& form)
    : CommandHostAdapter(window), form_(form), commands_(form.catalogue(), *this)
{
}

SearchRoom::~SearchRoom()
{
    // If the object is destroyed mid-search, the application-wide filter is removed here.
    if (watching_)
        qApp->removeEventFilter(this);
}

QString SearchRoom::filterTitle() { return QStringLiteral("Текст"); }

void SearchRoom::setProgressVisible(bool visible)
{
    // The bar restarts from zero whenever it is shown or hidden.
    CommandHostAdapter::setProgress(0);
    CommandHostAdapter::setProgressVisible(visible);
    // Only a change from hidden to shown installs the filter and clears stopAsked_; a repeated
    // call with true leaves both alone.
    if (visible && !watching_) {
        stopAsked_ = false;
        qApp->installEventFilter(this);
        sinceEvents_.start();
        showStatusMessage(QStringLiteral("Обновление текстового индекса... (Esc - прервать)"));
    } else if (!visible && watching_) {
        qApp->removeEventFilter(this);
        showStatusMessage({});
    }
    watching_ = visible;
}

bool SearchRoom::progress(int percent)
{
    setProgress(percent);
    // With calls every 10 ms, events are processed on about every fifth call. Between those,
    // Escape cannot be seen.
    if (sinceEvents_.elapsed() >= kEventsEveryMs) {
        QApplication::processEvents();
        sinceEvents_.restart();
    }
    return !stopAsked_;
}

bool SearchRoom::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            stopAsked_ = true;
        // Every key press is swallowed, Escape included, after it has been noted.
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
        return true; // no other command may start while the index is written
    default:
        // Events such as paint and timers pass through, so the window still redraws while events
        // are processed.
        return QObject::eventFilter(watched, event);
    }
}

reader::DocumentConverter* SearchRoom::documentConverter()
{
    return form_.checked("mSearchConvert") ? &form_.readerCommands().session().converter() : nullptr;
}

void SearchRoom::narrowToRows(const std::vector<qint64>& rowIds, const QString& query)
{
    form_.viewCommands().filter().applyRowFilter(rowIds, filterTitle(), query.simplified());
}

} // namespace folianto::app
