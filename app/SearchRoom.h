#pragma once
// The window's side of the text search: the adapter that answers the search command's host
// interface from the window (progress bar, Escape to stop, the filter, the status bar), and
// the command object it serves.

#include "search/SearchCommands.h"
#include "search/SearchHost.h"

#include <QElapsedTimer>
#include <QObject>

namespace folianto::app {

class TFormBook;

class SearchRoom final : public QObject, public search::SearchHost {
public:
    explicit SearchRoom(TFormBook& form);
    ~SearchRoom() override;

    search::SearchCommands& commands() { return commands_; }

    // search::SearchHost
    void UpdateViewState() override;
    void repaintWindow() override;
    QWidget* dialogParent() override;
    catalogue::Catalogue& catalogue() override;
    void setProgressVisible(bool visible) override;
    bool progress(int percent) override;
    void narrowToRows(const std::vector<qint64>& rowIds, const QString& query) override;
    void showStatus(const QString& text) override;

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
