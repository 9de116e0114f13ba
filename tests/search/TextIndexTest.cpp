/*
 * Drives the text index directly. Each test writes a catalogue, turns its rows into books with
 * catalogueBooks, updates an index in its own cache folder, then searches it. The helpers build a
 * new TextIndex for every update and search, so each step reads the index back from disk rather
 * than sharing one object's state. Between them the tests cover word forms, encodings and formats,
 * phrases and stop words, reindexing counts, stopping part way, damaged or unwritable folders,
 * per-catalogue folders, long books split into parts, and ranking.
 */
#include "SearchFixture.h"
#include "util/FileSystemTestSupport.h"
#include "search/CatalogueBooks.h"
#include "search/TextIndex.h"

#include <QFile>
#include <QSet>
#include <unistd.h>

namespace folianto::test {
namespace {

class TextIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books = writeSevenBooks(dir);
        cataloguePath = dir.file(QStringLiteral("lib.bon"));
        writeCatalogue(cataloguePath, books);
    }
    // Opens the catalogue file as a dataset and derives the book list from its rows. It is called
    // again after every catalogue rewrite, so the list always matches the file.
    search::CatalogueBooks load(const QString& path)
    {
        table::Dataset ds;
        ds.setFileName(path);
        ds.open();
        return search::catalogueBooks(ds, path);
    }
    // Runs one update on a new index object and keeps that object's notice. The damaged-index test
    // reads the notice after the call.
    search::IndexCounts indexCatalogue(const QString& path)
    {
        search::TextIndex index(path, cacheRoot());
        const search::IndexCounts counts = index.update(load(path).books);
        notice = index.notice();
        return counts;
    }
    // The titles of the books found, as a set.
    QSet<QString> found(const QString& query)
    {
        // Hits are mapped back to titles by recomputing bookKey from each fixture book's file and
        // archive entry. A hit whose key matches no book in the books vector adds no title.
        QSet<QString> titles;
        const search::CatalogueBooks cat = load(cataloguePath);
        for (const search::SearchHit& hit : search::TextIndex(cataloguePath, cacheRoot()).search(query).hits)
            for (const CatalogueBook& b : books)
                if (search::bookKey(b.file, b.arc) == hit.key)
                    titles.insert(b.title);
        return titles;
    }
    // Every index in these tests lives under dir/cache, so nothing escapes the temporary folder.
    QString cacheRoot() const { return dir.file(QStringLiteral("cache")); }

    TempDir dir;
    std::vector<CatalogueBook> books;
    QString cataloguePath;
    QString notice;
};

// what labels the failing case in the expectation message. titles is the exact set expected, and
// an empty set means no book may match.
struct QueryCase {
    const char* what;
    QString query;
    QSet<QString> titles;
};

TEST_F(TextIndexTest, FindsWordsByTheirFormsInEveryFormat)
{
    const search::IndexCounts first = indexCatalogue(cataloguePath);
    EXPECT_EQ(first.indexed, 7);
    EXPECT_EQ(first.failed, 0);
    // Matching ignores case and treats е and ё as the same letter in either direction. Quotes
    // require the words adjacent and in order, while unquoted words may come in any order but must
    // all occur in one book. The same lookup works across text encodings, RTF, FictionBook and
    // zipped FictionBook. Embedded picture data is not searchable. A stop word beside a real word
    // is dropped rather than refused.
    const QueryCase cases[] = {
        {"another form of the word", QStringLiteral("кашалот"), {QStringLiteral("Кит")}},
        {"upper case", QStringLiteral("КАШАЛОТЫ"), {QStringLiteral("Кит")}},
        {"е for ё (CP866 book)", QStringLiteral("елка"), {QStringLiteral("Ёлка")}},
        {"ё in the query", QStringLiteral("ёжик"), {QStringLiteral("Ёлка")}},
        {"ё for е", QStringLiteral("ёжика"), {QStringLiteral("Ёлка")}},
        {"a phrase", QStringLiteral("\"белого кита\""), {QStringLiteral("Кит")}},
        {"a phrase in the wrong order", QStringLiteral("\"кита белого\""), {}},
        {"words in any order", QStringLiteral("кита белого"), {QStringLiteral("Кит")}},
        {"all words must occur", QStringLiteral("кашалоты ёлка"), {}},
        {"KOI8-R text", QStringLiteral("поезда"), {QStringLiteral("Поезд")}},
        {"UTF-8 text", QStringLiteral("полночь"), {QStringLiteral("Часы")}},
        {"RTF", QStringLiteral("мыши амбар"), {QStringLiteral("Кот")}},
        {"FictionBook", QStringLiteral("верблюд"), {QStringLiteral("Верблюд")}},
        {"FictionBook in a zip", QStringLiteral("маяки"), {QStringLiteral("Маяк")}},
        {"not the FictionBook's pictures", QStringLiteral("UXVpcnJlbA"), {}},
        {"a word in no book", QStringLiteral("бегемот"), {}},
        {"a stop word beside a word", QStringLiteral("кот и"), {QStringLiteral("Кот")}},
    };
    for (const QueryCase& c : cases)
        EXPECT_EQ(found(c.query), c.titles) << c.what;
}

