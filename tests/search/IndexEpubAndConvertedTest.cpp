// The text index over EPUB books (as files and inside a zip; encrypted or damaged ones counted
// as failed) and over Word and HTML documents, which are converted only when a converter is
// given and otherwise left out.

#include "SearchFixture.h"
#include "search/CatalogueBooks.h"
#include "search/TextIndex.h"
#include "support/EpubFixture.h"

#include <QSet>

namespace folianto::test {
namespace {

// Each test fills books; index() writes them into a fresh catalogue and updates the text index
// under the cache folder, and found() searches that same index and maps its hits back to titles.
class IndexEpubAndConverted : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The books folder must exist before epub(), zipOne or dir.write place files in it.
        QDir().mkpath(dir.file(QStringLiteral("books")));
        cataloguePath = dir.file(QStringLiteral("lib.bon"));
    }
    search::IndexCounts index(const search::IndexOptions& options = {})
    {
        // The catalogue is rewritten on every call so the counts reflect the current list. The
        // TextIndex is rebuilt from the catalogue path and cache root, so a second call sees what
        // the first one stored.
        writeCatalogue(cataloguePath, books);
        table::Dataset ds;
        ds.setFileName(cataloguePath);
        ds.open();
        return search::TextIndex(cataloguePath, cacheRoot()).update(search::catalogueBooks(ds, cataloguePath).books,
                                                                    options);
    }
    QSet<QString> found(const QString& query)
    {
        QSet<QString> titles;
        // A hit counts only when its key equals bookKey(file, arc) of a listed book; the titles
        // are gathered in a set, so order and duplicates do not matter.
        for (const search::SearchHit& hit : search::TextIndex(cataloguePath, cacheRoot()).search(query).hits)
            for (const CatalogueBook& b : books)
                if (search::bookKey(b.file, b.arc) == hit.key)
                    titles.insert(b.title);
        return titles;
    }
    QString epub(const QString& name, const QString& body, const QList<ZipMember>& extra = {})
    {
        // The book is simpleBook(0) plus one chapter, c.xhtml, holding the given body. extra adds
        // further zip members, such as an encryption entry. A failed write is recorded, but the
        // path is still returned.
        EpubSpec spec = simpleBook(0);
        spec.chapters.append({QStringLiteral("c"), QStringLiteral("c.xhtml"), xhtml(body)});
        spec.extra = extra;
        const QString path = dir.file(QStringLiteral("books/") + name);
        EXPECT_TRUE(writeEpub(path, spec));
        return path;
    }
    QString cacheRoot() const { return dir.file(QStringLiteral("cache")); }

    TempDir dir;
    std::vector<CatalogueBook> books;
    QString cataloguePath;
};

TEST_F(IndexEpubAndConverted, EpubTextIsFoundAsFileAndInsideAZip)
{
    books.push_back({QStringLiteral("Моби Дик"), {}, epub(QStringLiteral("moby.epub"),
                     QStringLiteral("<p>Белые <b>кашалоты</b> уходили</p><p>на глубину.</p>"))});
    const QString inner = epub(QStringLiteral("inner.epub"), QStringLiteral("<p>Старый маяк на скале.</p>"));
    // The inner EPUB is packed and then deleted, so only its copy inside the zip can be indexed.
    zipOne(inner, dir.file(QStringLiteral("books/packed.zip")));
    QFile::remove(inner);
    books.push_back({QStringLiteral("Маяк"), {}, dir.file(QStringLiteral("books/packed.zip"))});

    const search::IndexCounts counts = index();
    EXPECT_EQ(counts.indexed, 2);
    EXPECT_EQ(counts.failed, 0);
    // The searches check that a word is found in another form, that a phrase crosses a bold tag
    // and a paragraph break, and that "маяки скала" matches "маяк на скале".
    EXPECT_EQ(found(QStringLiteral("кашалот")), QSet<QString>{QStringLiteral("Моби Дик")});
    EXPECT_EQ(found(QStringLiteral("\"кашалоты уходили\"")), QSet<QString>{QStringLiteral("Моби Дик")});
    EXPECT_EQ(found(QStringLiteral("\"уходили на глубину\"")), QSet<QString>{QStringLiteral("Моби Дик")});
    EXPECT_EQ(found(QStringLiteral("маяки скала")), QSet<QString>{QStringLiteral("Маяк")});
    // The package's words and the zip's own bytes are not the text.
    EXPECT_EQ(found(QStringLiteral("mimetype")), QSet<QString>{});
    EXPECT_EQ(found(QStringLiteral("Книга")), QSet<QString>{});
}

