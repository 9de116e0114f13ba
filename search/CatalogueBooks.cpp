/*
 * Groups a catalogue's rows by the book they point to, and maps search hits back to those rows.
 * catalogueBooks walks a clone of the dataset and keys each row by its link text and archive
 * entry. The first row with a new key creates the book to index, and every row with that key adds
 * its row id to the key's list. rowsOfHits later expands each hit's key into that list.
 */
#include "search/CatalogueBooks.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/table/Dataset.h"

#include <QDir>
#include <QFileInfo>

namespace folianto::search {

namespace field = catalogue::field;

QString bookKey(const QString& fileName, int arc)
{
    // The link is used as stored, not resolved: "books/a.zip" with entry 3 gives "books/a.zip|3",
    // which stays the same if the catalogue's folder moves.
    return fileName + u'|' + QString::number(arc);
}

CatalogueBooks catalogueBooks(const table::Dataset& ds, const QString& catalogueFile)
{
    CatalogueBooks result;
    const QDir folder = QFileInfo(catalogueFile).absoluteDir();
    const std::unique_ptr<table::Dataset> rows = ds.clone();
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString link = rows->asString(field::FileName).trimmed();
        if (link.isEmpty())
            continue;
        // A negative entry number counts as 0, so rows holding -1 and 0 share one key and one
        // book.
        const int arc = std::max(0, rows->asInt(field::Arc));
        const QString key = bookKey(link, arc);
        QList<qint64>& ids = result.rowsByKey[key];
        // Only the first row of a key makes the book, so its Oem and Alter values are used and
        // those of later rows with the same key are ignored.
        if (ids.isEmpty()) {
            const QString path = QDir::cleanPath(folder.absoluteFilePath(QDir::fromNativeSeparators(link)));
            result.books.push_back(
                {key, BookSource{path, arc, rows->asString(field::Oem), rows->asString(field::Alter)}});
        }
        ids.append(rows->bookmark().rowId);
    }
    return result;
}

std::vector<qint64> rowsOfHits(const CatalogueBooks& books, const std::vector<SearchHit>& hits)
{
    std::vector<qint64> rows;
    for (const SearchHit& hit : hits)
        for (const qint64 id : books.rowsByKey.value(hit.key))
            rows.push_back(id);
    return rows;
}

} // namespace folianto::search