TEST_F(TextIndexTest, QueriesOfStopWordsOrSymbolsAreRefused)
{
    indexCatalogue(cataloguePath);
    // The three queries hold only stop words, only symbols, or a quoted lone stop word. Each must
    // throw SearchError with the fixed text. A search that returns normally is recorded as a
    // failure.
    for (const QString& query : {QStringLiteral("и в на"), QStringLiteral("!!! --- ..."), QStringLiteral("\"и\"")}) {
        try {
            search::TextIndex(cataloguePath, cacheRoot()).search(query);
            ADD_FAILURE() << "no message for " << query.toStdString();
        } catch (const search::SearchError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("В запросе нет слов для поиска: одни служебные слова или знаки."));
        }
    }
}

// The second run over an unchanged catalogue must read nothing. Then one book grows, one file is
// deleted and one row is dropped.
TEST_F(TextIndexTest, ReindexReadsOnlyChangedBooksAndDropsTheGone)
{
    indexCatalogue(cataloguePath);
    const search::IndexCounts again = indexCatalogue(cataloguePath);
    EXPECT_EQ(again.indexed, 0);
    EXPECT_EQ(again.unchanged, 7);

    // The whale book gets new text; the train book's file is deleted; the clock book's row goes.
    QFile whale(books[0].file);
    ASSERT_TRUE(whale.open(QIODevice::Append));
    whale.write(codepage::toCp1251(QStringLiteral("Гарпунщик Квикег метнул гарпун.\r\n")));
    whale.close();
    ASSERT_TRUE(QFile::remove(books[2].file));
    std::vector<CatalogueBook> fewer = books;
    fewer.erase(fewer.begin() + 3);
    writeCatalogue(cataloguePath, fewer);

    // Worked count: the catalogue now has six rows. One row has no file, and together with the
    // dropped row that gives removed 2. The grown book gives indexed 1, and the rest give
    // unchanged 4. A missing file counts as removed, not failed.
    const search::IndexCounts changed = indexCatalogue(cataloguePath);
    EXPECT_EQ(changed.indexed, 1);
    EXPECT_EQ(changed.unchanged, 4);
    EXPECT_EQ(changed.removed, 2);
    EXPECT_EQ(changed.failed, 0);
    // found still matches against all seven fixture books, so a removed book would show up here if
    // the index had kept its words.
    EXPECT_EQ(found(QStringLiteral("гарпун")), QSet<QString>{QStringLiteral("Кит")});
    EXPECT_EQ(found(QStringLiteral("поезд")), QSet<QString>{});
    EXPECT_EQ(found(QStringLiteral("полночь")), QSet<QString>{});
}

TEST_F(TextIndexTest, UnreadableBooksAreCountedAndSkipped)
{
    std::vector<CatalogueBook> more = books;
    // A file that starts with a zip signature but has no valid archive behind it, and a row naming
    // archive entry 5 of an existing zip. Both fail while the seven good books are indexed.
    more.push_back({QStringLiteral("Битый"), {}, dir.write(QStringLiteral("books/broken.zip"), QByteArray("PK\x03\x04 not a zip"))});
    more.push_back({QStringLiteral("Нет записи"), {}, books[6].file, 5});
    writeCatalogue(cataloguePath, more);
    const search::IndexCounts counts = indexCatalogue(cataloguePath);
    EXPECT_EQ(counts.indexed, 7);
    EXPECT_EQ(counts.failed, 2);
    // They are tried again next time, and the others stay.
    const search::IndexCounts again = indexCatalogue(cataloguePath);
    EXPECT_EQ(again.unchanged, 7);
    EXPECT_EQ(again.failed, 2);
}

