/*
 * Tests the feeds of the OPDS service: the root, authors, topics, titles by first letter, reading
 * and recent lists, search, paging, ids and not-found answers. The fixture writes a six-row
 * catalogue in SetUp but builds the OpdsService lazily in service(), so a test can rewrite the
 * catalogue before its first request. Feeds are fetched in-process with get and read back with
 * parseFeed. Most checks compare the ordered list of entry titles.
 */
#include "OpdsFixture.h"

#include <QUrl>
#include <set>

using namespace folianto;
using namespace folianto::test;
using server::OpdsService;

namespace {

class OpdsFeedsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue = dir.file(QStringLiteral("library.bon"));
        // Percents and last-read dates feed the reading and recent lists. The rows with no author
        // and no topic show that such books add no author or topic group.
        writeCatalogue(catalogue, {
            {"Война и мир", "Толстой Лев", "Классика", "Роман-эпопея", "/books/war.txt", 0, 40, QDate(2026, 12, 1)},
            {"Анна Каренина", "Толстой Лев", "Классика", "", "/books/anna.fb2", 0, 100, QDate(2026, 11, 1)},
            {"Ёлка", "Зощенко Михаил", "Рассказы", "", "/books/yolka.txt", 0, 10, QDate(2026, 12, 10)},
            {"Евгений Онегин", "Пушкин Александр", "Поэзия", "", "/books/onegin.rtf"},
            {"1984", "Orwell George", "", "", "/books/1984.txt"},
            {"Без автора", "", "Поэзия", "", "/books/noauthor.txt"},
        });
    }
    server::HttpResponse fetch(const QByteArray& target) { return get(service(), target); }
    // Fetches a feed and expects 200 and well-formed XML. Both checks are non-fatal, so a failing
    // test still gets a Feed, maybe empty, to compare.
    Feed feed(const QByteArray& target)
    {
        const server::HttpResponse r = fetch(target);
        EXPECT_EQ(r.status, 200) << target.constData();
        Feed f = parseFeed(r.body);
        EXPECT_TRUE(f.error.isEmpty()) << f.error.toStdString();
        return f;
    }
    // Creating the service on first use lets tests that call writeCatalogue before any request
    // start from their own rows.
    OpdsService& service()
    {
        if (!service_)
            service_ = std::make_unique<OpdsService>(catalogue, OpdsService::Access{});
        return *service_;
    }

    TempDir dir;
    QString catalogue;
    std::unique_ptr<OpdsService> service_;
};

TEST_F(OpdsFeedsTest, RootOffersTheFiveListsAndSearch)
{
    const server::HttpResponse r = fetch("/opds");
    EXPECT_EQ(r.contentType, "application/atom+xml;profile=opds-catalog;kind=navigation;charset=utf-8");
    const Feed root = parseFeed(r.body);
    // The five navigation entries come in this order. The feed title is the catalogue file name
    // without its .bon suffix.
    EXPECT_EQ(titlesOf(root), (QStringList{"Авторы", "Темы", "Названия", "Читаю сейчас", "Недавно прочитанные"}));
    EXPECT_EQ(root.entries[0].links["subsection"], "/opds/authors");
    EXPECT_EQ(root.links["search"], "/opds/search?q={searchTerms}");
    EXPECT_EQ(root.title, "library");

    const server::HttpResponse os = fetch("/opds/opensearch.xml");
    EXPECT_EQ(os.contentType, "application/opensearchdescription+xml;charset=utf-8");
    // The root search link and the opensearch.xml template are the same path, with {searchTerms}
    // left for the reader to fill.
    EXPECT_TRUE(os.body.contains("template=\"/opds/search?q={searchTerms}\""));
}

