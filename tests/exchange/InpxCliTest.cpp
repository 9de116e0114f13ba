// folianto-cat import-inpx: the same import from the command line, its summary line and exit
// codes.

#include "InpxFixtures.h"
#include "catalogue/CatalogueFixtures.h"
#include "support/CatTool.h"

#include <QFile>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

namespace field = catalogue::field;

// Builds a one-list index with three lines: the default book, book 102 marked deleted, and 404,
// which the archive lacks. The archive holding 101 and 102 sits beside the index, where the tool
// looks by default.
class InpxCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        InpBookLine deleted;
        deleted.file = "102";
        deleted.del = "1";
        InpBookLine missing;
        missing.file = "404";
        spec.lists = {{"fb2-000001.inp", InpBookLine().line() + deleted.line() + missing.line()}};
        index = dir.file(QStringLiteral("lib.inpx"));
        writeInpx(index, spec);
        writeArchive(dir.file(QStringLiteral("fb2-000001.zip")), {"101.fb2", "102.fb2"});
        // Only a path: the tool writes this file only when it adds books.
        catalogueFile = dir.file(QStringLiteral("books.bon"));
    }

    QStringList catalogueColumn(const QString& field)
    {
        return readRows(catalogueFile, [&field](const table::Dataset& ds) { return ds.asString(field); });
    }

    TempDir dir;
    InpxSpec spec;
    QString index;
    QString catalogueFile;
};

