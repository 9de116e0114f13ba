/*
 * Tests that the OPDS service hands out book files, archive entries and FictionBook covers under
 * /opds/book/<id>/..., and that it asks for Basic credentials when the Access has a user. The
 * fixture writes loose files, zip, rar and ha archives and a broken zip into a temporary folder.
 * It lists them in a catalogue with an archive entry index per row and builds one OpdsService over
 * it. Each test first finds a book's id through the search feed with fileOf, then asks for the
 * file, cover or thumbnail and checks status, type and bytes.
 */
#include "OpdsFixture.h"
#include "archive/ArchiveFixtures.h"
#include "fb2/Fb2Fixture.h"

#include <QImage>

using namespace folianto;
using namespace folianto::test;
using server::OpdsService;

namespace {

// Builds a FictionBook whose coverpage points at cover.png; another binary comes first, so the
// cover has to be found by its id and not by its position.
QByteArray fb2WithCover(const QByteArray& pictureBase64)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">"
           "<description><title-info><book-title>Кот</book-title>"
           "<coverpage><image l:href=\"#cover.png\"/></coverpage></title-info></description>"
           "<body><section><p>Текст</p></section></body>"
           "<binary id=\"other.png\" content-type=\"image/png\">AAAA</binary>"
           "<binary id=\"cover.png\" content-type=\"image/png\">" +
           pictureBase64 + "</binary></FictionBook>";
}

class OpdsAcquisitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text = QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2", 6) + QByteArray(5 << 20, 'x'); // "Привет" in Windows-1251, 5 MB
        // The file name holds non-ASCII letters and a space, which the Content-Disposition check
        // below depends on.
        dir.write("books/привет мир.txt", text);
        // Entry indexes used by the rows below skip the folder entry: readme.txt is 0, kot.fb2 is
        // 1 and secret.txt is 2.
        makeZip(dir.file("books/pack.zip"), {{"folder/", {}, true}, {"readme.txt", "read me"}, {"kot.fb2", fb2WithCover(pngBase64(300, 600))},
                                             {"secret.txt", "hidden", false, false, "pw"}});
        dir.write("books/pack.rar", rar4Archive({{"a.txt", "first"}, {"b.txt", "second rar entry"}}));
        dir.write("books/pack.ha", haArchive({{"", "stored.txt", "stored in ha"}, {"", "packed.txt", "xx", 1}}));
        dir.write("books/broken.zip", "PK\x03\x04 this is not really a zip");
        // Rows whose book cannot be had (entry index 9 past the end, a file never written, the
        // broken zip) are kept so the error test can still reach them through search.
        writeCatalogue(dir.file("c.bon"), {
            {"Текст", "", "", "", dir.file("books/привет мир.txt"), 0, 0, {}, "N"},
            {"Кот", "", "", "", dir.file("books/pack.zip"), 1},
            {"Прочти", "", "", "", dir.file("books/pack.zip"), 0},
            {"Тайна", "", "", "", dir.file("books/pack.zip"), 2},
            {"Рар", "", "", "", dir.file("books/pack.rar"), 1},
            {"Ха", "", "", "", dir.file("books/pack.ha"), 0},
            {"Сжатая", "", "", "", dir.file("books/pack.ha"), 1},
            {"Нет записи", "", "", "", dir.file("books/pack.zip"), 9},
            {"Пропала", "", "", "", dir.file("books/gone.txt")},
            {"Битый", "", "", "", dir.file("books/broken.zip")},
        });
        service = std::make_unique<OpdsService>(dir.file("c.bon"), OpdsService::Access{});
        // The ASSERT stops SetUp if the catalogue cannot be read, so no test runs against an empty
        // library.
        ASSERT_TRUE(service->library().refresh());
    }
    // Looks a book up by title through the search feed and returns its id, the part of the entry
    // id after the urn:folianto:book: prefix. A search may return several books, so only an exact
    // title match counts. With no match the test is marked failed and an empty id is returned,
    // which makes the request that follows fail too.
    QByteArray fileOf(const QString& title)
    {
        const Feed found = parseFeed(get(*service, "/opds/search?q=" + QUrl::toPercentEncoding(title)).body);
        for (const FeedEntry& e : found.entries)
            if (e.title == title)
                return e.id.mid(QStringLiteral("urn:folianto:book:").size()).toLatin1();
        ADD_FAILURE() << "no book " << title.toStdString();
        return {};
    }

    TempDir dir;
    QByteArray text;
    std::unique_ptr<OpdsService> service;
};

