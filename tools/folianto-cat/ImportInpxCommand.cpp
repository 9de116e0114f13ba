#include "CatalogueFile.h"
#include "Commands.h"
#include "Console.h"
#include "ImportOptions.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/LibraryReadAhead.h"

#include <QFileInfo>
#include <optional>

using namespace folianto::exchange;
using folianto::table::TableError;

namespace {

// The problems that cost books, one line each before the summary; true when there was one.
bool reportProblems(const inpx::InpxCounts& counts)
{
    for (const QString& archive : counts.damagedArchives)
        printError(QStringLiteral("%1: not a readable zip archive, its books not found").arg(archive));
    if (counts.outsideLibrary > 0)
        printError(QStringLiteral("%1 book(s) refused: their FOLDER leads out of the library folder")
                       .arg(counts.outsideLibrary));
    if (counts.malformed > 0)
        printError(QStringLiteral("%1 malformed line(s) skipped (a stray field separator or no file name)")
                       .arg(counts.malformed));
    return !counts.damagedArchives.isEmpty() || counts.outsideLibrary > 0 || counts.malformed > 0;
}

} // namespace

// A library dump's books as rows, through its INPX index, as "Импорт из &INPX..." adds them.
// Nothing is written when no row was added; problems that cost books make the exit code 1.
int runImportInpx(const QStringList& args)
{
    const QString cmd = QStringLiteral("import-inpx");
    const auto parsed = parseArgs(cmd, args, {"include-deleted"}, {"library"});
    if (!parsed)
        return 2;
    if (parsed->positional.size() != 2)
        return usageError(QStringLiteral("import-inpx needs a CATALOGUE and an INPX index"));
    const QString file = parsed->positional[0];
    inpx::InpxOptions options;
    options.includeDeleted = parsed->has(QStringLiteral("include-deleted"));
    if (const auto library = parsed->value(QStringLiteral("library"))) {
        if (!QFileInfo(*library).isDir()) {
            printError(QStringLiteral("%1: no such folder").arg(*library));
            return 1;
        }
        options.libraryFolder = *library;
    }

    // The index and the archives' directories are read while the catalogue is opened; a
    // refused index is still the first thing reported.
    inpx::LibraryReadAhead ahead(parsed->positional[1], options);
    folianto::table::Dataset ds;
    std::optional<QString> catalogueError;
    try {
        openOrCreateCatalogue(ds, file);
    } catch (const TableError& e) {
        catalogueError = e.message();
    }
    try {
        ahead.index();
    } catch (const inpx::InpxError& e) {
        printError(QStringLiteral("%1: %2").arg(parsed->positional[1], e.message()));
        return 1;
    }
    if (catalogueError) {
        printError(QStringLiteral("%1: %2").arg(file, *catalogueError));
        return 1;
    }
    TableSink sink(ds);
    const inpx::InpxCounts counts = inpx::importInpx(ahead.index(), options, sink, ahead.scan());
    ahead.dropIndex(); // its lists are not needed for the write, which needs the memory most
    if (counts.added > 0) {
        try {
            ds.saveToFile(file);
        } catch (const TableError& e) {
            printError(QStringLiteral("%1: %2").arg(file, e.message()));
            return 1;
        }
    }
    const bool problems = reportProblems(counts);
    printError(QStringLiteral("added %1, deleted skipped %2, not found %3")
                   .arg(counts.added)
                   .arg(counts.deletedSkipped)
                   .arg(counts.notFound));
    return problems ? 1 : 0;
}
