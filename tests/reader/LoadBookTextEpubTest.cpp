// EPUB books in the loader: known by content, read whole into the rich view in spine order,
// also when unpacked from a zip; positions count the shown text; links inside the book are
// followed; damaged and encrypted books get a message and leave nothing open.
#include "LoadBookTextFixture.h"

#include "archive/ArchiveFixtures.h"
#include "reader/ArchiveExtract.h"
#include "reader/BookContent.h"
#include "support/EpubFixture.h"

using namespace folianto;
using folianto::test::LoadBookTextTest;
namespace field = catalogue::field;

namespace {

// This builds three chapters, each holding all of the prose as paragraphs. Chapter 1 links to the
// anchor "end" in chapter 3. After the swap the manifest lists c3, c2, c1 while the spine stays
// c1, c2, c3, so reading in manifest order would fail the order checks.
test::EpubSpec longBook(const QString& prose)
{
    test::EpubSpec spec;
    spec.metadata = QStringLiteral("<dc:title>Проза</dc:title>");
    const QStringList lines = prose.split(u'\n', Qt::SkipEmptyParts);
    for (int c = 1; c <= 3; ++c) {
        QString body = QStringLiteral("<h2>Глава %1</h2>").arg(c);
        for (const QString& line : lines)
            body += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
        if (c == 1)
            body += QStringLiteral("<p>См. <a href=\"c3.xhtml#end\">к финалу-ссылка</a>.</p>");
        else if (c == 3)
            body += QStringLiteral("<p id=\"end\">Последняя строка.</p>");
        spec.chapters.append({QStringLiteral("c%1").arg(c), QStringLiteral("c%1.xhtml").arg(c), test::xhtml(body)});
    }
    spec.spine = QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
    std::swap(spec.chapters[0], spec.chapters[2]); // the manifest order is not the reading order
    return spec;
}

} // namespace

TEST_F(LoadBookTextTest, EpubIsShownWholeInSpineOrderAndCountsTheShownText)
{
    const QString prose = test::russianProse(20000);
    // A book far bigger than the part size would be divided if the division applied, so the hidden
    // page list shows that an EPUB is never divided.
    loader.setPartSize(1000); // never divided
    // Fast read is on, yet an EPUB still goes to the rich view.
    loader.setFastRead(true); // never the fast view
    // Named as anything: the content decides.
    const QString path = dir.file(QStringLiteral("book.bin"));
    ASSERT_TRUE(test::writeEpub(path, longBook(prose)));
    // The ".bin" name gives no hint, so the zip is recognised as EPUB by its content alone.
    EXPECT_EQ(reader::bookContentOfFile(path), reader::BookContent::Epub) << "not refused as another zip";
    // The third argument stores a position of 5000.
    addBookRow(path, {}, 5000);
    ASSERT_TRUE(load(path));
    EXPECT_FALSE(views.fastViewInUse());
    EXPECT_FALSE(pages.isShown());
    EXPECT_TRUE(loader.documentShown());
    EXPECT_TRUE(loader.unicodeShown());
    EXPECT_EQ(field(field::Oem), QStringLiteral("N")) << "the book declares its encoding";
    const QString shown = views.richView().shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Глава 1\n")));
    EXPECT_LT(shown.indexOf(QStringLiteral("Глава 2")), shown.indexOf(QStringLiteral("Глава 3")));
    // The view collapses whitespace, so the check uses the simplified form of a prose line.
    EXPECT_TRUE(shown.contains(prose.section(u'\n', 3, 3).simplified()));
    EXPECT_FALSE(shown.contains(QStringLiteral("<p>")));
    EXPECT_FALSE(shown.contains(QStringLiteral("xhtml")));
    // Allowing one character either way, the stored 5000 lands at character 5000 of the shown
    // text.
    EXPECT_LE(std::abs(views.richView().caretPosition() - 5000), 1);
    // Positions map one to one onto the shown text: there are no parts and no byte offsets.
    EXPECT_EQ(loader.bookPositionOf(4321), 4321);

    // The link of chapter 1 brings the last line of chapter 3 to the top.
    const QTextCursor link = views.richView().document()->find(QStringLiteral("к финалу-ссылка"));
    ASSERT_FALSE(link.isNull());
    const QString href = link.charFormat().anchorHref();
    EXPECT_TRUE(views.richView().followLink(href)) << href.toStdString();
    // Following the link puts the caret at the first character of the anchored paragraph.
    EXPECT_EQ(views.richView().caretPosition(), shown.indexOf(QStringLiteral("Последняя строка.")));
    // A link that leads outside the book is not followed and reports false.
    EXPECT_FALSE(views.richView().followLink(QStringLiteral("http://example.com/")));
}

TEST_F(LoadBookTextTest, EpubUnpackedFromAZipIsShown)
{
    const QString epubPath = dir.file(QStringLiteral("inner.epub"));
    ASSERT_TRUE(test::writeEpub(epubPath, test::simpleBook(2)));
    const QString archive = dir.file(QStringLiteral("book.zip"));
    test::makeZip(archive, {{"book.epub", test::TempDir::read(epubPath)}});
    reader::ArchiveRequest request;
    request.workFolder = dir.file(QStringLiteral("BOOKDATA"));
    request.arc = 0;
    const QString unpacked = reader::ExtractFromZip(archive, nullptr, request);
    ASSERT_FALSE(unpacked.isEmpty());
    addBookRow(unpacked);
    ASSERT_TRUE(load(unpacked));
    // Each heading and paragraph becomes one line of the shown text.
    EXPECT_EQ(views.richView().shownText(), QStringLiteral("Глава 1\nТекст главы 1.\nГлава 2\nТекст главы 2."));
}

TEST_F(LoadBookTextTest, DamagedAndEncryptedEpubsGetAMessageAndShowNothing)
{
    QList<test::ZipMember> noPackage = test::epubMembers(test::simpleBook(1));
    // Without its .opf package document the EPUB cannot be read.
    noPackage.removeIf([](const test::ZipMember& m) { return m.name.endsWith(QLatin1String(".opf")); });
    test::EpubSpec locked = test::simpleBook(1);
    // encryption.xml marks c1.xhtml as encrypted, which is enough for the book to be refused.
    locked.extra.append({QStringLiteral("META-INF/encryption.xml"),
                         QByteArray("<encryption><EncryptedData><CipherData><CipherReference URI=\"OEBPS/c1.xhtml\"/>"
                                    "</CipherData></EncryptedData></encryption>")});
    const struct {
        QList<test::ZipMember> members;
        const char* message;
    } cases[] = {
        {noPackage, "Файл EPUB повреждён и не может быть показан !"},
        {test::epubMembers(locked), "Книга зашифрована и не может быть показана !"},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("bad.epub"));
        // Both cases reuse one path, and each writes its own zip over the last.
        ASSERT_TRUE(test::writeZip(path, c.members));
        addBookRow(path);
        ui.expectMessage(QString::fromUtf8(c.message));
        EXPECT_FALSE(load(path)) << c.message;
        // A refused book leaves no current book file and nothing shown.
        EXPECT_TRUE(state.currentBookFile.isEmpty());
        EXPECT_TRUE(views.richView().shownText().isEmpty());
        catalogue.edit();
        catalogue.setNull(field::Cur);
        catalogue.post();
    }
}
