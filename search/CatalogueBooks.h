#pragma once
// The books of a catalogue as the text index sees them: one entry per distinct link (the
// row's `_FileName` and `_Arc`), and the rows that share each link.

#include "search/TextIndex.h"

#include <QHash>
#include <QList>
#include <vector>

namespace folianto::table {
class Dataset;
}

namespace folianto::search {

struct CatalogueBooks {
    std::vector<IndexedBook> books;
    QHash<QString, QList<qint64>> rowsByKey; // row ids (bookmarks) in storage order
};

// The key of a row's book: its link as stored, so that it stays the same from run to run.
QString bookKey(const QString& fileName, int arc);

// Every row of the table, whatever its filter. A relative link is taken from the catalogue's
// folder; a row without a link has no book.
CatalogueBooks catalogueBooks(const table::Dataset& ds, const QString& catalogueFile);

// The rows of the hits, best first (rows sharing a book keep their storage order).
std::vector<qint64> rowsOfHits(const CatalogueBooks& books, const std::vector<SearchHit>& hits);

} // namespace folianto::search
