/*
 * Tests packing one file into a zip archive, and the error text that a catalogue export of type
 * Zip raises when packing fails. The entryNames helper reads an archive's directory back and
 * returns its entry paths sorted, so tests compare sets of names whatever order the entries were
 * added in. When an unzip program is found on the path, its integrity test is also run on the
 * result; otherwise that check is skipped.
 */
#include "ExchangeFixtures.h"
#include "engines/archive/Vzp.h"
#include "engines/table/TableError.h"
#include "exchange/CatalogueExport.h"
#include "exchange/ZipFile.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace folianto;
using test::TempDir;

namespace {

// Returns the sorted entry paths, or the single marker "(unreadable)" when the directory cannot be
// read, so a failed read shows up as a mismatch rather than as an empty list.
QStringList entryNames(const QString& archivePath)
{
    archive::Vzp zip;
    zip.setArchiveName(archivePath);
    if (!zip.readDirectory())
        return {"(unreadable)"};
    QStringList names;
    for (int i = 0; i < zip.count(); ++i)
        names.append(zip.entry(i).path);
    zip.release();
    names.sort();
    return names;
}

} // namespace

TEST(ZipFile, PacksUnderTheBareNameAndAddsToAnExistingArchive)
{
    TempDir dir;
    // Only the file's own name is packed: "sub/one.bon" appears in the archive as "one.bon".
    const QString first = dir.write("sub/one.bon", QByteArray(5000, 'a'));
    const QString second = dir.write("two.bon", "second");
    const QString archive = dir.file("books.zip");
    QList<int> percents;
    ASSERT_TRUE(exchange::ZipFile(first, archive, [&](int p) { percents.append(p); }));
    // The progress callback must be called at least once, and its last value must be 100.
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    // The second call, made without a callback, packs into the same archive. The listing must hold
    // both entries, so an existing archive is added to rather than replaced.
    ASSERT_TRUE(exchange::ZipFile(second, archive));
    EXPECT_EQ(entryNames(archive), (QStringList{"one.bon", "two.bon"}));

    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess p;
    p.start(unzip, {"-t", archive});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}

TEST(ZipFile, RefusesAMissingSourceOrNoArchiveName)
{
    TempDir dir;
    const QString source = dir.write("one.bon", "x");
    EXPECT_FALSE(exchange::ZipFile(dir.file("none.bon"), dir.file("a.zip")));
    EXPECT_FALSE(exchange::ZipFile(source, QString()));
    // A target inside a folder that does not exist is refused too, not only a missing source or an
    // empty archive name.
    EXPECT_FALSE(exchange::ZipFile(source, dir.file("no/such/folder/a.zip")));
}

// A zip export that cannot be packed is reported with the reason, in the program's words.
TEST(ZipFile, AnExportThatCannotBePackedSaysWhy)
{
    TempDir dir;
    table::Dataset ds;
    test::makeCatalogue(ds, {});
    const QString catalogue = dir.write("books.bon", "catalogue");
    const QString notAnArchive = dir.write("a.zip", "plain text, not an archive");
    exchange::ExportRequest request;
    request.type = exchange::ExportType::Zip;
    request.catalogueFile = catalogue;
    struct Case {
        const char* name;
        QString target;
        QString text;
    };
    // Each expected message is the program's Russian prefix, the target path, a colon, then the
    // text of the underlying archive error.
    const Case cases[] = {
        {"not an archive", notAnArchive,
         QStringLiteral("Не удалось упаковать каталог в архив ") + notAnArchive + QStringLiteral(": Not a zip archive")},
        {"no folder", dir.file("none/b.zip"),
         QStringLiteral("Не удалось упаковать каталог в архив ") + dir.file("none/b.zip")
             + QStringLiteral(": Failure to create temporary file: No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.target = c.target;
        try {
            exchange::runExport(ds, request);
            ADD_FAILURE() << "no error";
        } catch (const table::TableError& e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
    // A failed pack must leave the existing file that is not an archive unchanged.
    EXPECT_EQ(TempDir::read(notAnArchive), "plain text, not an archive");
}
