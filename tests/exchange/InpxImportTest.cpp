// The INPX import into a catalogue table: the rows it makes, what it skips and counts, the
// layouts it reads, what it refuses, and importing again.

#include "InpxFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

namespace field = catalogue::field;
using exchange::inpx::InpxCounts;
using exchange::inpx::InpxError;
using exchange::inpx::InpxOptions;

class InpxImport : public ::testing::Test {
protected:
    void SetUp() override { newCatalogueTable(ds); }

    QString lib(const QString& name) const { return QDir::cleanPath(dir.file(name)); }

    // One list "fb2-000001.inp" of the lines, its archive holding `members`.
    QString oneList(const QByteArray& lines, const QStringList& members, const QByteArray& structure = {})
    {
        InpxSpec spec;
        spec.structure = structure;
        spec.lists = {{"fb2-000001.inp", lines}};
        writeInpx(lib("lib.inpx"), spec);
        writeArchive(lib("fb2-000001.zip"), members);
        return lib("lib.inpx");
    }

    TempDir dir;
    table::Dataset ds;
};

TEST_F(InpxImport, EachBookBecomesARowLinkedToItsMember)
{
    InpBookLine second;
    second.author = "Ефремов,Иван,Антонович:";
    second.genre = "unknown_code:";
    second.title = "Туманность Андромеды";
    second.series = "";
    second.file = "202";
    second.size = "";
    InpBookLine third;
    third.author = "";
    third.genre = "";
    third.title = "Без автора";
    third.series = "Серия";
    third.serno = "0";
    third.file = "303";
    third.ext = "pdf";
    InpBookLine first;
    first.genre = "prose_classic:sf:";
    const QString inpx = oneList(first.line() + second.line("\n") + third.line(),
                                 {"readme.txt", "books/", "101.fb2", "202.fb2", "303.pdf"});

    const InpxCounts counts = importInto(ds, inpx);
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.notFound, 0);
    EXPECT_EQ(counts.deletedSkipped, 0);
    const QString archive = lib("fb2-000001.zip");
    EXPECT_EQ(inpxColumn(ds, field::BookName),
              QStringList({"Полдень, XXII век", "Туманность Андромеды", "Без автора"}));
    EXPECT_EQ(inpxColumn(ds, field::Author), QStringList({"Стругацкий Аркадий", "Ефремов Иван", ""}));
    EXPECT_EQ(inpxColumn(ds, field::Topic), QStringList({"Классическая проза", "unknown_code", ""}));
    EXPECT_EQ(inpxColumn(ds, field::Comment), QStringList({"Мир Полудня № 3", "", "Серия"}));
    EXPECT_EQ(inpxColumn(ds, field::Size), QStringList({"345678", "", "345678"}));
    EXPECT_EQ(inpxColumn(ds, field::FileName), QStringList({archive, archive, archive}));
    // readme.txt is entry 0, the folder takes no number.
    EXPECT_EQ(inpxColumn(ds, field::Arc), QStringList({"1", "2", "3"}));
    EXPECT_EQ(inpxColumn(ds, field::Alter), QStringList({"", "", "Y"}));
}

TEST_F(InpxImport, MembersAreFoundByStoredPathThenBareNameInEitherNameEncoding)
{
    InpxSpec spec;
    QByteArray lines;
    for (const QByteArray& file : {QByteArray("101"), QByteArray("Книга"), QByteArray("Повесть"), QByteArray("102"),
                                   QByteArray("other/101"), QByteArray("нет")}) {
        InpBookLine book;
        book.file = file;
        lines += book.line();
    }
    spec.lists = {{"fb2-000001.inp", lines}};
    writeInpx(lib("lib.inpx"), spec);
    makeZip(lib("fb2-000001.zip"),
            {{"readme.txt", "x"},
             {"books/", {}, true},
             {"books/101.fb2", "x"},               // 1: found by its bare name
             {"other/101.fb2", "x"},               // 2: the same bare name again, found by its path only
             {"Книга.fb2", "x"},                   // 3: a UTF-8 name
             {"\x8f\xae\xa2\xa5\xe1\xe2\xec.fb2", "x", false, true}, // 4: "Повесть.fb2" in the DOS code page
             {"other/102.fb2", "x"},               // 5: loses to the stored path below
             {"102.fb2", "x"}});                   // 6

    const InpxCounts counts = importInto(ds, lib("lib.inpx"));
    EXPECT_EQ(counts.added, 5);
    EXPECT_EQ(counts.notFound, 1);
    EXPECT_EQ(inpxColumn(ds, field::Arc), QStringList({"1", "3", "4", "6", "2"}));
}

