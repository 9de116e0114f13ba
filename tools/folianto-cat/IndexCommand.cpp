/*
 * Brings a catalogue's full-text index up to date with the books its rows list. A one-line tally
 * goes to stdout, and each failed book, the index's notice and the count of skipped documents go
 * to stderr.
 */
#include "Commands.h"

#include "CatalogueFile.h"
#include "Console.h"
#include "reader/LibreOfficeConverter.h"
#include "search/CatalogueBooks.h"
#include "search/TextIndex.h"

#include <QDir>

using namespace folianto;

int runIndex(const QStringList& args)
{
    QStringList rest = args;
    // removeAll drops every copy of --convert wherever it stands, so exactly one argument must
    // remain as the catalogue.
    const bool convert = rest.removeAll(QStringLiteral("--convert")) > 0;
    if (rest.size() != 1) {
        printError(QStringLiteral("usage: folianto-cat index CATALOGUE [--convert]"));
        return 2;
    }
    table::Dataset ds;
    if (!openCatalogueForCommand(ds, rest.first()))
        return 1;
    const search::CatalogueBooks books = search::catalogueBooks(ds, rest.first());
    search::TextIndex index(rest.first());
    reader::LibreOfficeConverter office;
    search::IndexOptions options;
    // Without --convert no converter is passed, and documents that need one are only counted in
    // needConversion.
    options.converter = convert ? &office : nullptr;
    // Called once for each book that fails, so failures are reported as they happen, with the
    // platform's separators.
    options.failed = [](const search::IndexedBook& book, const QString& why) {
        printError(QStringLiteral("folianto-cat index: %1: %2").arg(QDir::toNativeSeparators(book.source.file), why));
    };
    try {
        const search::IndexCounts c = index.update(books.books, options);
        if (!index.notice().isEmpty())
            printError(index.notice());
        if (c.needConversion > 0)
            printError(QStringLiteral("skipped %1 Word or HTML documents (--convert converts them)").arg(c.needConversion));
        printOut(QStringLiteral("indexed %1, unchanged %2, removed %3, failed %4\n")
                     .arg(c.indexed)
                     .arg(c.unchanged)
                     .arg(c.removed)
                     .arg(c.failed));
        // Books that failed still give exit code 0; only a SearchError gives 1.
        return 0;
    } catch (const search::SearchError& e) {
        printError(QStringLiteral("folianto-cat index: ") + e.text());
        return 1;
    }
}
