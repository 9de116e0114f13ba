/*
 * Checks the import of dBASE tables into the catalogue. The parts covered are: building a file
 * link from a path, a file name and an extension; reading whole numbers; parsing a field
 * assignment given as text; and the import loop itself. That loop adds one row per live record and
 * skips records whose values cannot be taken. It refuses unknown fields and tables too large for a
 * catalogue before changing anything, and it brings an exported catalogue back. Tables are written
 * as raw bytes into a temporary folder, opened with DbfReader and imported through a
 * DbfImportMapping that names the source field for each catalogue target.
 */
#include "../dbf/DbfBytes.h"
#include "ExchangeFixtures.h"
#include "engines/codepage/CodePages.h"
#include "engines/dbf/DbfError.h"
#include "engines/dbf/DbfReader.h"
#include "exchange/CatalogueExport.h"
#include "exchange/DbfImport.h"
#include "support/TempDir.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace folianto;
using exchange::DbfImportMapping;
using exchange::ImportTarget;
using test::RawField;
using test::rawRecord;
using test::rawTable;
using test::TempDir;

TEST(DbfImport, FileLinkFromPathFileAndExtension)
{
    struct Case {
        std::optional<QString> path;
        QString file, ext, link;
    };
    // A trailing separator in the path is not doubled, so "C:\\Books\\" with war and txt gives
    // C:\Books\war.txt, and an empty extension adds no dot. An empty or relative path is joined
    // with the native separator. Without a path the name is used as it stands, and the extension
    // is added after a dot even when the name already has one, so war.doc and txt give
    // war.doc.txt.
    const Case cases[] = {
        {QString("C:\\Books"), "war", "txt", "C:\\Books\\war.txt"},
        {QString("C:\\Books\\"), "war", "txt", "C:\\Books\\war.txt"},
        {QString("/home/user/books"), "war", "txt", "/home/user/books/war.txt"},
        {QString("/home/user/books/"), "war", "txt", "/home/user/books/war.txt"},
        {QString("D:/lib"), "war", "", "D:/lib/war"},
#ifdef Q_OS_WIN
        {QString(""), "war", "txt", "\\war.txt"},
        {QString("books"), "war", "txt", "books\\war.txt"},
#else
        {QString(""), "war", "txt", "/war.txt"},
        {QString("books"), "war", "txt", "books/war.txt"},
#endif
        {std::nullopt, "war.doc", "txt", "war.doc.txt"},
        {std::nullopt, "war", "", "war"},
    };
    // Streaming the expected link names the failing case in the output.
    for (const Case& c : cases)
        EXPECT_EQ(exchange::importedFileLink(c.path, c.file, c.ext), c.link) << c.link.toStdString();
}

TEST(DbfImport, WholeNumbers)
{
    EXPECT_EQ(exchange::wholeNumber("12"), 12);
    EXPECT_EQ(exchange::wholeNumber("  -7"), -7);
    EXPECT_EQ(exchange::wholeNumber("+3"), 3);
    // Only leading blanks, an optional sign and digits pass. Trailing blanks, decimals, inner
    // blanks, letters, a lone sign and 99999999999 all give nullopt.
    for (const char* bad : {"12.5", "12,5", "1 2", "abc", "-", "99999999999", "12 "})
        EXPECT_EQ(exchange::wholeNumber(bad), std::nullopt) << bad;
}

