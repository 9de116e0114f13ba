// The INPX index's parts read alone: structure.info, the book lines of a list, the UTF-8 check.

#include "exchange/inpx/InpLines.h"
#include "exchange/inpx/InpStructure.h"

#include <gtest/gtest.h>
#include <vector>

namespace folianto::exchange::inpx {
namespace {

struct StructureCase {
    const char* text;
    bool valid;
    int file, title, author, ext, folder, columns;
};

TEST(InpxStructure, PositionsFromTheNamesIgnoringCaseAndATrailingSemicolon)
{
    const StructureCase cases[] = {
        {"AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;LANG;LIBRATE;KEYWORDS", true, 5, 2, 0, 9, -1, 14},
        {"author;genre;title;series;serno;file;size;libid;del;ext;date;lang;keywords;", true, 5, 2, 0, 9, -1, 13},
        {"AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;INSNO;FOLDER;LANG;LIBRATE;KEYWORDS;\r\n", true,
         5, 2, 0, 9, 12, 16},
        {"FILE;EXT;TITLE", true, 0, 2, -1, 1, -1, 3},
        {" Title ; File ;Unknown;Ext", true, 1, 0, -1, 3, -1, 4},
        {"AUTHOR;GENRE;TITLE;SERIES", false, -1, -1, -1, -1, -1, 0},
        {"", false, -1, -1, -1, -1, -1, 0},
    };
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = InpStructure::parse(QByteArray(c.text));
        ASSERT_EQ(s.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(s->file, c.file);
        EXPECT_EQ(s->title, c.title);
        EXPECT_EQ(s->author, c.author);
        EXPECT_EQ(s->ext, c.ext);
        EXPECT_EQ(s->folder, c.folder);
        EXPECT_EQ(s->columns, c.columns);
    }
    const InpStructure standard = InpStructure::standard();
    EXPECT_EQ(standard.author, 0);
    EXPECT_EQ(standard.serno, 4);
    EXPECT_EQ(standard.del, 8);
    EXPECT_EQ(standard.columns, 14);
}

std::vector<InpBook> booksOf(const QByteArray& data, int* malformed = nullptr,
                             const InpStructure& layout = InpStructure::standard())
{
    std::vector<InpBook> books;
    int bad = 0;
    readInpLines(data, layout, [&](const InpLine& l) { books.push_back(l.book()); }, [&] { ++bad; });
    if (malformed)
        *malformed = bad;
    return books;
}

const QByteArray kLine = QByteArray("Стругацкий,Аркадий,Натанович:Стругацкий,Борис,Натанович:\x04sf_social:sf:\x04"
                                    "Полдень, XXII век\x04Мир Полудня\x04" "3\x04" "101\x04" "345678\x04" "101\x04" "0\x04"
                                    "fb2\x04" "2017-01-31\x04ru\x04" "5\x04\x04");

TEST(InpxLines, AFullLineGivesEveryField)
{
    const auto books = booksOf(kLine + "\r\n");
    ASSERT_EQ(books.size(), 1u);
    const InpBook& b = books[0];
    EXPECT_EQ(b.title, QStringLiteral("Полдень, XXII век"));
    EXPECT_EQ(b.authors, QStringList({QStringLiteral("Стругацкий Аркадий"), QStringLiteral("Стругацкий Борис")}));
    EXPECT_EQ(b.genre, QStringLiteral("sf_social"));
    EXPECT_EQ(b.series, QStringLiteral("Мир Полудня"));
    EXPECT_EQ(b.serno, 3);
    EXPECT_EQ(b.file, QStringLiteral("101"));
    EXPECT_EQ(b.ext, QStringLiteral("fb2"));
    EXPECT_EQ(b.size, 345678);
    EXPECT_FALSE(b.deleted);
    EXPECT_TRUE(b.folder.isEmpty());
}

struct LinesCase {
    const char* name;
    QByteArray data;
    int books;
    int malformed;
};

TEST(InpxLines, LineEndsBlankLinesStraySeparatorsAndShortLines)
{
    const LinesCase cases[] = {
        {"CR LF", kLine + "\r\n" + kLine + "\r\n", 2, 0},
        {"LF", kLine + "\n" + kLine + "\n", 2, 0},
        {"no end after the last line", kLine + "\n" + kLine, 2, 0},
        {"blank lines", "\r\n" + kLine + "\n\n  \r\n" + kLine + "\n\r\n", 2, 0},
        {"without the trailing separator", kLine.chopped(1) + "\n", 1, 0},
        {"stray separator", kLine + "\x04" + "extra\n" + kLine + "\n", 1, 1},
        {"stray separator in the middle", QByteArray("a\x04\x04g\x04t\x04s\x04" "1\x04" "5\x04" "6\x04" "7\x04" "0\x04"
                                                     "fb2\x04" "d\x04l\x04r\x04k\x04\n"), 0, 1},
        {"short line", QByteArray("Автор,Имя,:\x04prose:\x04Книга\x04\x04\x04" "77\n"), 1, 0},
        {"too short for a file name", QByteArray("Автор,Имя,:\x04prose:\x04Книга\n"), 0, 1},
        {"only separators", QByteArray("\x04\x04\x04\n"), 0, 1},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        int malformed = 0;
        EXPECT_EQ(int(booksOf(c.data, &malformed).size()), c.books);
        EXPECT_EQ(malformed, c.malformed);
        EXPECT_EQ(countInpLines(c.data), c.books + c.malformed);
    }
}

TEST(InpxLines, AShortLineIsReadAsFarAsItGoes)
{
    const auto books = booksOf(QByteArray("Автор,Имя,:\x04prose:\x04Книга\x04\x04\x04" "77\n"));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].file, QStringLiteral("77"));
    EXPECT_EQ(books[0].title, QStringLiteral("Книга"));
    EXPECT_TRUE(books[0].ext.isEmpty());
    EXPECT_EQ(books[0].size, -1);
    EXPECT_FALSE(books[0].deleted);
}