struct ExtCase {
    QByteArray ext;
    QString alter;
};

TEST_F(InpxImport, BooksTheReaderCannotShowGoToTheExternalProgram)
{
    const ExtCase cases[] = {{"fb2", ""}, {"FB2", ""}, {"txt", ""}, {"rtf", ""}, {"epub", ""}, {"Epub", ""},
                             {"", ""},    {"pdf", "Y"}, {"djvu", "Y"}, {"doc", "Y"}, {"epub2", "Y"}};
    QByteArray lines;
    QStringList members;
    QStringList expected;
    int n = 0;
    for (const ExtCase& c : cases) {
        InpBookLine book;
        book.file = QByteArray::number(100 + n++);
        book.ext = c.ext;
        lines += book.line();
        members.append(QString::fromLatin1(c.ext.isEmpty() ? book.file : book.file + '.' + c.ext));
        expected.append(c.alter);
    }
    oneList(lines, members);
    ASSERT_EQ(importInto(ds, lib("lib.inpx")).added, int(std::size(cases)));
    EXPECT_EQ(inpxColumn(ds, field::Alter), expected);
}

TEST_F(InpxImport, AuthorsThatFitTheFieldWhole)
{
    InpBookLine many;
    // Five authors of 19 characters each: three fit the 70 characters with their separators.
    many.author = "Иванов-Петров,Алексей,:Сидоров-Козлов,Николай,:Кузнецова-Белая,Мария,:Орлов-Соколов,Дмитрий,:"
                  "Лебедев-Зайцев,Евгений,:";
    InpBookLine longOne;
    longOne.file = "102";
    longOne.author = QByteArray(80, 'W') + ",Имя,:";
    oneList(many.line() + longOne.line(), {"101.fb2", "102.fb2"});
    importInto(ds, lib("lib.inpx"));
    const QStringList authors = inpxColumn(ds, field::Author);
    ASSERT_EQ(authors.size(), 2);
    EXPECT_EQ(authors[0], QStringLiteral("Иванов-Петров Алексей, Сидоров-Козлов Николай, Кузнецова-Белая Мария"));
    EXPECT_EQ(authors[1], QString(70, u'W'));
}

struct LayoutCase {
    const char* name;
    QByteArray structure;
    QByteArray line;
    QString title, author, comment, arc;
};