TEST_F(OpdsFeedsTest, AuthorsGoByLetterThenNameThenBooks)
{
    const Feed letters = feed("/opds/authors");
    // Authors are grouped by the first letter of their name. The Latin O sorts before the Cyrillic
    // letters, and the row with no author gives no group.
    EXPECT_EQ(titlesOf(letters), (QStringList{"O", "З", "П", "Т"}));
    // entries[3] is the Т group; its subsection link is followed as given.
    const Feed t = feed(letters.entries[3].links["subsection"].toUtf8());
    ASSERT_EQ(titlesOf(t), QStringList{"Толстой Лев"});
    // The author link holds Cyrillic, so it goes through QUrl to get the percent-encoded form that
    // get expects.
    const Feed books = feed(QUrl(t.entries[0].links["subsection"]).toEncoded());
    // An author's books are sorted by title.
    EXPECT_EQ(titlesOf(books), (QStringList{"Анна Каренина", "Война и мир"}));
    EXPECT_EQ(books.entries[1].author, "Толстой Лев");
    EXPECT_EQ(books.entries[1].category, "Классика");
    EXPECT_EQ(books.entries[1].summary, "Роман-эпопея");
    // An author asked for in another case is the same author.
    EXPECT_EQ(titlesOf(feed("/opds/author/%D1%82%D0%BE%D0%BB%D1%81%D1%82%D0%BE%D0%B9%20%D0%BB%D0%B5%D0%B2")).size(), 2);
}

TEST_F(OpdsFeedsTest, TopicsTitlesAndReadingLists)
{
    // Topics come sorted, and a book with an empty topic adds none.
    EXPECT_EQ(titlesOf(feed("/opds/topics")), (QStringList{"Классика", "Поэзия", "Рассказы"}));
    EXPECT_EQ(titlesOf(feed("/opds/topic/%D0%9F%D0%BE%D1%8D%D0%B7%D0%B8%D1%8F")), (QStringList{"Без автора", "Евгений Онегин"}));
    // Ё is filed with Е.
    EXPECT_EQ(titlesOf(feed("/opds/titles")), (QStringList{"#", "А", "Б", "В", "Е"}));
    EXPECT_EQ(titlesOf(feed("/opds/titles/%D0%95")), (QStringList{"Евгений Онегин", "Ёлка"}));
    // The reading list holds the two books whose percent is above 0 and below 100, the later last
    // date first. The book at 100 is left out.
    EXPECT_EQ(titlesOf(feed("/opds/reading")), (QStringList{"Ёлка", "Война и мир"}));
    // The recent list takes every book with a last date, newest first, so the book read to 100
    // percent now comes last.
    EXPECT_EQ(titlesOf(feed("/opds/recent")), (QStringList{"Ёлка", "Война и мир", "Анна Каренина"}));
}