TEST(InpxLines, AStrayCarriageReturnInsideALineIsABlank)
{
    QByteArray line = kLine;
    line.replace("Полдень, XXII век", "Полдень,\rXXII век");
    line.replace("\x04" "101\x04" "345678", "\x04" "101\r\x04" "345678");
    const auto books = booksOf(line + "\r\n");
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].title, QStringLiteral("Полдень, XXII век"));
    EXPECT_EQ(books[0].file, QStringLiteral("101"));
}

struct FieldCase {
    QByteArray author;
    QByteArray genre;
    QByteArray serno;
    QByteArray del;
    QStringList authors;
    QString genreCode;
    int number;
    bool deleted;
};

TEST(InpxLines, AuthorsGenresSeriesNumbersAndDeletion)
{
    const FieldCase cases[] = {
        {"Толстой,Лев,Николаевич:", "prose_classic:", "2", "0", {"Толстой Лев"}, "prose_classic", 2, false},
        {"Толстой,,:", "", "", "1", {"Толстой"}, "", 0, true},
        {",Аноним,:", ":prose:", "x", "", {"Аноним"}, "prose", 0, false},
        {"", "", "-4", "1 ", {}, "", 0, true},
        {",,:", "::", "0", "2", {}, "", 0, false},
        {"Ильф,Илья,:Петров,Евгений,:", "humor:", " 12 ", "0", {"Ильф Илья", "Петров Евгений"}, "humor", 12, false},
        {"  Гоголь , Николай ,", "", "99999999999", "0", {"Гоголь Николай"}, "", 0, false},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.author.toStdString());
        const QByteArray line = QList<QByteArray>{c.author, c.genre, "Т", "С", c.serno, "1", "10", "1", c.del, "fb2"}
                                    .join('\x04');
        const auto books = booksOf(line + "\n");
        ASSERT_EQ(books.size(), 1u);
        EXPECT_EQ(books[0].authors, c.authors);
        EXPECT_EQ(books[0].genre, c.genreCode);
        EXPECT_EQ(books[0].serno, c.number);
        EXPECT_EQ(books[0].deleted, c.deleted);
    }
}

TEST(InpxLines, Utf8Check)
{
    const std::pair<QByteArray, bool> cases[] = {
        {"plain ASCII", true},
        {"Мир Полудня", true},
        {"\xF0\x9F\x93\x96 book", true},
        {"\xCC\xE8\xF0", false},        // Windows-1251
        {"\xD0", false},                // cut short
        {"\xC0\xAF", false},            // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
        {"", true},
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(isUtf8(bytes), valid) << bytes.toHex().toStdString();
}

} // namespace
} // namespace folianto::exchange::inpx
