// The plain text of an EPUB for the text index: content documents in spine order, words kept
// apart at block edges and together across inline markup, nothing from the head, styles or
// scripts, and damaged or encrypted books told apart.

#include "engines/epub/EpubText.h"

#include "support/EpubFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace folianto {
namespace {

using epub::EpubResult;

// Pairs the outcome of reading a book with every piece of text handed to the callback, joined in
// the order the pieces arrived.
struct TextOf {
    EpubResult result;
    QString text;
};

// The temporary folder lives as long as each test, so the written book file stays on disk while it
// is opened and read.
class EpubText : public ::testing::Test {
protected:
    // Writes the members as book.epub, opens it and collects the text. When the archive cannot be
    // opened, readEpubText is never called and the result stays Damaged with no text.
    TextOf read(const QList<test::ZipMember>& members)
    {
        const QString path = dir.file(QStringLiteral("book.epub"));
        EXPECT_TRUE(test::writeZip(path, members));
        epub::EpubArchive archive;
        TextOf out{EpubResult::Damaged, {}};
        if (!archive.open(path))
            return out;
        // The callback may run many times, and appending keeps the pieces in order. Any blanks the
        // reader puts between pieces survive here and are later collapsed by words.
        out.result = epub::readEpubText(archive, [&out](const QString& piece) { out.text += piece; });
        return out;
    }
    TextOf read(const test::EpubSpec& spec) { return read(test::epubMembers(spec)); }

    test::TempDir dir;
};

// The words of a text, whatever blanks and line ends lie between them.
QStringList words(const QString& text)
{
    // simplified turns every run of whitespace into one blank and trims the ends, so "a\n  b"
    // becomes "a b" and splits into two words. SkipEmptyParts makes an empty text an empty list
    // rather than one empty word.
    return text.simplified().split(u' ', Qt::SkipEmptyParts);
}

TEST_F(EpubText, ChaptersInSpineOrderWithBlocksApartAndInlineMarkupJoined)
{
    // The spine of the two chapters is reversed, so c2's text must come out first. Chapter "m" is
    // then appended as the third spine item.
    test::EpubSpec spec = test::simpleBook(2);
    spec.spine = QStringList{QStringLiteral("c2"), QStringLiteral("c1")};
    spec.chapters.append({QStringLiteral("m"), QStringLiteral("m.xhtml"),
                          test::xhtml(QStringLiteral("<p>ка<b>ша</b><i>лот</i></p><p>кит</p><div>море<br/>волна</div>"
                                                     "<ul><li>один</li><li>два</li></ul><p><em>белый</em> <span>кит</span></p>"),
                                      QStringLiteral("<title>Заглавие</title><style>p{color:red}</style>"))});
    spec.spine.append(QStringLiteral("m"));
    const TextOf book = read(spec);
    EXPECT_EQ(book.result, EpubResult::Shown);
    // "ка", "ша" and "лот" sit in separate inline elements yet join as "кашалот", while the edges
    // of p, div, br and li each split words. The title and style in the head give nothing.
    EXPECT_EQ(words(book.text), (QStringList{QStringLiteral("Глава"), QStringLiteral("2"), QStringLiteral("Текст"),
                                             QStringLiteral("главы"), QStringLiteral("2."), QStringLiteral("Глава"),
                                             QStringLiteral("1"), QStringLiteral("Текст"), QStringLiteral("главы"),
                                             QStringLiteral("1."), QStringLiteral("кашалот"), QStringLiteral("кит"),
                                             QStringLiteral("море"), QStringLiteral("волна"), QStringLiteral("один"),
                                             QStringLiteral("два"), QStringLiteral("белый"), QStringLiteral("кит")}));
}

TEST_F(EpubText, ScriptsStylesAndPicturesGiveNoText)
{
    // A book with no chapters of its own, so "a" is the only content document.
    test::EpubSpec spec = test::simpleBook(0);
    spec.chapters.append({QStringLiteral("a"), QStringLiteral("a.xhtml"),
                          test::xhtml(QStringLiteral("<script>var секрет = 1;</script><p>видно</p>"
                                                     "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>подпись</title>"
                                                     "<text>рисунок</text></svg><style>.x{}</style>"))});
    const TextOf book = read(spec);
    EXPECT_EQ(book.result, EpubResult::Shown);
    // Only the paragraph yields words. The script, the style and the whole svg, including its
    // title and text elements, give none.
    EXPECT_EQ(words(book.text), QStringList{QStringLiteral("видно")});
}

TEST_F(EpubText, DamagedAndEncryptedBooks)
{
    const QList<test::ZipMember> good = test::epubMembers(test::simpleBook(2));
    QList<test::ZipMember> noContainer = good;
    // Without the container file the package cannot be found, so the whole book is Damaged.
    noContainer.removeIf([](const test::ZipMember& m) { return m.name == QLatin1String("META-INF/container.xml"); });
    EXPECT_EQ(read(noContainer).result, EpubResult::Damaged);

    QList<test::ZipMember> oneMissing = good;
    oneMissing.removeIf([](const test::ZipMember& m) { return m.name == QLatin1String("OEBPS/c1.xhtml"); });
    const TextOf partly = read(oneMissing);
    // A missing content document does not stop the rest: chapter 2 is still read and the result is
    // Partly.
    EXPECT_EQ(partly.result, EpubResult::Partly);
    EXPECT_EQ(words(partly.text), (QStringList{QStringLiteral("Глава"), QStringLiteral("2"), QStringLiteral("Текст"),
                                               QStringLiteral("главы"), QStringLiteral("2.")}));

    test::EpubSpec broken = test::simpleBook(1);
    // The markup breaks off inside the second paragraph. The words up to the break are kept,
    // "потеряно" is lost, and the result is Partly.
    broken.chapters[0].content = QByteArray("<html><body><p>Начало</p><p>оборвано <b>тут</p><p>потеряно</p>");
    const TextOf malformed = read(broken);
    EXPECT_EQ(malformed.result, EpubResult::Partly);
    EXPECT_EQ(words(malformed.text), (QStringList{QStringLiteral("Начало"), QStringLiteral("оборвано"), QStringLiteral("тут")}));

    test::EpubSpec locked = test::simpleBook(1);
    // Naming c1 in the encryption data is enough for Encrypted, and no text at all is passed out.
    locked.extra.append(test::encryptionOf(QStringLiteral("OEBPS/c1.xhtml")));
    const TextOf encrypted = read(locked);
    EXPECT_EQ(encrypted.result, EpubResult::Encrypted);
    EXPECT_TRUE(encrypted.text.isEmpty());
}

} // namespace
} // namespace folianto
