// The package of an EPUB: title, author "Фамилия Имя", subject and series from the metadata of
// EPUB 2 and EPUB 3 books; the container's package path; links resolved inside the book.
#include "engines/epub/EpubPackage.h"

#include "support/EpubFixture.h"

#include <gtest/gtest.h>

using namespace folianto;

namespace {

// One metadata block and the fields it should give, as UTF-8. An empty string means the field
// stays empty.
struct MetadataCase {
    const char* what;
    const char* version;
    const char* metadata;
    const char* title;
    const char* author;
    const char* subject;
    const char* series;
    const char* number;
};

// The cases cover several rules. A comma in file-as is dropped ("Фамилия, Имя" becomes "Фамилия
// Имя"). A creator refined with role "ill" is passed over for the "aut" one. Refinements may come
// before their targets. A belongs-to-collection series wins over calibre's, and group-position 0
// gives no number. Whitespace in the title collapses. A series index with no series name gives no
// number.
const MetadataCase kCases[] = {
    {"EPUB 2, opf:file-as, calibre series", "2.0",
     "<dc:title>Полдень, XXII век</dc:title>"
     "<dc:creator opf:role=\"aut\" opf:file-as=\"Стругацкий, Аркадий\">Аркадий Стругацкий</dc:creator>"
     "<dc:subject>Фантастика</dc:subject><dc:subject>Утопия</dc:subject>"
     "<meta name=\"calibre:series\" content=\"Мир Полудня\"/><meta name=\"calibre:series_index\" content=\"3.0\"/>",
     "Полдень, XXII век", "Стругацкий Аркадий", "Фантастика", "Мир Полудня", "3"},
    {"EPUB 2 without file-as: the last word first", "2.0",
     "<dc:title>Пикник на обочине</dc:title><dc:creator>Борис Натанович Стругацкий</dc:creator>",
     "Пикник на обочине", "Стругацкий Борис Натанович", "", "", ""},
    {"EPUB 3, file-as and role by refinement, collection with its position", "3.0",
     "<dc:title id=\"t\">Трудно быть богом</dc:title>"
     "<dc:creator id=\"ill\">Художник Один</dc:creator>"
     "<meta refines=\"#ill\" property=\"role\" scheme=\"marc:relators\">ill</meta>"
     "<dc:creator id=\"a1\">Аркадий Стругацкий</dc:creator>"
     "<meta refines=\"#a1\" property=\"file-as\">Стругацкий, А.</meta>"
     "<meta refines=\"#a1\" property=\"role\" scheme=\"marc:relators\">aut</meta>"
     "<meta property=\"belongs-to-collection\" id=\"c1\">Мир Полудня</meta>"
     "<meta refines=\"#c1\" property=\"collection-type\">series</meta>"
     "<meta refines=\"#c1\" property=\"group-position\">4</meta>"
     "<dc:subject>Фантастика</dc:subject>",
     "Трудно быть богом", "Стругацкий А.", "Фантастика", "Мир Полудня", "4"},
    {"EPUB 3 refinements before what they refine; calibre series as well", "3.0",
     "<meta refines=\"#au\" property=\"file-as\">Булгаков, Михаил</meta>"
     "<meta refines=\"#col\" property=\"group-position\">0</meta>"
     "<dc:creator id=\"au\">Михаил Булгаков</dc:creator><dc:title>Мастер и Маргарита</dc:title>"
     "<meta property=\"belongs-to-collection\" id=\"col\">Романы</meta>"
     "<meta name=\"calibre:series\" content=\"Другая\"/>",
     "Мастер и Маргарита", "Булгаков Михаил", "", "Романы", ""},
    {"a single name, fractional index, no series name", "2.0",
     "<dc:title>  Сборник \n стихов </dc:title><dc:creator>Гомер</dc:creator>"
     "<meta name=\"calibre:series_index\" content=\"1.5\"/>",
     "Сборник стихов", "Гомер", "", "", ""},
    {"calibre series with a fractional index", "2.0",
     "<dc:title>Т</dc:title><meta name=\"calibre:series\" content=\"Алиса\"/>"
     "<meta name=\"calibre:series_index\" content=\"1.5\"/>",
     "Т", "", "", "Алиса", "1.5"},
};

} // namespace

