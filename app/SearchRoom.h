#pragma once
// The window's side of the text search: the adapter that answers the search command's host
// interface from the window (progress bar, Escape to stop, the filter, the status bar), and
// the command object it serves.

#include "app/hosts/CommandHostAdapter.h"
#include "search/SearchCommands.h"
#include "search/SearchHost.h"

#include <QElapsedTimer>
#include <QObject>

namespace folianto::app {

class TFormBook;

class SearchRoom final : public QObject, public CommandHostAdapter<search::SearchHost> {
public:
    SearchRoom(util::CommandHost& window, TFormBook& form);
    ~SearchRoom() override;

    search::SearchCommands& commands() { return commands_; }

    // While the progress bar shows, input waits and Escape asks to stop.
    void setProgressVisible(bool visible) override;
    bool progress(int percent) override;
    void narrowToRows(const std::vector<qint64>& rowIds, const QString& query) override;
    // The reader's converter while "Поиск по тексту: &конвертировать Word и HTML" is checked.
    reader::DocumentConverter* documentConverter() override;

    static QString filterTitle(); // "Текст"

protected:
    // While the index is updated: Escape asks to stop, other input waits.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormBook& form_;
    search::SearchCommands commands_;
    QElapsedTimer sinceEvents_;
    bool watching_ = false;
    bool stopAsked_ = false;
};

} // namespace folianto::app
