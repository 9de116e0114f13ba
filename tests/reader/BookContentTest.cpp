// What the reader makes of a file, told by the head of its content: text, RTF, FictionBook, or
// a file it cannot show.
#include "reader/BookContent.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace folianto;
using reader::BookContent;

namespace {

// Places mark at byte offset 60: an 18-byte name, NUL padding up to 60, the mark itself, then 200
// NULs.
QByteArray at60(const char* mark)
{
    QByteArray bytes("Palm database name", 18);
    bytes.resize(60, '\0');
    return bytes + mark + QByteArray(200, '\0');
}

// Encodes text in the given encoding, starting with a byte order mark when mark is set.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

TEST(BookContent, ToldByTheHeadNotByTheName)
{
    const QString russian = QStringLiteral("Все счастливые семьи похожи друг на друга.\r\n").repeated(30);
    // Each case pairs a head with a suffix. FictionBook and PDF are found under .txt, and empty
    // content is Text even as .pdf. A single NUL still reads as text, while a block repeated full
    // of NULs does not. UTF-16 is Text with or without a mark, but UTF-32 with its mark is
    // Unshowable.
    const struct {
        const char* name;
        QByteArray head;
        const char* suffix;
        BookContent content;
    } cases[] = {
        {"empty", {}, "pdf", BookContent::Text},
        {"Windows-1251 text", QStringEncoder("windows-1251").encode(russian), "txt", BookContent::Text},
        {"CP866 with page breaks and DOS's end of file",
         QByteArray("\x8A\xAD\xA8\xA3\xA0\f\r\n").repeated(40) + "\x1A", "txt", BookContent::Text},
        {"UTF-8", russian.toUtf8(), "txt", BookContent::Text},
        {"UTF-16 with mark", encoded(russian, QStringConverter::Utf16LE, true), "txt", BookContent::Text},
        {"UTF-16BE without mark", encoded(russian, QStringConverter::Utf16BE, false), "txt", BookContent::Text},
        {"a text with one NUL", QByteArray("text ").repeated(100) + QByteArray(1, '\0'), "txt", BookContent::Text},
        {"RTF by its suffix", "{\\rtf1\\ansi hello}", "rtf", BookContent::Rtf},
        {"FictionBook named as text", "<?xml version=\"1.0\"?><FictionBook xmlns=\"x\"><body/></FictionBook>", "txt",
         BookContent::Fb2},
        {"PDF", "%PDF-1.5\n%\xB5\xB5\xB5\xB5\n1 0 obj", "pdf", BookContent::Unshowable},
        {"PDF named as text", "%PDF-1.4\nplain looking", "txt", BookContent::Unshowable},
        {"MOBI", at60("BOOKMOBI"), "mobi", BookContent::Unshowable},
        {"PalmDOC", at60("TEXtREAd"), "pdb", BookContent::Unshowable},
        {"DjVu", QByteArray("AT&TFORM\0\0\x10\x00" "DJVU", 16), "djvu", BookContent::Unshowable},
        {"an index or another zip", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + "collection.info", "inpx",
         BookContent::Unshowable},
        {"an unconverted Word document", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "doc", BookContent::Unshowable},
        {"UTF-32 with its mark", encoded(russian, QStringConverter::Utf32LE, true), "txt", BookContent::Unshowable},
        {"UTF-32BE with its mark", encoded(russian, QStringConverter::Utf32BE, true), "txt", BookContent::Unshowable},
        {"a program full of NULs", QByteArray("MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00", 12).repeated(50), "exe",
         BookContent::Unshowable},
        {"compressed bytes", QByteArray("\x1F\x8B\x08\x00\x9C\x11\x05\x1E\x02\x03\x8F\x10\x7F\x15\x06\x17", 16).repeated(20),
         "gz", BookContent::Unshowable},
    };
    // The case name is printed with any failure.
    for (const auto& c : cases)
        EXPECT_EQ(reader::bookContentOf(c.head, QString::fromLatin1(c.suffix)), c.content) << c.name;
}

} // namespace