TEST_F(TextIndexTest, StoppedUpdateKeepsWhatWasIndexedAndGoesOnNextTime)
{
    search::IndexOptions options;
    std::vector<std::pair<int, int>> steps;
    // The step callback receives how many books are done and the total, and its return value
    // decides whether to go on. Returning false at done 3 stops after three books. The recorded
    // calls are therefore (0,7) through (3,7).
    options.step = [&](int done, int total) {
        steps.emplace_back(done, total);
        return done < 3;
    };
    const search::IndexCounts stopped = search::TextIndex(cataloguePath, cacheRoot()).update(load(cataloguePath).books, options);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.indexed, 3);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
    // The stopped run kept its work. A full run finds those 3 unchanged, indexes the remaining 4
    // and removes none.
    const search::IndexCounts rest = indexCatalogue(cataloguePath);
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(rest.unchanged, 3);
    EXPECT_EQ(rest.indexed, 4);
    EXPECT_EQ(rest.removed, 0);
}

TEST_F(TextIndexTest, WordAndHtmlDocumentsAreLeftOutWithoutConversion)
{
    std::vector<CatalogueBook> more = books;
    // An HTML document is counted in needConversion, not failed, and its words cannot be found.
    more.push_back({QStringLiteral("Документ"), {}, dir.write(QStringLiteral("books/doc.html"), "<p>бегемот</p>")});
    writeCatalogue(cataloguePath, more);
    const search::IndexCounts counts = indexCatalogue(cataloguePath);
    EXPECT_EQ(counts.needConversion, 1);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_EQ(found(QStringLiteral("бегемот")), QSet<QString>{});
}

TEST_F(TextIndexTest, DamagedIndexIsBuiltAgainWithAMessage)
{
    indexCatalogue(cataloguePath);
    const QString folder = search::TextIndex(cataloguePath, cacheRoot()).folder();
    // Every file in the index folder is overwritten with 300 'x' bytes. The next update must
    // notice the damage, rebuild all 7 books and set the notice text.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(300, 'x'));
    }
    const search::IndexCounts counts = indexCatalogue(cataloguePath);
    EXPECT_EQ(notice, QStringLiteral("Текстовый индекс был повреждён и построен заново."));
    EXPECT_EQ(counts.indexed, 7);
    EXPECT_EQ(found(QStringLiteral("кашалот")), QSet<QString>{QStringLiteral("Кит")});
}

TEST_F(TextIndexTest, MovedCatalogueGetsItsOwnIndex)
{
    indexCatalogue(cataloguePath);
    const QString moved = dir.file(QStringLiteral("elsewhere/lib.bon"));
    QDir().mkpath(QFileInfo(moved).absolutePath());
    ASSERT_TRUE(QFile::rename(cataloguePath, moved));
    // The index folder depends on the catalogue's path. A moved catalogue gets a different folder
    // under the same cache root and starts from nothing: 7 indexed, 0 unchanged.
    EXPECT_NE(search::TextIndex(moved, cacheRoot()).folder(), search::TextIndex(cataloguePath, cacheRoot()).folder());
    const search::IndexCounts counts = indexCatalogue(moved);
    EXPECT_EQ(counts.indexed, 7);
    EXPECT_EQ(counts.unchanged, 0);
    EXPECT_TRUE(search::TextIndex(moved, cacheRoot()).folder().startsWith(cacheRoot()));
}

TEST_F(TextIndexTest, IndexFolderThatIsAFileGivesAClearMessage)
{
    // A plain file where the cache folder should be makes update throw SearchError. The message
    // names the index folder with native separators.
    dir.write(QStringLiteral("cache"), "not a folder");
    search::TextIndex index(cataloguePath, cacheRoot());
    try {
        index.update(load(cataloguePath).books);
        ADD_FAILURE() << "no message";
    } catch (const search::SearchError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Нельзя записать текстовый индекс в папку ") + QDir::toNativeSeparators(index.folder()));
    }
}