TEST(DbfImport, MapFromTheCommandLine)
{
    QString error;
    // Targets are named in Russian and field names come back upper-cased, so "title" maps to
    // TITLE. Targets left unnamed stay empty.
    const auto m = exchange::parseImportMap("Книга=title, Размер=SIZE", &error);
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)[ImportTarget::Book], "TITLE");
    EXPECT_EQ((*m)[ImportTarget::Size], "SIZE");
    EXPECT_TRUE((*m)[ImportTarget::Author].isEmpty());
    // These are refused: one field for two targets, one target twice, an unknown target name, and
    // an item without "=". Each refusal leaves an error text.
    for (const char* bad : {"Книга=A,Автор=A", "Книга=A,Книга=B", "Title=A", "Книга"}) {
        EXPECT_FALSE(exchange::parseImportMap(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
}

class DbfImportLoop : public ::testing::Test {
protected:
    // Each test starts from an empty catalogue.
    void SetUp() override { test::makeCatalogue(ds, {}); }

    QString table(const QList<QByteArray>& records)
    {
        // Every table uses the same five fields. SIZE is numeric with one decimal and QTY is
        // numeric without one.
        return dir.write("t.dbf", rawTable(0x03, fields, records));
    }

    const QList<RawField> fields = {{"TITLE", 'C', 12}, {"DIR", 'C', 10}, {"FNAME", 'C', 8},
                                    {"SIZE", 'N', 6, 1}, {"QTY", 'N', 4}};
    table::Dataset ds;
    TempDir dir;
};

TEST_F(DbfImportLoop, AddsOneRowPerLiveRecordAndSkipsWhatItCannotTake)
{
    dbf::DbfReader tab;
    // Text fields are written as Windows-1251 bytes.
    auto win = [](const char16_t* text) { return codepage::toCp1251(QStringView(text)); };
    // The third record carries the deleted flag and the fourth holds letters in QTY.
    tab.open(table({rawRecord(fields, {win(u"Война"), "C:\\Books", "war", "  12.0", "   3"}),
                    rawRecord(fields, {win(u"Бесы"), "", "besy", "  12.5", "   1"}),
                    rawRecord(fields, {win(u"Удалена"), "", "x", "", ""}, true),
                    rawRecord(fields, {win(u"Без размера"), "D:\\", "none", "", "  x1"}),
                    rawRecord(fields, {win(u"Идиот"), "", "", "", "   2"})}));
    DbfImportMapping m;
    m[ImportTarget::Book] = "TITLE";
    m[ImportTarget::Path] = "DIR";
    m[ImportTarget::File] = "FNAME";
    m[ImportTarget::Size] = "QTY";
    m.ext = "txt";
    // Five records, less one deleted and one skipped for "  x1" in QTY, leave 3 added and 1
    // skipped.
    const exchange::DbfImportResult result = exchange::importDbfRecords(ds, tab, m);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.skipped, 1); // the letters in QTY
    EXPECT_EQ(test::bookRows(ds), (QStringList{"Война||||C:\\Books\\war.txt|3", "Бесы||||/besy.txt|1",
                                               "Идиот||||/.txt|2"}));

    // Sizes with decimals: 12.0 is shown as 12 and taken, 12.5 is not a whole number; a blank
    // numeric field has no value, so the size stays without one.
    table::Dataset other;
    test::makeCatalogue(other, {});
    DbfImportMapping sizes;
    sizes[ImportTarget::Book] = "TITLE";
    sizes[ImportTarget::Size] = "SIZE";
    // A second import from the same open table, with SIZE as the size. "  12.0" is taken as 12,
    // while "  12.5" skips the whole record, which is why Бесы is absent. A blank size keeps the
    // row.
    exchange::importDbfRecords(other, tab, sizes);
    EXPECT_EQ(test::bookRows(other), (QStringList{"Война|||||12", "Без размера|||||", "Идиот|||||"}));
    ASSERT_TRUE(other.locate(catalogue::field::BookName, QStringLiteral("Идиот")));
    // A blank numeric field leaves the size null rather than 0.
    EXPECT_TRUE(other.isNull(catalogue::field::Size));
}

// A table of more records than a catalogue holds is refused before anything is added, instead
// of running the program out of memory half way.
TEST_F(DbfImportLoop, ATableTooLargeForACatalogueIsRefusedWithTheLimit)
{
    const QList<RawField> one = {{"A", 'C', 1}};
    auto tableOf = [&](int records) {
        // rawTable is given the record count but no records. The end mark is then chopped off, and
        // two bytes per record, a blank and "x", are appended before a new end mark.
        QByteArray bytes = rawTable(0x03, one, {}, records);
        bytes.chop(1); // the end mark goes after the records
        bytes += QByteArray(" x").repeated(records) + '\x1A';
        return dir.write("big.dbf", bytes);
    };
    dbf::DbfReader tab;
    tab.open(tableOf(1'000'001));
    // The reader counts 1,000,001 records, one more than the limit in the message below.
    ASSERT_EQ(tab.recordCount(), 1'000'001);
    try {
        // The import must throw DbfError. Its message gives the table's count, the catalogue's 0
        // rows and the 1000000 limit.
        exchange::importDbfRecords(ds, tab, {});
        ADD_FAILURE() << "imported";
    } catch (const dbf::DbfError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("В таблице 1000001 записей, в каталоге 0 строк: каталог вмещает "
                                              "не более 1000000 строк. Таблица не импортирована."));
    }
    // The refusal comes before any row is added.
    EXPECT_EQ(ds.recordCount(), 0);

    // The rows already in the catalogue count, also those a filter hides.
    tab.close();
    // Two rows are added and the filter shows only one, yet the refusal counts both. 999999 plus 2
    // is over 1000000, while 999998 plus 2 fits and gives nullopt.
    test::appendBooks(ds, {{"Бесы", "", "", "", "", {}}, {"Идиот", "", "", "", "", {}}});
    ds.setFilterText("_BookName = 'Бесы'");
    ds.setFiltered(true);
    tab.open(tableOf(999'999));
    EXPECT_EQ(exchange::dbfImportRefusal(ds, tab.recordCount()),
              QStringLiteral("В таблице 999999 записей, в каталоге 2 строк: каталог вмещает "
                             "не более 1000000 строк. Таблица не импортирована."));
    EXPECT_EQ(exchange::dbfImportRefusal(ds, 999'998), std::nullopt);
}

TEST_F(DbfImportLoop, NoAssignmentStillAddsEveryLiveRecord)
{
    dbf::DbfReader tab;
    // Only the first field of each record is set, and the middle record is deleted. recordCount
    // still counts it (3), but only 2 rows are added.
    tab.open(table({rawRecord(fields, {"a"}), rawRecord(fields, {"b"}, true), rawRecord(fields, {"c"})}));
    EXPECT_EQ(tab.recordCount(), 3);
    EXPECT_EQ(exchange::importDbfRecords(ds, tab, {}).added, 2);
    // With no assignment, every field of each added row stays empty.
    EXPECT_EQ(test::bookRows(ds), (QStringList{"|||||", "|||||"}));
}

TEST_F(DbfImportLoop, UnknownFieldIsRefusedBeforeAnythingIsAdded)
{
    dbf::DbfReader tab;
    tab.open(table({rawRecord(fields, {"a"})}));
    DbfImportMapping m;
    m[ImportTarget::Author] = "WRITER";
    // An assigned field the table lacks throws before any row is added.
    EXPECT_THROW(exchange::importDbfRecords(ds, tab, m), dbf::DbfError);
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(DbfImportLoop, RoundTripExportThenImport)
{
    table::Dataset source;
    // The second book has no size. Both books are exported to a DBF file and then read back.
    test::makeCatalogue(source, {{"Бесы", "Достоевский", "Роман", "тёмная", "/b/besy.txt", 1200},
                                 {"Азазель", "Акунин", "Детектив", "", "", {}}});
    exchange::ExportRequest r;
    r.type = exchange::ExportType::Dbf;
    r.target = dir.file("out.dbf");
    r.when = QDateTime::currentDateTime();
    ASSERT_TRUE(exchange::runExport(source, r));
    dbf::DbfReader tab;
    tab.open(r.target);
    // nullptr is passed where no error text is wanted.
    const auto m = exchange::parseImportMap(
        "Книга=BOOKNAME,Автор=AUTHOR,Тема=TOPIC,Комментарий=COMMENT,Файл=FILENAME,Размер=SIZE", nullptr);
    ASSERT_TRUE(m);
    DbfImportMapping dos = *m;
    // The table is read with dos set, and the expected rows show the Cyrillic text coming back
    // unchanged.
    dos.dos = true;
    exchange::importDbfRecords(ds, tab, dos);
    // The size 0 the table holds for "no size" comes back as 0.
    EXPECT_EQ(test::bookRows(ds), (QStringList{"Бесы|Достоевский|Роман|тёмная|/b/besy.txt|1200",
                                               "Азазель|Акунин|Детектив|||0"}));
}