TEST_F(InpxCli, PrintsTheSummaryAndAddsOnlyNewBooksTheSecondTime)
{
    // The summary goes to stderr. Here the default line's book is added, 102 is skipped as
    // deleted, and 404 is not found.
    ToolRun run = runCat({QStringLiteral("import-inpx"), catalogueFile, index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("added 1, deleted skipped 1, not found 1\n"));
    EXPECT_EQ(catalogueColumn(field::BookName), QStringList{"Полдень, XXII век"});

    // With --include-deleted only 102 is new. The book already in the catalogue is not added
    // again, and 404 still counts as not found.
    run = runCat({QStringLiteral("import-inpx"), catalogueFile, index, QStringLiteral("--include-deleted")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("added 1, deleted skipped 0, not found 1\n"));
    EXPECT_EQ(catalogueColumn(field::Arc), QStringList({"0", "1"}));

    // A third identical run finds nothing new, and the catalogue stays at two rows.
    run = runCat({QStringLiteral("import-inpx"), catalogueFile, index, QStringLiteral("--include-deleted")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("added 0, deleted skipped 0, not found 1\n"));
    EXPECT_EQ(catalogueColumn(field::Arc).size(), 2);
}

TEST_F(InpxCli, TheLibraryFolderOption)
{
    QDir(dir.path()).mkpath(QStringLiteral("books"));
    // With the archive moved into books/, nothing is found beside the index. The deleted line is
    // still counted as skipped, not as missing.
    QFile::rename(dir.file(QStringLiteral("fb2-000001.zip")), dir.file(QStringLiteral("books/fb2-000001.zip")));
    ToolRun run = runCat({QStringLiteral("import-inpx"), catalogueFile, index});
    EXPECT_EQ(run.err, QStringLiteral("added 0, deleted skipped 1, not found 2\n"));
    // Nothing added, so the catalogue file is never created.
    EXPECT_FALSE(QFile::exists(catalogueFile)); // nothing added, nothing written

    run = runCat({QStringLiteral("import-inpx"), catalogueFile, index, QStringLiteral("--library"),
                  dir.file(QStringLiteral("books"))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("added 1, deleted skipped 1, not found 1\n"));
    // The link is the cleaned absolute path of the archive inside the --library folder.
    EXPECT_EQ(catalogueColumn(field::FileName), QStringList{QDir::cleanPath(dir.file(QStringLiteral("books/fb2-000001.zip")))});
}

// One row of the failure table. args builds the command line, and errStart is the stderr prefix
// expected. An empty errStart matches any text.
struct CliFailure {
    const char* name;
    std::function<QStringList(InpxCli&)> args;
    int exitCode;
    QString errStart;
};

TEST_F(InpxCli, BadInputLeavesTheCatalogueAsItWas)
{
    // An existing catalogue of one row.
    ASSERT_EQ(runCat({QStringLiteral("import-inpx"), catalogueFile, index}).exitCode, 0);
    // Byte snapshot of the catalogue, compared after every failing run.
    const QByteArray before = TempDir::read(catalogueFile);

    // Starts like a zip file but has nothing after it, so opening the index fails.
    const QString damaged = dir.write(QStringLiteral("damaged.inpx"), "PK\x03\x04 nothing more");
    const QString damagedBon = dir.write(QStringLiteral("damaged.bon"), "not a catalogue");
    const QString noFile = dir.file(QStringLiteral("nofile.inpx"));
    InpxSpec noFileSpec = spec;
    // A structure without a FILE field gives the index no way to name the book files.
    noFileSpec.structure = "AUTHOR;TITLE";
    writeInpx(noFile, noFileSpec);
    const CliFailure cases[] = {
        {"damaged index", [&](InpxCli&) { return QStringList{"import-inpx", catalogueFile, damaged}; }, 1,
         damaged + QStringLiteral(": Файл damaged.inpx не является INPX-индексом или повреждён!")},
        {"no FILE", [&](InpxCli&) { return QStringList{"import-inpx", catalogueFile, noFile}; }, 1,
         noFile + QStringLiteral(": В описании структуры INPX-индекса (structure.info) нет поля FILE!")},
        {"damaged index and catalogue: the index is told first",
         [&](InpxCli&) { return QStringList{"import-inpx", damagedBon, damaged}; }, 1,
         damaged + QStringLiteral(": Файл damaged.inpx не является INPX-индексом или повреждён!")},
        {"no such library", [&](InpxCli&) { return QStringList{"import-inpx", catalogueFile, index, "--library", "/no/such"}; },
         1, QStringLiteral("/no/such: no such folder")},
        {"no index named", [&](InpxCli&) { return QStringList{"import-inpx", catalogueFile}; }, 2,
         QStringLiteral("import-inpx needs a CATALOGUE and an INPX index")},
        {"unknown option", [&](InpxCli&) { return QStringList{"import-inpx", catalogueFile, index, "--fast"}; }, 2, {}},
    };
    // Every failure must print no summary line and leave the catalogue file byte for byte
    // unchanged.
    for (const CliFailure& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runCat(c.args(*this));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.startsWith(c.errStart)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("added")));
        EXPECT_EQ(TempDir::read(catalogueFile), before);
    }
}

TEST_F(InpxCli, BooksLostToBadLinesOrArchivesMakeTheExitCodeOne)
{
    // Adding FOLDER to the structure lets each line name its own archive. With an empty FOLDER the
    // line uses the list's own archive, where 101 is found.
    spec.structure = "AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;INSNO;FOLDER;LANG;";
    // The lines are: a good book, a FOLDER of "../x.zip" that leads outside the library, an
    // archive that is not a zip, and a malformed line. Only the first one is added.
    spec.lists = {{"fb2-000001.inp",
                   inpLine({"А,Б,:", "sf:", "Т", "", "", "101", "1", "1", "0", "fb2", "d", "1", "", "ru"})
                       + inpLine({"А,Б,:", "sf:", "Т", "", "", "101", "1", "1", "0", "fb2", "d", "1", "../x.zip", "ru"})
                       + inpLine({"А,Б,:", "sf:", "Т", "", "", "101", "1", "1", "0", "fb2", "d", "1", "bad.zip", "ru"})
                       + QByteArray("a\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04x\n")}};
    writeInpx(index, spec);
    dir.write(QStringLiteral("bad.zip"), "not a zip");
    const ToolRun run = runCat({QStringLiteral("import-inpx"), catalogueFile, index});
    // Exit code 1 even though a book was added, because books were lost to the bad lines and
    // archive.
    EXPECT_EQ(run.exitCode, 1);
    // Problems come before the totals: the damaged archive, then refused folders, then malformed
    // lines. The book in bad.zip counts as not found.
    EXPECT_EQ(run.err, QDir::cleanPath(dir.file(QStringLiteral("bad.zip")))
                           + QStringLiteral(": not a readable zip archive, its books not found\n"
                                            "1 book(s) refused: their FOLDER leads out of the library folder\n"
                                            "1 malformed line(s) skipped (a stray field separator or no file name)\n"
                                            "added 1, deleted skipped 0, not found 1\n"));
    EXPECT_EQ(catalogueColumn(field::BookName), QStringList{"Т"});
}

} // namespace
} // namespace folianto::test