TEST(EpubPackage, MetadataOfEpub2AndEpub3Books)
{
    for (const MetadataCase& c : kCases) {
        test::EpubSpec spec = test::simpleBook(1, QString::fromUtf8(c.metadata));
        spec.version = QString::fromLatin1(c.version);
        // The package XML is parsed directly, and the given path is what relative manifest hrefs
        // resolve against.
        const auto package = epub::readPackage(test::packageXml(spec), QStringLiteral("OEBPS/content.opf"));
        ASSERT_TRUE(package) << c.what;
        const epub::Metadata& m = package->metadata;
        EXPECT_EQ(m.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(m.author, QString::fromUtf8(c.author)) << c.what;
        EXPECT_EQ(m.subject, QString::fromUtf8(c.subject)) << c.what;
        EXPECT_EQ(m.series, QString::fromUtf8(c.series)) << c.what;
        EXPECT_EQ(m.seriesNumber, QString::fromUtf8(c.number)) << c.what;
    }
}

TEST(EpubPackage, SpineGivesTheReadingOrderThroughTheManifest)
{
    test::EpubSpec spec = test::simpleBook(3);
    // "gone" is in the spine but not the manifest, and drops silently. Chapter 1's file name is
    // percent-encoded, and the spine must hold the decoded member path.
    spec.spine = QStringList{QStringLiteral("c3"), QStringLiteral("gone"), QStringLiteral("c1"), QStringLiteral("c2")};
    spec.chapters[0].file = QStringLiteral("text/%D0%B3%D0%BB%D0%B0%D0%B2%D0%B0.xhtml"); // "глава", percent-encoded
    const auto package = epub::readPackage(test::packageXml(spec), QStringLiteral("OEBPS/content.opf"));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->spine, (QStringList{QStringLiteral("OEBPS/c3.xhtml"), QStringLiteral("OEBPS/text/глава.xhtml"),
                                           QStringLiteral("OEBPS/c2.xhtml")}));
    // The manifest is keyed by item id.
    EXPECT_EQ(package->manifest.value(QStringLiteral("c2")).mediaType, QStringLiteral("application/xhtml+xml"));

    // A root that is no package, or bytes that are no XML, give no package.
    EXPECT_FALSE(epub::readPackage(QByteArray("<html><body/></html>"), QStringLiteral("a.opf")));
    EXPECT_FALSE(epub::readPackage(QByteArray("not xml at all"), QStringLiteral("a.opf")));
}

TEST(EpubPackage, ContainerNamesThePackage)
{
    EXPECT_EQ(epub::packagePath(test::containerXml()), QStringLiteral("OEBPS/content.opf"));
    EXPECT_EQ(epub::packagePath(test::containerXml(QStringLiteral("content.opf"))), QStringLiteral("content.opf"));
    // A full-path climbing out of the archive is refused as an empty path.
    EXPECT_EQ(epub::packagePath(test::containerXml(QStringLiteral("../../etc/passwd"))), QString());
    EXPECT_EQ(epub::packagePath(QByteArray("<container><rootfiles/></container>")), QString());
    // The XML is cut off after the attribute, and still no path comes back: a parse error
    // outweighs what was already read.
    EXPECT_EQ(epub::packagePath(QByteArray("<container><rootfiles><rootfile full-path=\"x.opf\"")), QString());
}

TEST(EpubPackage, LinksResolveInsideTheBookOnly)
{
    const QString from = QStringLiteral("OEBPS/text/c1.xhtml");
    QString fragment;
    // The fragment is returned through the pointer, percent-decoded: "note%201" becomes "note 1".
    EXPECT_EQ(epub::resolveHref(from, QStringLiteral("c2.xhtml#note%201"), &fragment), QStringLiteral("OEBPS/text/c2.xhtml"));
    EXPECT_EQ(fragment, QStringLiteral("note 1"));
    // A fragment-only href resolves to the linking document itself.
    EXPECT_EQ(epub::resolveHref(from, QStringLiteral("#n5"), &fragment), from);
    EXPECT_EQ(fragment, QStringLiteral("n5"));
    EXPECT_EQ(epub::resolveHref(from, QStringLiteral("../images/a.png")), QStringLiteral("OEBPS/images/a.png"));
    // From OEBPS/text, four ".." steps climb past the archive's root, which gives an empty result.
    EXPECT_EQ(epub::resolveHref(from, QStringLiteral("../../../../x.png")), QString());
    // Every href with a scheme counts as outside the book and resolves to nothing.
    for (const char* external : {"http://example.com/x.png", "https://a/b", "mailto:a@b", "file:///etc/passwd",
                                 "javascript:alert(1)", "data:image/png;base64,AAAA"})
        EXPECT_EQ(epub::resolveHref(from, QString::fromLatin1(external)), QString()) << external;
}

TEST(EpubPackage, EncryptionNamesItsMembers)
{
    const QByteArray xml("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                         "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                         "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
                         "<enc:CipherData><enc:CipherReference URI=\"OEBPS/c1.xhtml\"/></enc:CipherData>"
                         "</enc:EncryptedData></encryption>");
    // The member names come from each CipherReference URI, independent of the algorithm named.
    EXPECT_EQ(epub::encryptedMembers(xml), QStringList{QStringLiteral("OEBPS/c1.xhtml")});
}

TEST(EpubPackage, SeriesNumbersAsTheCommentShowsThem)
{
    // A trailing ".0" goes and surrounding spaces are trimmed, while a real fraction stays. Zero,
    // empty, non-numeric and negative values all give an empty number.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"}, {"3.0", "3"}, {" 12 ", "12"}, {"1.5", "1.5"}, {"0", ""}, {"", ""}, {"x", ""}, {"-2", ""}};
    for (const auto& [index, shown] : cases)
        EXPECT_EQ(epub::seriesNumberText(QString::fromLatin1(index)), QString::fromLatin1(shown)) << index;
}
