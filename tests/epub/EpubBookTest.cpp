// An EPUB shown as one document: content documents in spine order, without markup, styles or
// scripts; damaged, encrypted and oversized books give their result instead of garbage.
#include "engines/epub/EpubBook.h"

#include "fb2/Fb2Fixture.h"
#include "support/EpubFixture.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <gtest/gtest.h>

using namespace folianto;
using epub::EpubResult;

namespace {

// Each test gets a fresh temporary directory and an empty QTextDocument. Several tests call show()
// more than once on the same doc and expect each result to replace, not add to, what the previous
// call left there.
class EpubBook : public ::testing::Test {
protected:
    test::TempDir dir;

    // Any failed write is only recorded through EXPECT_TRUE, and the path is returned anyway, so
    // the following show() then meets a missing or partial file. The overload below first expands
    // an EpubSpec into its zip members.
    QString write(const QList<test::ZipMember>& members, const QString& name = QStringLiteral("book.epub"))
    {
        const QString path = dir.file(name);
        EXPECT_TRUE(test::writeZip(path, members));
        return path;
    }
    QString write(const test::EpubSpec& spec) { return write(test::epubMembers(spec)); }

    // Limits left defaulted unless a test overrides them. The returned result is what the tests
    // compare, and the text lands in doc.
    EpubResult show(const QString& path, const epub::RenderLimits& limits = {}, const epub::ArchiveLimits& zipLimits = {})
    {
        return epub::readEpubInto(path, doc, limits, zipLimits);
    }

    QTextDocument doc;
};

// Decodes the fixture's base64 PNG of the given size. The tests use it to check scaled sizes and
// pixel caps.
QByteArray png(int width, int height)
{
    return QByteArray::fromBase64(test::pngBase64(width, height));
}

// Takes the list by value so the caller's good book stays intact. It removes every member whose
// name matches exactly, and returns the list unchanged if none does.
QList<test::ZipMember> without(QList<test::ZipMember> members, const QString& name)
{
    members.removeIf([&](const test::ZipMember& m) { return m.name == name; });
    return members;
}

} // namespace

