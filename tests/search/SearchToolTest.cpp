// folianto-cat index and search, run as processes with their own cache folder.

#include "SearchFixture.h"
#include "support/CatTool.h"

#include <QFile>
#include <QProcess>

namespace folianto::test {
namespace {

// Each test gets a fresh temporary folder holding the books and a catalogue that lists them.
// Indexes and caches from one test therefore never reach another.
class SearchToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books = writeSevenBooks(dir);
        cataloguePath = dir.file(QStringLiteral("lib.bon"));
        writeCatalogue(cataloguePath, books);
    }
    // Runs the command-line tool as a child process with XDG_CACHE_HOME pointed at the test
    // folder, so its index is written under dir/cache, which the first test checks as
    // cache/Folianto. An abnormal exit is reported as code -1, so a crash can never pass as 0 or
    // 1.
    ToolRun run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.file(QStringLiteral("cache")));
        p.setProcessEnvironment(env);
        p.start(catToolPath(), args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Splits standard output into result lines. SkipEmptyParts drops the empty piece left after
    // the final newline, so "no hits" gives an empty list.
    QStringList searchLines(const QString& query)
    {
        const ToolRun r = run({QStringLiteral("search"), cataloguePath, query});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split(u'\n', Qt::SkipEmptyParts);
    }

    TempDir dir;
    std::vector<CatalogueBook> books;
    QString cataloguePath;
};

// The first run reads all seven books. Then one book grows and another is deleted. The second run
// must read only the grown one and report 1 indexed, the other 5 unchanged and 1 removed.
TEST_F(SearchToolTest, IndexEndsWithItsCountsAndKeepsTheIndexInTheCacheFolder)
{
    const ToolRun first = run({QStringLiteral("index"), cataloguePath});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.endsWith(QStringLiteral("indexed 7, unchanged 0, removed 0, failed 0\n"))) << first.out.toStdString();
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("cache/Folianto"))).isEmpty());
    // Nothing beside the catalogue but the catalogue and its books.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("books"), QStringLiteral("cache"), QStringLiteral("lib.bon"), QStringLiteral("src")}));

    QFile tree(books[1].file);
    ASSERT_TRUE(tree.open(QIODevice::Append));
    // Appending a line changes the book's content, so the next index run has to read it again.
    tree.write(codepage::toCp866(QStringLiteral("Пришёл дед Мороз.\r\n")));
    tree.close();
    ASSERT_TRUE(QFile::remove(books[4].file));
    const ToolRun second = run({QStringLiteral("index"), cataloguePath});
    EXPECT_TRUE(second.out.endsWith(QStringLiteral("indexed 1, unchanged 5, removed 1, failed 0\n"))) << second.out.toStdString();
}

// A hit is one tab-separated line of title, author and passage. The passage shows the form found
// in the text ("кашалоты"), not the form asked for. A quoted phrase and two unquoted words each
// find their book. "маяк поезд" finds nothing, because both words must occur in one book.
TEST_F(SearchToolTest, SearchPrintsTitleAuthorAndAPassage)
{
    ASSERT_EQ(run({QStringLiteral("index"), cataloguePath}).exitCode, 0);
    const QStringList lines = searchLines(QStringLiteral("кашалот"));
    ASSERT_EQ(lines.size(), 1);
    const QStringList columns = lines[0].split(u'\t');
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0], QStringLiteral("Кит"));
    EXPECT_EQ(columns[1], QStringLiteral("Мелвилл"));
    EXPECT_TRUE(columns[2].contains(QStringLiteral("кашалоты"))) << columns[2].toStdString();

    EXPECT_EQ(searchLines(QStringLiteral("\"ночной поезд\"")).value(0).section(u'\t', 0, 0), QStringLiteral("Поезд"));
    EXPECT_EQ(searchLines(QStringLiteral("Маяк корабли")).value(0).section(u'\t', 0, 0), QStringLiteral("Маяк"));
    EXPECT_TRUE(searchLines(QStringLiteral("маяк поезд")).isEmpty());
}

// A query made only of stop words is an error: exit code 1, nothing on standard output, and the
// reason on standard error.
TEST_F(SearchToolTest, SearchRefusesAQueryOfStopWords)
{
    ASSERT_EQ(run({QStringLiteral("index"), cataloguePath}).exitCode, 0);
    const ToolRun r = run({QStringLiteral("search"), cataloguePath, QStringLiteral("и на")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("В запросе нет слов для поиска: одни служебные слова или знаки.")));
}

// A damaged zip does not stop the run. The exit code stays 0, the seven good books are indexed,
// the bad one is counted as failed and its file name goes to standard error.
TEST_F(SearchToolTest, UnreadableBookIsNamedOnStandardError)
{
    std::vector<CatalogueBook> more = books;
    more.push_back({QStringLiteral("Битый"), {}, dir.write(QStringLiteral("books/broken.zip"), "garbage")});
    writeCatalogue(cataloguePath, more);
    const ToolRun r = run({QStringLiteral("index"), cataloguePath});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("indexed 7, unchanged 0, removed 0, failed 1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("broken.zip"))) << r.err.toStdString();
}

} // namespace
} // namespace folianto::test