TEST_F(OpdsAcquisitionTest, APlainBookIsSentWholeWithItsCharsetAndName)
{
    const server::HttpResponse r = get(*service, "/opds/book/" + fileOf("Текст") + "/file");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "text/plain; charset=windows-1251");
    // streamSize carries the length of a streamed body, so the 5 MB file is expected to be
    // streamed with its full size announced.
    EXPECT_EQ(r.streamSize, text.size());
    EXPECT_EQ(bodyOf(r), text);
    QByteArray disposition;
    for (const auto& [name, value] : r.headers)
        if (name == "Content-Disposition")
            disposition = value;
    // Each Cyrillic letter of the file name becomes an underscore in the plain filename, while
    // filename* carries the whole name as percent-encoded UTF-8.
    EXPECT_EQ(disposition, "attachment; filename=\"______ ___.txt\"; "
                           "filename*=UTF-8''%D0%BF%D1%80%D0%B8%D0%B2%D0%B5%D1%82%20%D0%BC%D0%B8%D1%80.txt");
}

TEST_F(OpdsAcquisitionTest, ABookInAnArchiveIsSentAsItsEntryAlone)
{
    struct Case {
        QString title;
        QByteArray type;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Прочти", "text/plain", "read me"}, // entry 0: the folder is not counted
        {"Кот", "application/x-fictionbook+xml", fb2WithCover(pngBase64(300, 600))},
        {"Рар", "text/plain", "second rar entry"},
        {"Ха", "text/plain", "stored in ha"},
    };
    for (const Case& c : cases) {
        const server::HttpResponse r = get(*service, "/opds/book/" + fileOf(c.title) + "/file");
        ASSERT_EQ(r.status, 200) << c.title.toStdString();
        EXPECT_EQ(r.contentType, c.type) << c.title.toStdString();
        EXPECT_EQ(bodyOf(r), c.bytes) << c.title.toStdString();
    }
    // A type=fb2 query asks for the same book under application/fb2 instead of
    // application/x-fictionbook+xml.
    const server::HttpResponse alias = get(*service, "/opds/book/" + fileOf("Кот") + "/file?type=fb2");
    EXPECT_EQ(alias.contentType, "application/fb2");
    // Nothing was unpacked beside the archives.
    EXPECT_EQ(QDir(dir.file("books")).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST_F(OpdsAcquisitionTest, BooksThatCannotBeHadGetAShortError)
{
    struct Case {
        QString title;
        int status;
    };
    // A missing file or an entry index past the end gives 404; the broken zip, the second ha entry
    // and the secret.txt entry give 500.
    const Case cases[] = {{"Пропала", 404}, {"Нет записи", 404}, {"Битый", 500}, {"Сжатая", 500}, {"Тайна", 500}};
    for (const Case& c : cases) {
        const server::HttpResponse r = get(*service, "/opds/book/" + fileOf(c.title) + "/file");
        EXPECT_EQ(r.status, c.status) << c.title.toStdString();
        EXPECT_TRUE(r.body.startsWith("The book cannot be served: ")) << r.body.constData();
    }
}

TEST_F(OpdsAcquisitionTest, TheCoverOfAFictionBookAndItsThumbnail)
{
    const QByteArray id = fileOf("Кот");
    const server::HttpResponse cover = get(*service, "/opds/book/" + id + "/cover");
    ASSERT_EQ(cover.status, 200);
    EXPECT_EQ(cover.contentType, "image/png");
    EXPECT_EQ(cover.body, QByteArray::fromBase64(pngBase64(300, 600)));
    const server::HttpResponse thumb = get(*service, "/opds/book/" + id + "/thumbnail");
    ASSERT_EQ(thumb.status, 200);
    // The 300×600 cover is expected as a 100×200 thumbnail, a third of each side with the 1:2
    // ratio kept.
    EXPECT_EQ(QImage::fromData(thumb.body).size(), QSize(100, 200));
    // A plain-text book has no cover, so its cover path is 404.
    EXPECT_EQ(get(*service, "/opds/book/" + fileOf("Текст") + "/cover").status, 404);
}

// No refresh is called here; the 200 at the end shows that a request loads the catalogue by
// itself.
TEST(OpdsAccessTest, APasswordIsAskedForEveryRequestWhenSet)
{
    TempDir dir;
    writeCatalogue(dir.file("c.bon"), {{"Книга", "", "", "", "/b/a.txt"}});
    OpdsService service(dir.file("c.bon"), OpdsService::Access{"reader", "секрет", {}});
    const server::HttpResponse none = get(service, "/opds");
    EXPECT_EQ(none.status, 401);
    // An unauthenticated reply carries exactly one header, the Basic challenge, which names UTF-8
    // as the charset of the credentials.
    ASSERT_EQ(none.headers.size(), 1);
    EXPECT_EQ(none.headers[0].second, "Basic realm=\"Folianto\", charset=\"UTF-8\"");
    EXPECT_EQ(get(service, "/opds", "reader:wrong").status, 401);
    EXPECT_EQ(get(service, "/opds", "other:секрет").status, 401);
    // The password has non-ASCII letters, so it is turned into UTF-8 before get base64-encodes the
    // user:password pair.
    EXPECT_EQ(get(service, "/opds", QStringLiteral("reader:секрет").toUtf8()).status, 200);
}

} // namespace