TEST_F(InpxImport, LayoutsOfStructureInfo)
{
    const LayoutCase cases[] = {
        {"none: the default", {}, InpBookLine().line(), "Полдень, XXII век", "Стругацкий Аркадий", "Мир Полудня № 3", "0"},
        {"default written out", "AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;LANG;LIBRATE;KEYWORDS;",
         InpBookLine().line(), "Полдень, XXII век", "Стругацкий Аркадий", "Мир Полудня № 3", "0"},
        {"with INSNO and an unknown column", "author;genre;title;series;serno;file;size;libid;del;ext;date;insno;whatever;lang",
         inpLine({"Лем,Станислав,:", "sf:", "Солярис", "", "", "102", "10", "1", "0", "fb2", "d", "1", "x", "ru"}),
         "Солярис", "Лем Станислав", "", "1"},
        {"reordered, no trailing separator", "FILE;EXT;TITLE;AUTHOR;SERIES;SERNO",
         QByteArray("101\x04" "fb2\x04Пикник\x04Стругацкий,Борис,:\x04Сталкер\x04" "2\n"), "Пикник", "Стругацкий Борис",
         "Сталкер № 2", "0"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        table::Dataset fresh;
        newCatalogueTable(fresh);
        oneList(c.line, {"101.fb2", "102.fb2"}, c.structure);
        const InpxCounts counts = importInto(fresh, lib("lib.inpx"));
        ASSERT_EQ(counts.added, 1);
        EXPECT_EQ(inpxColumn(fresh, field::BookName), QStringList{c.title});
        EXPECT_EQ(inpxColumn(fresh, field::Author), QStringList{c.author});
        EXPECT_EQ(inpxColumn(fresh, field::Comment), QStringList{c.comment});
        EXPECT_EQ(inpxColumn(fresh, field::Arc), QStringList{c.arc});
    }
}

TEST_F(InpxImport, DeletedBooksAreSkippedUnlessAskedFor)
{
    InpBookLine deleted;
    deleted.file = "102";
    deleted.del = "1";
    oneList(InpBookLine().line() + deleted.line(), {"101.fb2", "102.fb2"});

    const InpxCounts skipped = importInto(ds, lib("lib.inpx"));
    EXPECT_EQ(skipped.added, 1);
    EXPECT_EQ(skipped.deletedSkipped, 1);

    table::Dataset all;
    newCatalogueTable(all);
    InpxOptions options;
    options.includeDeleted = true;
    const InpxCounts included = importInto(all, lib("lib.inpx"), options);
    EXPECT_EQ(included.added, 2);
    EXPECT_EQ(included.deletedSkipped, 0);
    EXPECT_EQ(inpxColumn(all, field::Arc), QStringList({"0", "1"}));
}

TEST_F(InpxImport, MissingArchivesMembersAndDamagedArchivesAreCounted)
{
    InpBookLine missingMember;
    missingMember.file = "999";
    InpxSpec spec;
    spec.lists = {{"fb2-000001.inp", InpBookLine().line() + missingMember.line()},
                  {"fb2-000002.inp", InpBookLine().line() + InpBookLine().line()}, // no archive
                  {"fb2-000003.inp", InpBookLine().line()}};                         // not a zip
    writeInpx(lib("lib.inpx"), spec);
    writeArchive(lib("fb2-000001.zip"), {"101.fb2"});
    QFile junk(lib("fb2-000003.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a zip archive at all");
    junk.close();

    const InpxCounts counts = importInto(ds, lib("lib.inpx"));
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.notFound, 4);
    EXPECT_EQ(counts.damagedArchives, QStringList{lib("fb2-000003.zip")});
    EXPECT_EQ(ds.recordCount(), 1);
}

struct FolderCase {
    const char* name;
    QByteArray folder;
    bool imported;
};

TEST_F(InpxImport, FolderNamesTheArchiveInsideTheLibraryOnly)
{
    const QByteArray structure = "AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;INSNO;FOLDER;LANG;";
    QDir(dir.path()).mkpath(QStringLiteral("library/sub"));
    writeArchive(dir.file(QStringLiteral("library/sub/other.zip")), {"7.fb2"});
    writeArchive(dir.file(QStringLiteral("outside.zip")), {"7.fb2"});
    const FolderCase cases[] = {
        {"relative", "sub/other.zip", true},
        {"backslashes", "sub\\other.zip", true},
        {"through a dot-dot that stays inside", "sub/../sub/other.zip", true},
        {"parent folder", "../outside.zip", false},
        {"absolute", QFile::encodeName(dir.file(QStringLiteral("outside.zip"))), false},
        {"drive", "C:\\outside.zip", false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        InpxSpec spec;
        spec.structure = structure;
        spec.lists = {{"x.inp", inpLine({"А,Б,:", "sf:", "Т", "", "", "7", "1", "1", "0", "fb2", "d", "1", c.folder, "ru"})}};
        writeInpx(dir.file(QStringLiteral("library/index.inpx")), spec);
        table::Dataset fresh;
        newCatalogueTable(fresh);
        const InpxCounts counts = importInto(fresh, dir.file(QStringLiteral("library/index.inpx")));
        EXPECT_EQ(counts.added, c.imported ? 1 : 0);
        EXPECT_EQ(counts.outsideLibrary, c.imported ? 0 : 1);
        if (c.imported) {
            EXPECT_EQ(inpxColumn(fresh, field::FileName),
                      QStringList{QDir::cleanPath(dir.file(QStringLiteral("library/sub/other.zip")))});
        }
    }
}

TEST_F(InpxImport, TheLibraryFolderCanLieElsewhere)
{
    QDir(dir.path()).mkpath(QStringLiteral("books"));
    InpxSpec spec;
    spec.lists = {{"fb2-000001.inp", InpBookLine().line()}};
    writeInpx(lib("lib.inpx"), spec);
    writeArchive(dir.file(QStringLiteral("books/fb2-000001.zip")), {"101.fb2"});
    EXPECT_FALSE(exchange::inpx::archivesBesideIndex(exchange::inpx::InpxIndex::read(lib("lib.inpx"))));

    InpxOptions options;
    options.libraryFolder = dir.file(QStringLiteral("books"));
    EXPECT_EQ(importInto(ds, lib("lib.inpx"), options).added, 1);
    EXPECT_EQ(inpxColumn(ds, field::FileName), QStringList{QDir::cleanPath(dir.file(QStringLiteral("books/fb2-000001.zip")))});
}

struct BadIndexCase {
    const char* name;
    std::function<void(const QString& path)> make;
    QString message;
};

TEST_F(InpxImport, BadIndexesAreRefusedWithTheirMessage)
{
    const BadIndexCase cases[] = {
        {"not a zip", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("not a zip"); },
         "Файл lib.inpx не является INPX-индексом или повреждён!"},
        {"missing", [](const QString& p) { QFile::remove(p); }, "Файл lib.inpx не является INPX-индексом или повреждён!"},
        {"truncated",
         [](const QString& p) {
             InpxSpec spec;
             spec.lists = {{"a.inp", InpBookLine().line().repeated(200)}};
             writeInpx(p, spec);
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             f.resize(f.size() / 2);
         },
         "Файл lib.inpx не является INPX-индексом или повреждён!"},
        {"damaged list data",
         [](const QString& p) {
             makeZip(p, {{"a.inp", InpBookLine().line().repeated(3), false, false, {}, true}});
             damageFile(p, "Полдень");
         },
         "Файл lib.inpx не является INPX-индексом или повреждён!"},
        {"no lists", [](const QString& p) { writeInpx(p, InpxSpec{}); }, "В INPX-индексе нет списков книг (*.inp)!"},
        {"structure without FILE",
         [](const QString& p) {
             InpxSpec spec;
             spec.structure = "AUTHOR;GENRE;TITLE;";
             spec.lists = {{"a.inp", InpBookLine().line()}};
             writeInpx(p, spec);
         },
         "В описании структуры INPX-индекса (structure.info) нет поля FILE!"},
        {"list not UTF-8",
         [](const QString& p) {
             InpxSpec spec;
             spec.lists = {{"a.inp", InpBookLine().line()}, {"b.inp", "\xCC\xE8\xF0\x04" "1\x04\n"}};
             writeInpx(p, spec);
         },
         "Список книг b.inp не в кодировке UTF-8!"},
    };
    for (const BadIndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = lib("lib.inpx");
        QFile::remove(path);
        c.make(path);
        try {
            exchange::inpx::InpxIndex::read(path);
            ADD_FAILURE() << "read without error";
        } catch (const InpxError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(InpxImport, TheIndexTellsItsNameVersionAndBooks)
{
    InpxSpec spec;
    spec.lists = {{"a.inp", InpBookLine().line() + "\r\n" + InpBookLine().line("\n")}, {"b.inp", InpBookLine().line()}};
    writeInpx(lib("lib.inpx"), spec);
    const auto index = exchange::inpx::InpxIndex::read(lib("lib.inpx"));
    EXPECT_EQ(index.collection, QStringLiteral("Тестовая библиотека"));
    EXPECT_EQ(index.version, QStringLiteral("20170131"));
    EXPECT_EQ(index.bookCount, 3);
    EXPECT_EQ(index.lists.size(), 2);
}

TEST_F(InpxImport, ImportingAgainAddsOnlyNewBooksAndKeepsReadingState)
{
    oneList(InpBookLine().line(), {"101.fb2", "102.fb2"});
    ASSERT_EQ(importInto(ds, lib("lib.inpx")).added, 1);
    // The reader's progress and the user's own comment on the imported row.
    ds.first();
    table::editAndPost(ds, [&] {
        ds.setValue(field::Pos, 5000);
        ds.setValue(field::Percent, 42);
        ds.setValue(field::First, QDate(2024, 5, 1));
        ds.setValue(field::Comment, QStringLiteral("моё"));
        ds.setValue(field::Oem, QStringLiteral("U"));
    });

    InpBookLine newer;
    newer.file = "102";
    newer.title = "Новая книга";
    oneList(InpBookLine().line() + newer.line() + newer.line(), {"101.fb2", "102.fb2"});
    // A filtered view must not hide the rows that are there already.
    ds.setFilterText(QStringLiteral("_BookName = 'ничего такого'"));
    ds.setFiltered(true);
    const InpxCounts counts = importInto(ds, lib("lib.inpx"));
    ds.setFiltered(false);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.alreadyThere, 2);
    EXPECT_EQ(inpxColumn(ds, field::BookName), QStringList({"Полдень, XXII век", "Новая книга"}));
    EXPECT_EQ(inpxColumn(ds, field::Pos), QStringList({"5000", ""}));
    EXPECT_EQ(inpxColumn(ds, field::Percent), QStringList({"42", ""}));
    EXPECT_EQ(inpxColumn(ds, field::First), QStringList({"01.05.2024", ""}));
    EXPECT_EQ(inpxColumn(ds, field::Comment), QStringList({"моё", "Мир Полудня № 3"}));
    EXPECT_EQ(inpxColumn(ds, field::Oem), QStringList({"U", ""}));

    EXPECT_EQ(importInto(ds, lib("lib.inpx")).added, 0);
    EXPECT_EQ(ds.recordCount(), 2);
}

} // namespace
} // namespace folianto::test