TEST_F(IndexEpubAndConverted, EncryptedOrDamagedEpubIsCountedAsFailed)
{
    books.push_back({QStringLiteral("Хорошая"), {}, epub(QStringLiteral("good.epub"), QStringLiteral("<p>Дельфин</p>"))});
    // The extra member marks OEBPS/c.xhtml as encrypted, so this book must fail with the
    // "encrypted" reason instead of being indexed.
    books.push_back({QStringLiteral("Зашифрованная"), {},
                     epub(QStringLiteral("locked.epub"), QStringLiteral("<p>Дельфин</p>"),
                          {encryptionOf(QStringLiteral("OEBPS/c.xhtml"))})});
    // A zip with the mimetype and the container file but no package document: it opens as a zip
    // but is not a readable EPUB.
    QList<ZipMember> noPackage{{QStringLiteral("mimetype"), QByteArray("application/epub+zip")},
                               {QStringLiteral("META-INF/container.xml"), containerXml()}};
    const QString broken = dir.file(QStringLiteral("books/broken.epub"));
    ASSERT_TRUE(writeZip(broken, noPackage));
    books.push_back({QStringLiteral("Битая"), {}, broken});
    // A file of only eight bytes, too short to be a whole archive, which must give the same
    // "damaged or not EPUB" reason as the book without a package.
    const QString cut = dir.write(QStringLiteral("books/cut.epub"), QByteArray("PK\x03\x04\x14\x00\x00\x00", 8));
    books.push_back({QStringLiteral("Обрезанная"), {}, cut});

    QStringList reasons;
    search::IndexOptions options;
    // Each failure is reported with its reason; the expected list follows the order in which the
    // books were added.
    options.failed = [&](const search::IndexedBook& book, const QString& why) {
        reasons << QFileInfo(book.source.file).fileName() + QStringLiteral(": ") + why;
    };
    const search::IndexCounts counts = index(options);
    EXPECT_EQ(counts.indexed, 1);
    EXPECT_EQ(counts.failed, 3);
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("locked.epub: книга EPUB зашифрована"),
                                    QStringLiteral("broken.epub: книга EPUB повреждена или это не EPUB"),
                                    QStringLiteral("cut.epub: книга EPUB повреждена или это не EPUB")}));
    EXPECT_EQ(found(QStringLiteral("дельфин")), QSet<QString>{QStringLiteral("Хорошая")});
}

TEST_F(IndexEpubAndConverted, WordAndHtmlAreConvertedOnlyWithAConverter)
{
    books.push_back({QStringLiteral("Страница"), {},
                     dir.write(QStringLiteral("books/page.html"), QStringLiteral("<p>Бегемоты в реке</p>").toUtf8())});
    books.push_back({QStringLiteral("Испорченный"), {},
                     dir.write(QStringLiteral("books/bad.doc"), QStringLiteral("испорчен бегемот").toUtf8())});
    books.push_back({QStringLiteral("Текст"), {},
                     dir.write(QStringLiteral("books/plain.txt"), codepage::toCp1251(QStringLiteral("Жираф в саванне")))});

    // Without a converter only the text book is indexed; the HTML and Word books are counted as
    // needing conversion, not as failed.
    const search::IndexCounts without = index();
    EXPECT_EQ(without.indexed, 1);
    EXPECT_EQ(without.needConversion, 2);
    EXPECT_EQ(without.failed, 0);
    EXPECT_EQ(found(QStringLiteral("бегемот")), QSet<QString>{});

    TagStrippingConverter converter;
    search::IndexOptions options;
    options.converter = &converter;
    // With the converter, the page is converted and indexed, bad.doc fails because its text says
    // "испорчен", and plain.txt is unchanged since the first run: two converter calls.
    const search::IndexCounts with = index(options);
    EXPECT_EQ(with.indexed, 1);
    EXPECT_EQ(with.unchanged, 1);
    EXPECT_EQ(with.failed, 1);
    EXPECT_EQ(with.needConversion, 0);
    EXPECT_EQ(converter.calls, 2);
    EXPECT_EQ(found(QStringLiteral("бегемот река")), QSet<QString>{QStringLiteral("Страница")});
    // Nothing of the conversion is left beside the books.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("books"))).entryList(QDir::Files).size(), 3);

    // Converted once: an unchanged document is not converted again, the failed one is tried again.
    const search::IndexCounts again = index(options);
    // On the third run the converted page also counts as unchanged and is not converted again;
    // only the failed document is retried, which raises the calls to three.
    EXPECT_EQ(again.unchanged, 2);
    EXPECT_EQ(again.failed, 1);
    EXPECT_EQ(converter.calls, 3);

    // The passage of a converted book is read through the converter too.
    search::BookSource page;
    page.file = dir.file(QStringLiteral("books/page.html"));
    // Without a converter the HTML page gives no passage text; with one, the passage holds the
    // converted sentence.
    EXPECT_TRUE(search::TextIndex::partText(page, 0).isEmpty());
    EXPECT_TRUE(search::TextIndex::partText(page, 0, &converter).contains(QStringLiteral("Бегемоты в реке")));
}

} // namespace
} // namespace folianto::test
