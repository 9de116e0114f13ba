// FictionBook books in the loader: known by content, read whole into the rich view in either
// declared encoding, also when unpacked from a zip; positions count the shown text.
#include "LoadBookTextFixture.h"

#include "archive/ArchiveFixtures.h"
#include "reader/ArchiveExtract.h"

#include <QStringEncoder>

using namespace folianto;
using folianto::test::LoadBookTextTest;
namespace field = catalogue::field;

namespace {

// This builds a FictionBook whose XML declaration names `encoding` and whose bytes are encoded
// with it. The title goes in the body's title, and each non-empty prose line becomes a paragraph.
QByteArray fb2Book(const QString& prose, const char* encoding)
{
    QString body;
    for (const QString& line : prose.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        body += QStringLiteral("<p>%1</p>\n").arg(line.toHtmlEscaped());
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"%1\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
        "<description><title-info><book-title>Проза</book-title></title-info></description>"
        "<body><title><p>Глава первая</p></title><section>%2</section></body></FictionBook>\n")
                            .arg(QString::fromLatin1(encoding), body);
    QStringEncoder encoder(encoding);
    return encoder.encode(xml);
}

} // namespace

TEST_F(LoadBookTextTest, FictionBookIsShownFormattedWholeAndCountsTheShownText)
{
    const QString prose = test::russianProse(20000);
    loader.setPartSize(1000);  // never divided
    loader.setFastRead(true); // never the fast view
    // Both the UTF-8 and the Windows-1251 book must give the same display and positions.
    for (const char* encoding : {"utf-8", "windows-1251"}) {
        // Named as plain text: the content decides.
        const QString path = dir.write(QStringLiteral("book-%1.txt").arg(QString::fromLatin1(encoding)),
                                       fb2Book(prose, encoding));
        addBookRow(path, {}, 5000);
        ASSERT_TRUE(load(path)) << encoding;
        EXPECT_FALSE(views.fastViewInUse());
        EXPECT_FALSE(pages.isShown());
        EXPECT_TRUE(loader.documentShown());
        // The declared encoding is used, so "N" is stored even for the UTF-8 book and no detection
        // runs.
        EXPECT_EQ(field(field::Oem), QStringLiteral("N")) << "the book declares its encoding";
        const QString shown = views.richView().shownText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Глава первая\n"))) << encoding;
        EXPECT_TRUE(shown.contains(prose.section(QLatin1Char('\n'), 3, 3).simplified())) << encoding;
        EXPECT_FALSE(shown.contains(QStringLiteral("<p>")));
        // The title is shown in bold: the book is shown formatted, not as its raw text.
        EXPECT_EQ(views.richView().document()->find(QStringLiteral("Глава первая")).charFormat().fontWeight(), QFont::Bold);
        // The position is a character of the shown text, as for RTF.
        EXPECT_LE(std::abs(views.richView().caretPosition() - 5000), 1) << encoding;
        // As for EPUB, a position is a plain index into the shown text.
        EXPECT_EQ(loader.bookPositionOf(4321), 4321);
        catalogue.edit();
        catalogue.setNull(field::Cur);
        catalogue.post();
    }
}

TEST_F(LoadBookTextTest, FictionBookUnpackedFromAZipIsShownFormatted)
{
    const QString prose = test::russianProse(3000);
    const QString archive = dir.file(QStringLiteral("book.fb2.zip"));
    // The same Windows-1251 book is unpacked from a zip into the BOOKDATA folder first, and then
    // loaded as a file of its own.
    test::makeZip(archive, {{"book.fb2", fb2Book(prose, "windows-1251")}});
    reader::ArchiveRequest request;
    request.workFolder = dir.file(QStringLiteral("BOOKDATA"));
    request.arc = 0;
    const QString unpacked = reader::ExtractFromZip(archive, nullptr, request);
    ASSERT_FALSE(unpacked.isEmpty());
    addBookRow(unpacked);
    ASSERT_TRUE(load(unpacked));
    EXPECT_TRUE(loader.documentShown());
    EXPECT_TRUE(views.richView().shownText().startsWith(QStringLiteral("Глава первая\n")));
}

// The bare "&" makes the XML invalid, yet the readable title and text are still shown, with the
// ampersand kept. Bytes that cannot be read at all give a message instead of an empty view.
TEST_F(LoadBookTextTest, DamagedFictionBooksShowWhatCanBeReadOrSaySoNeverABlankPage)
{
    struct Case { const char* name; QByteArray bytes; const char* shows; };
    const Case cases[] = {
        {"a bare ampersand in the description",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><description><title-info>"
         "<book-title>GPS&Palm</book-title></title-info></description><body><section><p>Текст книги.</p>"
         "</section></body></FictionBook>",
         "GPS&Palm\nТекст книги."},
        {"nothing readable after the head", QByteArray("<?xml version=\"1.0\"?><FictionBook>\x01\x02\xFF<<<", 38), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name takes the first eight characters of the case name, and these differ
        // between the two cases.
        const QString path = dir.write(QStringLiteral("%1.fb2").arg(QLatin1String(c.name).left(8)), c.bytes);
        addBookRow(path);
        if (c.shows) {
            ASSERT_TRUE(load(path));
            EXPECT_EQ(views.richView().shownText(), QString::fromUtf8(c.shows));
        } else {
            // A null "shows" means the load must fail with this message.
            ui.expectMessage(QStringLiteral("Текст книги прочитать не удалось: файл повреждён !"));
            EXPECT_FALSE(load(path));
        }
        catalogue.edit();
        catalogue.setNull(field::Cur);
        catalogue.post();
    }
}