TEST_F(EpubBook, ChaptersInSpineOrderNotManifestOrder)
{
    test::EpubSpec spec = test::simpleBook(3);
    // The manifest still lists c1, c2, c3. Only this spine decides order, so the expected text
    // runs chapter 2, then 3, then 1.
    spec.spine = QStringList{QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c1")};
    EXPECT_EQ(show(write(spec)), EpubResult::Shown);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Глава 2\nТекст главы 2.\nГлава 3\nТекст главы 3.\nГлава 1\nТекст главы 1."));
    const QTextBlock heading = doc.begin();
    // The first block is chapter 2's h1, which must keep heading level 1 and bold weight.
    EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
    EXPECT_EQ(heading.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EpubBook, MarkupStylesScriptsAndTheHeadNeverShow)
{
    test::EpubSpec spec = test::simpleBook(0);
    // simpleBook(0) has no chapters, so this one document is the whole book. It mixes style,
    // script, attributes, entities, a list with a li wrapping a p, a table, a br and an external
    // link, plus a head with title, style and script.
    spec.chapters.append({QStringLiteral("a"), QStringLiteral("a.xhtml"),
                          test::xhtml(QStringLiteral("<style>p { color: red }</style><script>alert('x')</script>"
                                                     "<div>  <p class=\"x\" style=\"margin:0\">Один <em>два</em>\n"
                                                     "   <strong>три</strong>&nbsp;&mdash; четыре</p></div>"
                                                     "<ul><li>первый</li><li><p>второй</p></li></ul>"
                                                     "<table><tr><th>А</th><td>Б</td></tr></table>"
                                                     "<p>до<br/>после <a href=\"http://example.com/\">внешняя</a></p>"),
                                      QStringLiteral("<title>Заголовок окна</title><style>body{}</style>"
                                                     "<script src=\"x.js\"/>"))});
    EXPECT_EQ(show(write(spec)), EpubResult::Shown);
    const QString text = doc.toPlainText();
    // Whitespace runs collapse to one space, &nbsp; and &mdash; become their characters, each li
    // is its own block, table cells join with a tab, and br breaks the line. The replace is needed
    // because toPlainText reports non-breaking spaces as ordinary spaces.
    EXPECT_EQ(text, QStringLiteral("Один два три\u00A0— четыре\nпервый\nвторой\nА\tБ\nдо\nпосле внешняя").replace(QChar(0xA0), u' '));
    // Each string would only appear if style, script, head title, tag text or attribute names
    // leaked into the shown text.
    for (const char* hidden : {"color", "alert", "Заголовок", "<", "class"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden;

    // Emphasis, a list of two items, and no link made of the external address.
    QTextBlock block = doc.begin();
    bool italic = false, bold = false;
    // A fragment counts only when its text is exactly the word, so em and strong must each become
    // their own fragment carrying italic or bold.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        italic |= it.fragment().text() == QStringLiteral("два") && it.fragment().charFormat().fontItalic();
        bold |= it.fragment().text() == QStringLiteral("три") && it.fragment().charFormat().fontWeight() == QFont::Bold;
    }
    EXPECT_TRUE(italic);
    EXPECT_TRUE(bold);
    // The second block is the first list item. Its list must span both items, including the one
    // whose content sits in a p, so the count is 2.
    block = block.next();
    ASSERT_NE(block.textList(), nullptr);
    EXPECT_EQ(block.textList()->count(), 2);
    // No fragment anywhere may carry an anchor href. The external link must come out as plain text
    // only.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_TRUE(it.fragment().charFormat().anchorHref().isEmpty()) << it.fragment().text().toStdString();
}

TEST_F(EpubBook, LinksInsideTheBookPointAtAnchorsOfTheDocument)
{
    test::EpubSpec spec = test::simpleBook(0);
    spec.chapters.append({QStringLiteral("a"), QStringLiteral("a.xhtml"),
                          test::xhtml(QStringLiteral("<p>Текст<a href=\"notes.xhtml#n1\"><sup>1</sup></a></p>"))});
    spec.chapters.append({QStringLiteral("n"), QStringLiteral("notes.xhtml"),
                          test::xhtml(QStringLiteral("<p id=\"n1\">Примечание.</p><p><a name=\"n2\"/>Второе.</p>"))});
    EXPECT_EQ(show(write(spec)), EpubResult::Shown);
    QString href;
    QStringList names;
    // Keeps the last non-empty href seen and every anchor name of every fragment.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.anchorHref().isEmpty())
                href = f.anchorHref();
            names += f.anchorNames();
        }
    ASSERT_FALSE(href.isEmpty());
    // An internal link becomes "#" plus a name the document itself defines, so it resolves inside
    // the QTextDocument.
    EXPECT_TRUE(href.startsWith(u'#'));
    EXPECT_TRUE(names.contains(href.mid(1))) << href.toStdString();
    // Anchor names are the member path plus "#" plus the fragment. For example, a name="n2" in
    // notes.xhtml under OEBPS gives "OEBPS/notes.xhtml#n2".
    EXPECT_TRUE(names.contains(QStringLiteral("OEBPS/notes.xhtml#n2"))) << names.join(u' ').toStdString();
}

TEST_F(EpubBook, PicturesFromTheBookScaledToTheViewWidth)
{
    test::EpubSpec spec = test::simpleBook(0);
    // The chapter sits under text/, so "../img/big.png" resolves to OEBPS/img/big.png, which the
    // extra member supplies. missing.png is not in the book and the http image is external, so
    // both should vanish and leave only "Конец".
    spec.chapters.append({QStringLiteral("a"), QStringLiteral("text/a.xhtml"),
                          test::xhtml(QStringLiteral("<p><img src=\"../img/big.png\" alt=\"alt text\"/></p>"
                                                     "<p><img src=\"missing.png\"/><img src=\"http://example.com/x.png\"/>Конец</p>"))});
    spec.extra.append({QStringLiteral("OEBPS/img/big.png"), png(1600, 800)});
    epub::RenderLimits limits;
    // A 1600×800 picture at width 400 keeps its ratio: 800 × 400 / 1600 = 200 high.
    limits.imageWidth = 400;
    EXPECT_EQ(show(write(spec), limits), EpubResult::Shown);
    int pictures = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_DOUBLE_EQ(f.width(), 400);
                EXPECT_DOUBLE_EQ(f.height(), 200);
                // The picture must be registered as a document resource under the format's name,
                // not merely referenced.
                EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull());
                ++pictures;
            }
    // Only the one picture present in the book counts, and its alt text is not put in its place.
    EXPECT_EQ(pictures, 1);
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("alt text")));
    EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("Конец")));
}

