// Unicode books: UTF-8 with and without a mark, UTF-16 with its mark, detected as "U" and shown
// without loss; parts cut only between characters; positions kept as byte offsets in the file.
#include "LoadBookTextFixture.h"

#include "reader/BookEncoding.h"

#include <QStringEncoder>

using namespace folianto;
using folianto::test::LoadBookTextTest;
namespace field = catalogue::field;

namespace {

// Encodes text with the byte-order mark written first, so the file opens with the mark of the
// given encoding; the plain QStringEncoder calls in the cases below leave the mark out.
QByteArray withMark(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

TEST_F(LoadBookTextTest, UnicodeBooksAreDetectedOnceAndShownWhole)
{
    // The tail adds Ё, a dash, guillemets, № and an emoji, which is a surrogate pair in UTF-16 and
    // four bytes in UTF-8, so "shown without loss" is checked beyond plain Cyrillic letters.
    const QString prose = test::russianProse(3000) + QStringLiteral("Ёлка — «ёж» № 5 😀\n");
    // Ninety copies of a 55-byte ASCII sentence give 4950 bytes of pure Latin before the first
    // Cyrillic letter, yet the last case still expects the book to be detected as "U".
    const QString licence = QStringLiteral("This book is free to share and to copy, word for word. ").repeated(90);
    struct Case { const char* name; QByteArray bytes; QString text; };
    const Case cases[] = {
        {"utf-8", prose.toUtf8(), prose},
        {"utf-8 with mark", withMark(prose, QStringConverter::Utf8), prose},
        {"utf-16le with mark", withMark(prose, QStringConverter::Utf16LE), prose},
        {"utf-16be with mark", withMark(prose, QStringConverter::Utf16BE), prose},
        {"utf-16le without mark", QStringEncoder(QStringConverter::Utf16LE).encode(prose), prose},
        {"utf-16be without mark", QStringEncoder(QStringConverter::Utf16BE).encode(prose), prose},
        {"utf-8 after a Latin head of 5000 bytes", (licence + prose).toUtf8(), licence + prose},
    };
    // Every case runs once in the rich view and once in the fast view, and each run adds a new
    // catalogue row for the file it writes.
    for (bool fast : {false, true}) {
        loader.setFastRead(fast);
        for (const Case& c : cases) {
            const QString path = dir.write(QString::fromLatin1(c.name) + QStringLiteral(".txt"), c.bytes);
            addBookRow(path);
            ASSERT_TRUE(load(path)) << c.name;
            EXPECT_EQ(field(field::Oem), QStringLiteral("U")) << c.name;
            const QString shown = fast ? views.fastView().toPlainText() : views.richView().shownText();
            EXPECT_EQ(shown, c.text) << c.name << (fast ? " fast" : " rich");
            // The offset after the last character must equal the file size, mark bytes included:
            // positions are byte offsets in the file, not character counts.
            EXPECT_EQ(loader.bookPositionOf(c.text.size()), c.bytes.size()) << c.name;
            catalogue.edit();
            catalogue.setNull(field::Cur);
            catalogue.post();
        }
    }
}

TEST_F(LoadBookTextTest, UnicodePartsMeetAtCharacterBoundariesAndKeepBytePositions)
{
    const QString prose = test::russianProse(6000);
    for (const auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE}) {
        // UTF-8 is written without a mark and UTF-16LE with one, so bytesBefore below adds two
        // bytes only in the UTF-16 case.
        const QByteArray bytes = encoding == QStringConverter::Utf8 ? prose.toUtf8() : withMark(prose, encoding);
        const QString path = dir.write(QStringLiteral("parts.txt"), bytes);
        addBookRow(path, QStringLiteral("U"));
        loader.setPartSize(1001); // odd: the part starts fall inside characters
        loader.setFastRead(true);
        ASSERT_TRUE(load(path));
        ASSERT_GT(pages.count(), 3);
        QString joined;
        for (int i = 0; i < pages.count(); ++i) {
            pages.pick(i);
            // Parts are joined with a line feed between them; all line feeds are then removed on
            // both sides, so the cuts themselves do not affect the comparison.
            joined += views.fastView().toPlainText() + (i + 1 < pages.count() ? QStringLiteral("\n") : QString());
            // The shown text begins at most one character past the part's start.
            EXPECT_LE(loader.bookPositionOf(0) - qint64(i) * 1001, 3) << i;
        }
        // Fast-view paragraphs rejoin with a line break where a part ends inside a line.
        QString expected = prose;
        EXPECT_EQ(joined.remove(QLatin1Char('\n')), expected.remove(QLatin1Char('\n'))) << encoding;

        // A line start in the third part, restored in the rich view and given back on close.
        loader.setFastRead(false);
        // Counts the file bytes before the first chars characters: the UTF-8 size of that prefix,
        // or the 2-byte mark plus two bytes per UTF-16 unit, e.g. 10 units give 22 bytes.
        auto bytesBefore = [&](qsizetype chars) {
            return encoding == QStringConverter::Utf8 ? qint64(prose.left(chars).toUtf8().size()) : 2 + 2 * qint64(chars);
        };
        // Finds the first line start at byte 2006 or later, that is at least 4 bytes past the
        // third part's start at 2002, beyond the 3-byte slack allowed for a part's shown start.
        qsizetype line = 0;
        while (line >= 0 && bytesBefore(line) < 2 * 1001 + 4)
            line = prose.indexOf(QLatin1Char('\n'), line) + 1;
        const qint64 position = bytesBefore(line);
        // Dividing by the part size 1001 gives 2, which confirms the position lies in the third
        // part, between bytes 2002 and 3002.
        ASSERT_EQ(position / 1001, 2);
        catalogue.edit();
        // The stored position is what the next load restores; the load must pick part 2 and put
        // the caret on that line, and both conversions must give the same pair back.
        catalogue.setValue(field::Pos, int(position));
        catalogue.post();
        ASSERT_TRUE(load(path));
        EXPECT_EQ(pages.selected(), 2);
        const int caret = views.richView().caretPosition();
        EXPECT_EQ(views.richView().shownText().mid(caret, 20), prose.mid(line, 20));
        EXPECT_EQ(loader.bookPositionOf(caret), position);
        EXPECT_EQ(loader.shownOffsetOf(position), caret);

        // Resets the row and the page list so the UTF-16 run starts without the state left by the
        // UTF-8 run.
        catalogue.edit();
        catalogue.setNull(field::Cur);
        catalogue.post();
        pages.clear();
    }
}

TEST(BookEncoding, SavedTextKeepsTheBooksKindOfEncoding)
{
    const QString text = QStringLiteral("Ёж — 😀");
    // With "U" the text becomes UTF-8; "N" and "Y" give the same single-byte result, where the
    // emoji, which no single-byte code page holds, comes out as a question mark.
    EXPECT_EQ(reader::encodeBookText(text, QStringLiteral("U")), text.toUtf8());
    EXPECT_EQ(reader::encodeBookText(text, QStringLiteral("N")), QByteArray("\xA8\xE6 \x97 ?"));
    EXPECT_EQ(reader::encodeBookText(text, QStringLiteral("Y")), QByteArray("\xA8\xE6 \x97 ?"));
}