TEST_F(OpdsFeedsTest, SearchFindsTitleOrAuthorWordsWhateverTheirCaseAndYo)
{
    struct Case {
        QByteArray q;
        QStringList titles;
    };
    // A query matches when every word is found in the title or the author. The cases that join two
    // words show that one unmatched word empties the result. An empty query finds nothing.
    const Case cases[] = {
        {"%D1%82%D0%BE%D0%BB%D1%81%D1%82%D0%BE%D0%B9", {"Анна Каренина", "Война и мир"}},        // толстой
        {"%D0%B5%D0%BB%D0%BA%D0%B0", {"Ёлка"}},                                                    // елка
        {"%D0%95%D0%9B%D0%9A%D0%90", {"Ёлка"}},                                                    // ЕЛКА
        {"%D0%BC%D0%B8%D1%80+%D0%BB%D0%B5%D0%B2", {"Война и мир"}},                                // мир лев
        {"%D0%BC%D0%B8%D1%80+%D0%BF%D1%83%D1%88%D0%BA%D0%B8%D0%BD", {}},                           // мир пушкин
        {"orwell", {"1984"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesOf(feed("/opds/search?q=" + c.q)), c.titles) << c.q.constData();
    // The path form /opds/search/<terms> searches like the q parameter.
    EXPECT_EQ(titlesOf(feed("/opds/search/orwell")), QStringList{"1984"});
}

TEST_F(OpdsFeedsTest, SearchFindsWordsWithLettersOutsideRussianAndEnglish)
{
    // Written before the first request, so the lazily built service reads these rows instead of
    // SetUp's.
    writeCatalogue(catalogue, {
        {"Die Räuber", "Schiller Friedrich", "", "", "/books/rauber.txt"},
        {"Faust", "Goethe Johann", "", "", "/books/faust.txt"},
        {"Räuberhöhle", "Goethe Johann", "", "", "/books/hohle.txt"},
    });
    struct Case {
        QByteArray q;
        QStringList titles;
    };
    // A query word may match inside a longer word, as höhle does in Räuberhöhle. Every word must
    // still match, as the last case shows.
    const Case cases[] = {
        {"r%C3%A4uber", {"Die Räuber", "Räuberhöhle"}},  // räuber
        {"r%C3%A4uber+schiller", {"Die Räuber"}},        // räuber schiller
        {"h%C3%B6hle+r%C3%A4uber", {"Räuberhöhle"}},     // höhle räuber
        {"r%C3%A4uber+faust", {}},                       // räuber faust
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesOf(feed("/opds/search?q=" + c.q)), c.titles) << c.q.constData();
}

TEST_F(OpdsFeedsTest, BookEntriesCarryTheirTypeAndImagesForFictionBooks)
{
    // Only one title starts with this letter, so the page has one entry.
    const Feed books = feed("/opds/titles/%D0%90");
    ASSERT_EQ(books.entries.size(), 1u);
    const FeedEntry& anna = books.entries[0];
    // A .fb2 file is offered as application/x-fictionbook+xml and gets both a cover link and a
    // thumbnail link.
    EXPECT_EQ(anna.types["http://opds-spec.org/acquisition"], "application/x-fictionbook+xml");
    EXPECT_TRUE(anna.links.contains("http://opds-spec.org/image"));
    EXPECT_TRUE(anna.links.contains("http://opds-spec.org/image/thumbnail"));
    EXPECT_TRUE(anna.id.startsWith("urn:folianto:book:"));

    const Feed e = feed("/opds/titles/%D0%95");
    // entries[0] is Евгений Онегин, which sorts before Ёлка; its .rtf file gets no image link.
    EXPECT_EQ(e.entries[0].types["http://opds-spec.org/acquisition"], "application/rtf");
    EXPECT_FALSE(e.entries[0].links.contains("http://opds-spec.org/image"));
}

TEST_F(OpdsFeedsTest, AnEpubBookHasNoImageLinksForItsCoverIsNotServed)
{
    // The acquisition type follows the .epub extension, and no image links are given.
    writeCatalogue(catalogue, {{"Книга", "Автор", "", "", "/books/book.epub"}});
    const Feed books = feed("/opds/titles/%D0%9A");
    ASSERT_EQ(books.entries.size(), 1u);
    EXPECT_EQ(books.entries[0].types["http://opds-spec.org/acquisition"], "application/epub+zip");
    EXPECT_FALSE(books.entries[0].links.contains("http://opds-spec.org/image"));
    EXPECT_FALSE(books.entries[0].links.contains("http://opds-spec.org/image/thumbnail"));
}

TEST_F(OpdsFeedsTest, IdsStayWhenOtherRowsChangeAndTheCatalogueIsReloaded)
{
    // The id of Война и мир, taken while it is the first row.
    const QString before = feed("/opds/titles/%D0%92").entries[0].id;
    // Война и мир moves to the second row and the other rows change, so the id below stays only if
    // it does not depend on the row's position.
    writeCatalogue(catalogue, {
        {"Анна Каренина (новое издание)", "Толстой Л.", "", "", "/books/anna.fb2"},
        {"Война и мир", "Толстой Лев", "Классика", "", "/books/war.txt"},
        {"Воскресение", "Толстой Лев", "", "", "/books/resurrection.txt"},
    });
    service().library().refresh(); // the file changed; a request would do the same
    const Feed v = feed("/opds/titles/%D0%92");
    ASSERT_EQ(titlesOf(v), (QStringList{"Война и мир", "Воскресение"}));
    EXPECT_EQ(v.entries[0].id, before);
    // Воскресение is a new book and must not take the old id.
    EXPECT_NE(v.entries[1].id, before);
}

TEST_F(OpdsFeedsTest, UnknownPathsPagesAndIdsAreNotFound)
{
    // Each target must give 404: a path outside /opds, an unknown feed, a letter or author with no
    // books, ids that match no book, an unknown book action, and page numbers that are zero, past
    // the single page, or not a number.
    for (const QByteArray target : {"/etc/passwd", "/opds/nothing", "/opds/titles/Z", "/opds/author/Nobody",
                                    "/opds/book/0123456789abcdef/file", "/opds/book/xyz/file", "/opds/titles?page=0",
                                    "/opds/titles?page=2", "/opds/titles?page=x", "/opds/book/0123456789abcdef/other"})
        EXPECT_EQ(fetch(target).status, 404) << target.constData();
}

TEST(OpdsPagingTest, ListsComeFiftyAPageWithFirstPreviousNextAndLast)
{
    TempDir dir;
    std::vector<BookRow> rows;
    for (int i = 0; i < 120; ++i)
        rows.push_back({QStringLiteral("Книга %1").arg(i, 3, 10, QChar(u'0')), "Автор", "", "",
                        QStringLiteral("/b/%1.txt").arg(i)});
    writeCatalogue(dir.file("big.bon"), rows);
    // {} gives an Access with no user, so no password is asked.
    OpdsService service(dir.file("big.bon"), {});

    std::set<QString> ids;
    // Follows next links from the first page until a page has none. Every page must carry the same
    // first and last links and a previous link only after the first page.
    QByteArray next = "/opds/titles/%D0%9A";
    int pages = 0;
    while (!next.isEmpty()) {
        const Feed page = parseFeed(get(service, next).body);
        ++pages;
        for (const FeedEntry& e : page.entries)
            EXPECT_TRUE(ids.insert(e.id).second) << "seen twice: " << e.id.toStdString();
        EXPECT_EQ(page.links["first"], "/opds/titles/%D0%9A?page=1");
        EXPECT_EQ(page.links["last"], "/opds/titles/%D0%9A?page=3");
        // 120 rows at 50 a page give pages of 50, 50 and 20.
        EXPECT_EQ(page.entries.size(), pages < 3 ? 50u : 20u);
        EXPECT_EQ(page.links.contains("previous"), pages > 1);
        next = page.links.value("next").toUtf8();
    }
    EXPECT_EQ(pages, 3);
    // Each of the 120 ids is seen exactly once across the pages.
    EXPECT_EQ(ids.size(), 120u);
}

TEST(OpdsCatalogueTest, RowsLinkingTheSameFileAreOneBook)
{
    TempDir dir;
    // The two rows for same.txt count as one book. The two same.zip rows name entries 1 and 2 and
    // stay apart, which makes three books.
    writeCatalogue(dir.file("c.bon"), {{"Один", "А", "", "", "/b/same.txt"}, {"Два", "Б", "", "", "/b/same.txt"},
                                       {"Три", "В", "", "", "/b/same.zip", 1}, {"Четыре", "Г", "", "", "/b/same.zip", 2}});
    OpdsService service(dir.file("c.bon"), {});
    ASSERT_TRUE(service.library().refresh());
    EXPECT_EQ(service.library().bookCount(), 3);
    QStringList all;
    // The four letter pages cover the first letters of all four titles, yet only three titles are
    // expected, one for each book.
    for (const QByteArray letter : {"%D0%94", "%D0%9E", "%D0%A2", "%D0%A7"})
        all += titlesOf(parseFeed(get(service, "/opds/titles/" + letter).body));
    EXPECT_EQ(all.size(), 3);
}

TEST(OpdsCatalogueTest, AnUnreadableCatalogueIsAServerError)
{
    TempDir dir;
    dir.write("bad.bon", "not a catalogue");
    OpdsService service(dir.file("bad.bon"), {});
    // A file that cannot be read as a catalogue answers the root with 500, not with an empty feed.
    EXPECT_EQ(get(service, "/opds").status, 500);
}

} // namespace
