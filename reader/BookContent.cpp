#include "reader/BookContent.h"

#include "engines/codepage/Unicode.h"
#include "engines/epub/EpubBook.h"
#include "engines/fb2/Fb2Stream.h"
#include "reader/BookFileBytes.h"
#include "reader/BookParts.h"

#include <QFileInfo>
#include <algorithm>

namespace folianto::reader {

namespace {

struct Signature {
    qsizetype offset;
    QByteArrayView bytes;
};

// Marks of the kinds of file that are not text, at their offsets. Pictures, programs and
// compressed data are told by their control bytes (looksBinary).
constexpr Signature kNotText[] = {
    {0, "%PDF-"},
    {60, "BOOKMOBI"},          // MOBI, AZW
    {60, "TEXtREAd"},          // PalmDOC
    {0, "AT&TFORM"},           // DjVu
    {0, "Rar!\x1A\x07"},
    {0, QByteArrayView("7z\xBC\xAF\x27\x1C", 6)},
    {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"}, // an OLE compound file: a Word document unconverted
    {0, "ITSF"},               // CHM
    {0, "\x89PNG"},
    {0, "GIF8"},
};

bool isZip(QByteArrayView head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06") || head.startsWith("PK\x07\x08");
}

// A text has few control characters: NUL and those other than tab, line and page breaks,
// DOS's end of file and escape are rare in it.
bool looksBinary(QByteArrayView head)
{
    qsizetype nul = 0, control = 0;
    for (const char ch : head) {
        const uchar c = uchar(ch);
        if (c == 0)
            ++nul;
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != '\b' && c != 0x1A
                 && c != 0x1B)
            ++control;
    }
    return nul * 100 > head.size() || (nul + control) * 20 > head.size();
}

} // namespace

BookContent bookContentOf(QByteArrayView head, const QString& suffix)
{
    if (head.isEmpty())
        return BookContent::Text;
    if (isRtfSuffix(suffix))
        return BookContent::Rtf;
    if (fb2::looksLikeFb2(head))
        return BookContent::Fb2;
    if (codepage::hasUtf32Mark(head))
        return BookContent::Unshowable; // the Unicode decoding reads UTF-8 and UTF-16 only
    if (codepage::byteOrderMarkOf(head).length > 0 || codepage::looksLikeUtf16WithoutMark(head))
        return BookContent::Text;
    // A zip here is what was packed, not the book's archive (that was unpacked before): an
    // index (.inpx), an office document. An EPUB is told from them by bookContentOfFile.
    if (isZip(head))
        return BookContent::Unshowable;
    for (const Signature& s : kNotText) {
        if (head.size() >= s.offset + s.bytes.size() && head.sliced(s.offset).startsWith(s.bytes))
            return BookContent::Unshowable;
    }
    return looksBinary(head) ? BookContent::Unshowable : BookContent::Text;
}

BookContent bookContentOfFile(const QString& path)
{
    try {
        if (epub::looksLikeEpub(path))
            return BookContent::Epub;
        return bookContentOf(readBookBytes(path, {0, kBookContentHead}), QFileInfo(path).suffix());
    } catch (const BookReadError&) {
        return BookContent::Text;
    }
}

} // namespace folianto::reader