TEST_F(EpubBook, DamagedBooksShowWhatCanBeShownOrNothing)
{
    const QList<test::ZipMember> good = test::epubMembers(test::simpleBook(2));
    // No container, no package: nothing to show.
    EXPECT_EQ(show(write(without(good, QStringLiteral("META-INF/container.xml")))), EpubResult::Damaged);
    // Losing the package gives the same result as losing the container, and nothing may be left in
    // the document.
    EXPECT_EQ(show(write(without(good, QStringLiteral("OEBPS/content.opf")))), EpubResult::Damaged);
    EXPECT_TRUE(doc.isEmpty());
    // A spine naming a missing document: the others show.
    EXPECT_EQ(show(write(without(good, QStringLiteral("OEBPS/c1.xhtml")))), EpubResult::Partly);
    // Only the missing document drops out. Result Partly means some of the spine was shown.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Глава 2\nТекст главы 2."));
    // Every document missing.
    EXPECT_EQ(show(write(without(without(good, QStringLiteral("OEBPS/c1.xhtml")), QStringLiteral("OEBPS/c2.xhtml")))),
              EpubResult::Damaged);

    // Malformed XHTML shows as far as it goes, and the next chapter still shows.
    test::EpubSpec spec = test::simpleBook(2);
    // The markup is cut off: b, body and html never close. The text up to the break stays, the
    // result falls to Partly, and the second chapter still follows.
    spec.chapters[0].content = QByteArray("<html><body><p>Начало</p><p>оборвано <b>тут</p><p>потеряно</p>");
    EXPECT_EQ(show(write(spec)), EpubResult::Partly);
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Начало\nоборвано тут")));
    EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("Текст главы 2.")));

    // A truncated file, and bytes that are no zip at all.
    QFile full(write(good));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    // Four cut lengths. Losing the last 30 bytes cuts into the end-of-central-directory record a
    // zip keeps at its end; the others leave half, 100 bytes or 4 bytes. Each pass overwrites the
    // same cut.epub, and every length must give Damaged, never a partial book.
    for (const qsizetype keep : {bytes.size() - 30, bytes.size() / 2, qsizetype(100), qsizetype(4)}) {
        const QString cut = dir.file(QStringLiteral("cut.epub"));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes.first(keep));
        out.close();
        EXPECT_EQ(show(cut), EpubResult::Damaged) << keep;
    }
    // A path that was never written also counts as Damaged.
    EXPECT_EQ(show(dir.file(QStringLiteral("nothing-here.epub"))), EpubResult::Damaged);
}

