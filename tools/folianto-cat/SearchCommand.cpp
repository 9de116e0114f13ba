/*
 * Runs a full-text query against a catalogue's index and prints one tab-separated line of title,
 * author and passage for each catalogue row that holds a found book. The catalogue is read twice:
 * once to map index keys to book sources and row ids, and once to map row ids to title and author.
 */
#include "Commands.h"

#include "CatalogueFile.h"
#include "Console.h"
#include "catalogue/CatalogueRecord.h"
#include "reader/LibreOfficeConverter.h"
#include "search/CatalogueBooks.h"
#include "search/TextIndex.h"

#include <QHash>

using namespace folianto;

namespace {

struct RowText {
    QString title, author;
};

// Title and author of every row, by row id.
QHash<qint64, RowText> rowTexts(const table::Dataset& ds)
{
    QHash<qint64, RowText> texts;
    // The walk moves a clone's cursor instead of the const ds given.
    const std::unique_ptr<table::Dataset> rows = ds.clone();
    for (rows->first(); !rows->eof(); rows->next())
        texts.insert(rows->bookmark().rowId, {rows->asString(catalogue::field::BookName),
                                              rows->asString(catalogue::field::Author)});
    return texts;
}

} // namespace

int runSearch(const QStringList& args)
{
    if (args.size() < 2) {
        printError(QStringLiteral("usage: folianto-cat search CATALOGUE QUERY..."));
        return 2;
    }
    table::Dataset ds;
    if (!openCatalogueForCommand(ds, args.first()))
        return 1;
    // The query words are rejoined with single spaces; for example, "search a.cat war peace"
    // queries "war peace".
    const QString query = args.mid(1).join(u' ');
    const search::CatalogueBooks books = search::catalogueBooks(ds, args.first());
    QHash<QString, search::BookSource> sources;
    for (const search::IndexedBook& b : books.books)
        sources.insert(b.key, b.source);
    try {
        const search::SearchResult result = search::TextIndex(args.first()).search(query);
        const QHash<qint64, RowText> texts = rowTexts(ds);
        // A Word or HTML book is only found when it was indexed converted: its passage needs
        // the same conversion.
        reader::LibreOfficeConverter office;
        QString out;
        for (size_t i = 0; i < result.hits.size(); ++i) {
            const search::SearchHit& hit = result.hits[i];
            // One indexed book key can belong to several rows, and each of them gets its own line
            // with the same passage.
            const QList<qint64> rows = books.rowsByKey.value(hit.key);
            if (rows.isEmpty())
                continue; // the row left the catalogue after the last index
            const QString snippet =
                result.snippet(search::TextIndex::partText(sources.value(hit.key), result.part(i), &office));
            for (const qint64 id : rows) {
                // An id missing from texts yields an empty title and author.
                const RowText& t = texts[id];
                out += t.title + u'\t' + t.author + u'\t' + snippet + u'\n';
            }
        }
        // All lines are gathered first and written in one call.
        printOut(out);
        return 0;
    } catch (const search::SearchError& e) {
        printError(QStringLiteral("folianto-cat search: ") + e.text());
        return 1;
    }
}
