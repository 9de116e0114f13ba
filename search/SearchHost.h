#pragma once
// What the text search command needs of the window beyond every command's needs: the
// progress bar's percentage with a way to stop, and the grid narrowed to the found rows as a
// filter.

#include "util/CommandHost.h"

#include <QString>
#include <vector>

namespace folianto::reader {
class DocumentConverter;
}

namespace folianto::search {

class SearchHost : public virtual util::CommandHost {
public:
    // Shows the percentage and lets the window work; false when the user asked to stop (Escape).
    virtual bool progress(int percent) = 0;
    // Filters the grid to these rows, in this order, as a filter "&Фильтр" undoes; the
    // filter's caption tells the query.
    virtual void narrowToRows(const std::vector<qint64>& rowIds, const QString& query) = 0;
    // The converter for Word and HTML books when the user asked the search to convert them;
    // nullptr leaves them out of the index.
    virtual reader::DocumentConverter* documentConverter() { return nullptr; }
};

} // namespace folianto::search