TEST_F(TextIndexTest, UnwritableIndexFolderGivesAClearMessage)
{
    QDir().mkpath(cacheRoot());
    ASSERT_TRUE(test::setMode(dir.path(), 0755));
    // Mode 0500 leaves the cache root readable but not writable by its owner. The parent is set to
    // 0755 so another user can still reach it.
    ASSERT_TRUE(test::setMode(cacheRoot(), 0500));
    // Folder permissions do not bind the super-user: a root run tries it as "nobody".
    if (test::runningAsRoot()) {
        ASSERT_TRUE(test::giveTreeToNobody(cacheRoot()));
    }
    const auto all = load(cataloguePath).books;
    search::TextIndex index(cataloguePath, cacheRoot());
    const QString expected = QStringLiteral("Нельзя записать текстовый индекс в папку ") + QDir::toNativeSeparators(index.folder());
    // told is true only when the update, run as the other user, threw SearchError with exactly the
    // expected text. An update that returns normally gives false.
    const std::optional<bool> told = test::runAsUser([&] {
        try {
            search::TextIndex asUser(cataloguePath, cacheRoot());
            asUser.update(all);
        } catch (const search::SearchError& e) {
            return e.text() == expected;
        }
        return false;
    });
    // Gives the owner write access back before the result is checked.
    test::setMode(cacheRoot(), 0700);
    EXPECT_EQ(told, std::optional<bool>(true));
}

TEST_F(TextIndexTest, LongBookIsIndexedInPartsAndFoundToTheEnd)
{
    // Over three parts of text: words at the start, in the middle and at the very end.
    QByteArray text = codepage::toCp1251(QStringLiteral("Начало книги про аиста.\r\n"));
    const QByteArray line = codepage::toCp1251(QStringLiteral("Обычная строка скучного текста без особых слов.\r\n"));
    // The text is grown to at least three parts' worth of bytes, then a final line adds the
    // flamingo. The start, the middle and the very end of the book all end up in different parts.
    while (text.size() < 3 * search::TextIndex::kPartLength)
        text += line;
    text += codepage::toCp1251(QStringLiteral("В самом конце пришёл розовый фламинго.\r\n"));
    std::vector<CatalogueBook> one{{QStringLiteral("Длинная"), {}, dir.write(QStringLiteral("books/long.txt"), text)}};
    books = one;
    writeCatalogue(cataloguePath, one);
    EXPECT_EQ(indexCatalogue(cataloguePath).indexed, 1);
    EXPECT_EQ(found(QStringLiteral("аист")), QSet<QString>{QStringLiteral("Длинная")});
    EXPECT_EQ(found(QStringLiteral("\"розовый фламинго\"")), QSet<QString>{QStringLiteral("Длинная")});
    const search::SearchResult r = search::TextIndex(cataloguePath, cacheRoot()).search(QStringLiteral("фламинго"));
    ASSERT_EQ(r.hits.size(), 1u); // one hit per book, however many parts
    // The part index of the hit must be 2 or more, so the hit comes from a late part, not the
    // first. The snippet is cut from that part's text, re-read from the book's source.
    EXPECT_GE(r.part(0), 2);
    const QString snippet = r.snippet(search::TextIndex::partText(load(cataloguePath).books[0].source, r.part(0)));
    // The passage is the book's own text, ё included.
    EXPECT_TRUE(snippet.contains(QStringLiteral("пришёл розовый фламинго"))) << snippet.toStdString();
}

TEST_F(TextIndexTest, BooksWithMoreOfTheWordComeFirst)
{
    // "Редко" names the elephant once, followed by twenty repeats of weather text. "Часто" uses
    // the word in many forms in a short text.
    const QString once = QStringLiteral("Однажды мимо прошёл слон, и больше о нём ничего. ") +
                         QStringLiteral("Дальше был длинный рассказ о погоде, дожде, ветре и облаках. ").repeated(20);
    const QString often = QStringLiteral("Слон, слоны, слону: книга о слонах, где слон на каждой странице. Слон!");
    std::vector<CatalogueBook> two{
        {QStringLiteral("Редко"), {}, dir.write(QStringLiteral("books/once.txt"), codepage::toCp1251(once))},
        {QStringLiteral("Часто"), {}, dir.write(QStringLiteral("books/often.txt"), codepage::toCp1251(often))}};
    books = two;
    writeCatalogue(cataloguePath, two);
    indexCatalogue(cataloguePath);
    const search::SearchResult r = search::TextIndex(cataloguePath, cacheRoot()).search(QStringLiteral("слон"));
    ASSERT_EQ(r.hits.size(), 2u);
    // The book with more of the word comes first. Plain files use archive entry 0 in bookKey.
    EXPECT_EQ(r.hits[0].key, search::bookKey(two[1].file, 0));
    EXPECT_EQ(r.hits[1].key, search::bookKey(two[0].file, 0));
}

} // namespace
} // namespace folianto::test
