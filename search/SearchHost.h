#pragma once
// What the text search command needs of the window beyond every command's needs: the open
// catalogue, the progress bar with a way to stop, the grid narrowed to the found rows as a
// filter, and a line in the status bar.

#include "util/CommandHost.h"

#include <QString>
#include <vector>

namespace folianto::catalogue {
class Catalogue;
}

namespace folianto::search {

class SearchHost : public util::CommandHost {
public:
    virtual catalogue::Catalogue& catalogue() = 0;
    // The progress bar of the catalogue toolbar, shown while the index is brought up to date.
    virtual void setProgressVisible(bool visible) = 0;
    // Shows the percentage and lets the window work; false when the user asked to stop (Escape).
    virtual bool progress(int percent) = 0;
    // Filters the grid to these rows, in this order, as a filter "&Фильтр" undoes; the
    // filter's caption tells the query.
    virtual void narrowToRows(const std::vector<qint64>& rowIds, const QString& query) = 0;
    virtual void showStatus(const QString& text) = 0;
    // Where the indexes live; empty: the user's cache folder.
    virtual QString indexCacheRoot() const { return {}; }
};

} // namespace folianto::search