TEST_F(EpubBook, DocumentTypeDeclarationsWithEntitiesAreRefused)
{
    test::EpubSpec spec = test::simpleBook(0);
    // The usual XHTML doctype declares nothing and is read.
    spec.chapters.append({QStringLiteral("a"), QStringLiteral("a.xhtml"),
                          QByteArray("<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                                     "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\"><html><body><p>Обычная&nbsp;глава</p>"
                                     "</body></html>")});
    // An internal subset with entities (a billion laughs) is not.
    spec.chapters.append({QStringLiteral("b"), QStringLiteral("b.xhtml"),
                          QByteArray("<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                     "<html><body><p>&b;&b;</p></body></html>")});
    // The second chapter is refused whole, so the result is Partly. The expected text holds only
    // the first chapter, whose &nbsp; is known without any internal subset.
    EXPECT_EQ(show(write(spec)), EpubResult::Partly);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Обычная глава"));
}

TEST_F(EpubBook, EncryptedBooksAreToldApart)
{
    test::EpubSpec spec = test::simpleBook(1);
    // The encryption entry names the book's only content document. The result is Encrypted, and
    // the document stays empty rather than showing ciphertext.
    spec.extra.append(test::encryptionOf(QStringLiteral("OEBPS/c1.xhtml")));
    EXPECT_EQ(show(write(spec)), EpubResult::Encrypted);
    EXPECT_TRUE(doc.isEmpty());

    // An obfuscated font is no reason not to show the book.
    spec.extra.last().bytes.replace("OEBPS/c1.xhtml", "OEBPS/fonts/a.otf");
    EXPECT_EQ(show(write(spec)), EpubResult::Shown);

    // A content document stored with a password in the zip.
    QList<test::ZipMember> members = test::epubMembers(test::simpleBook(1));
    // Marks the last member of the list for password protection in the zip.
    members.last().encrypted = true;
    const QString path = dir.file(QStringLiteral("locked.epub"));
    // Skips rather than fails when the zip writer cannot produce such an entry.
    if (!test::writeZip(path, members))
        GTEST_SKIP() << "this libzip cannot write encrypted entries";
    EXPECT_EQ(show(path), EpubResult::Encrypted);
}

TEST_F(EpubBook, MemoryStaysBoundedByTheLimits)
{
    // A member that unpacks past the member cap (a zip bomb) is not read; the others are.
    test::EpubSpec spec = test::simpleBook(2);
    // 3 << 20 = 3,145,728 copies of a two-byte UTF-8 letter is about 6 MiB unpacked. That is far
    // over the 1 MiB memberBytes cap set next.
    spec.chapters[0].content = test::xhtml(QStringLiteral("<p>") + QString(3 << 20, u'я') + QStringLiteral("</p>"));
    epub::ArchiveLimits zipLimits;
    zipLimits.memberBytes = 1 << 20;
    // Chapter 1 is skipped whole, not cut, so only chapter 2 shows and the result is Partly.
    EXPECT_EQ(show(write(spec), {}, zipLimits), EpubResult::Partly);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Глава 2\nТекст главы 2."));

    // The shown text stops at its limit.
    epub::RenderLimits limits;
    // The same oversized book without a zip cap. The shown text is cut at 1000 characters, and
    // characterCount also counts the document's final paragraph separator, hence 1001.
    limits.maxCharacters = 1000;
    EXPECT_EQ(show(write(spec), limits), EpubResult::Partly);
    EXPECT_LE(doc.characterCount(), 1001);

    // A picture claiming too many pixels is left out.
    test::EpubSpec pictures = test::simpleBook(0);
    pictures.chapters.append({QStringLiteral("a"), QStringLiteral("a.xhtml"), test::xhtml(QStringLiteral("<img src=\"p.png\"/><p>x</p>"))});
    pictures.extra.append({QStringLiteral("OEBPS/p.png"), png(3000, 3000)});
    // Reset so only the pixel cap applies. 3000 × 3000 = 9,000,000 pixels exceeds 1,000,000, so
    // the picture is dropped while the result stays Shown.
    limits = {};
    limits.maxImagePixels = 1'000'000;
    EXPECT_EQ(show(write(pictures), limits), EpubResult::Shown);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
}

TEST_F(EpubBook, RecognisedByContent)
{
    const QList<test::ZipMember> members = test::epubMembers(test::simpleBook(1));
    // Recognition goes by content: a .zip name does not stop it.
    EXPECT_TRUE(epub::looksLikeEpub(write(members, QStringLiteral("a.zip"))));
    // Without the mimetype member, the container tells.
    EXPECT_TRUE(epub::looksLikeEpub(write(without(members, QStringLiteral("mimetype")), QStringLiteral("b.bin"))));
    // A zip holding only an FB2 member is not an EPUB.
    EXPECT_FALSE(epub::looksLikeEpub(write({{QStringLiteral("book.fb2"), QByteArray("<FictionBook/>")}}, QStringLiteral("c.zip"))));
    // With the container gone and the first member also dropped by mid(1), nothing marks the book
    // as EPUB, and the .epub name does not help.
    EXPECT_FALSE(epub::looksLikeEpub(write(without(members, QStringLiteral("META-INF/container.xml")).mid(1), QStringLiteral("d.epub"))));
    QFile text(dir.file(QStringLiteral("e.epub")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Bytes that are no zip at all.
    text.write("plain text, not a zip");
    text.close();
    EXPECT_FALSE(epub::looksLikeEpub(text.fileName()));
}

TEST_F(EpubBook, DescriptionOfTheBookFile)
{
    const QString path = write(test::simpleBook(1, QStringLiteral("<dc:title>Улитка на склоне</dc:title>"
                                                                 "<dc:creator>Аркадий Стругацкий</dc:creator>")));
    const auto found = epub::readDescription(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, QStringLiteral("Улитка на склоне"));
    // With no file-as, the two-word creator comes back last word first.
    EXPECT_EQ(found->author, QStringLiteral("Стругацкий Аркадий"));
    // Without a package there is no description, so the optional is empty.
    EXPECT_FALSE(epub::readDescription(write(without(test::epubMembers(test::simpleBook(1)), QStringLiteral("OEBPS/content.opf")))));
}
