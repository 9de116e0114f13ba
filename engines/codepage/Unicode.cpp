/*
 * Recognises and decodes UTF-8 and UTF-16 book text while keeping a way back to byte offsets in
 * the file. byteOrderMarkOf and looksLikeUtf16WithoutMark decide the form. utf8SequenceLength
 * validates one UTF-8 sequence at a time and serves both looksLikeUnicodeText and decodeUnicode.
 * decodeUnicode fills a UnicodeText with the length of the mark it skipped and the positions of
 * each U+FFFD it put in for a single bad byte. byteOffsetOf and indexOfByteOffset use that record
 * to convert between character indexes and byte offsets.
 */
#include "engines/codepage/Unicode.h"

#include <QStringDecoder>
#include <algorithm>

namespace folianto::codepage {

namespace {

constexpr QChar kReplacement(0xFFFD);

bool isContinuation(uchar b) { return (b & 0xC0) == 0x80; }

// Bytes of one UTF-16 unit when written as UTF-8 (a pair counts 4 on its first unit).
int utf8Bytes(char16_t u)
{
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (u >= 0xD800 && u < 0xDC00)
        return 4;
    if (u >= 0xDC00 && u < 0xE000)
        return 0;
    return 3;
}

char16_t unitAt(const uchar* p, UnicodeForm form)
{
    // The caller makes sure both bytes exist. The bytes 16 04 read as U+0416 little-endian and as
    // U+1604 big-endian.
    return form == UnicodeForm::Utf16LE ? char16_t(p[0] | (p[1] << 8)) : char16_t((p[0] << 8) | p[1]);
}

} // namespace

bool hasUtf32Mark(QByteArrayView head)
{
    return head.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) || head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4));
}

ByteOrderMark byteOrderMarkOf(QByteArrayView head)
{
    // FF FE 00 00 also starts with the UTF-16LE mark, so without this check UTF-32LE would be
    // taken for UTF-16LE.
    if (hasUtf32Mark(head))
        return {};
    if (head.startsWith("\xEF\xBB\xBF"))
        return {UnicodeForm::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {UnicodeForm::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {UnicodeForm::Utf16BE, 2};
    return {};
}

bool looksLikeUtf16WithoutMark(QByteArrayView sample, UnicodeForm* form)
{
    // Fewer than 4 pairs (8 bytes) is too little evidence. An odd trailing byte is ignored.
    constexpr qsizetype kFewestPairs = 4;
    const qsizetype pairs = sample.size() / 2;
    if (pairs < kFewestPairs)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(sample.data());
    // For each byte order: pairs whose high byte is that of Latin, Cyrillic or general
    // punctuation, pairs whose high byte is NUL, pairs whose low byte is NUL.
    qsizetype plausible[2] = {0, 0}, highNul[2] = {0, 0}, lowNul[2] = {0, 0};
    for (qsizetype i = 0; i < pairs; ++i) {
        for (int order = 0; order < 2; ++order) { // 0: little-endian, 1: big-endian
            const uchar high = p[2 * i + (order == 0 ? 1 : 0)];
            const uchar low = p[2 * i + (order == 0 ? 0 : 1)];
            plausible[order] += high == 0x00 || high == 0x04 || high == 0x20 || high == 0x21;
            highNul[order] += high == 0;
            lowNul[order] += low == 0;
        }
    }
    for (int order = 0; order < 2; ++order) {
        // With 100 pairs, an order passes when at least 98 pairs are plausible, at least 10 have a
        // NUL high byte and at most 2 have a NUL low byte. Little-endian is tried first and wins
        // when both orders pass.
        if (plausible[order] * 100 >= pairs * 98 && highNul[order] * 10 >= pairs && lowNul[order] * 50 <= pairs) {
            if (form)
                *form = order == 0 ? UnicodeForm::Utf16LE : UnicodeForm::Utf16BE;
            return true;
        }
    }
    return false;
}

UnicodeForm unicodeFormOf(QByteArrayView head)
{
    const ByteOrderMark mark = byteOrderMarkOf(head);
    UnicodeForm form = mark.form;
    // UTF-16 without a mark is considered only when there is no mark. The call leaves form
    // untouched when it returns false, so form stays UTF-8.
    if (mark.length == 0)
        looksLikeUtf16WithoutMark(head, &form);
    return form;
}

int utf8SequenceLength(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return -1;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    // Only the second byte gets a narrowed range; later bytes just need to be continuations. For
    // example, E0 80 80 gives 0 (overlong) and E0 A0 80 gives 3.
    uchar low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    } else {
        // C0, C1, F5 to FF and stray continuation bytes 80 to BF cannot start a sequence.
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // Running out of bytes before any bad byte is seen gives -1. This tells a truncated but
        // so-far valid tail apart from an invalid one.
        if (i >= bytes.size())
            return -1;
        const uchar b = p[i];
        if (i == 1 ? (b < low || b > high) : !isContinuation(b))
            return 0;
    }
    return length;
}

bool looksLikeUnicodeText(QByteArrayView sample)
{
    // A UTF-16 mark passes as well. This function does not report which form the mark names.
    if (byteOrderMarkOf(sample).length > 0)
        return true;
    bool multibyte = false;
    for (qsizetype i = 0; i < sample.size();) {
        if (uchar(sample[i]) < 0x80) {
            ++i;
            continue;
        }
        const int n = utf8SequenceLength(sample.sliced(i));
        if (n < 0)
            return multibyte; // a sequence cut at the sample's end is not held against it
        if (n == 0)
            return false;
        multibyte = true;
        i += n;
    }
    // Pure ASCII gets here with multibyte still false.
    return multibyte;
}

int bytesToCharacterStart(QByteArrayView bytesAtOffset, qint64 offset, UnicodeForm form)
{
    const auto* p = reinterpret_cast<const uchar*>(bytesAtOffset.data());
    const qsizetype size = bytesAtOffset.size();
    if (form == UnicodeForm::Utf8) {
        // On the 82 of E2 82 AC this skips 2, and on the AC it skips 1. At most three bytes are
        // skipped, and fewer when the view ends.
        int skip = 0;
        while (skip < 3 && skip < size && isContinuation(p[skip]))
            ++skip;
        return skip;
    }
    // An odd offset moves 1 byte to a unit boundary, and a low surrogate there moves 2 more. For
    // example, offset 7 over a low surrogate gives 3.
    int skip = offset % 2 != 0 ? 1 : 0;
    if (skip + 2 <= size) {
        const char16_t unit = unitAt(p + skip, form);
        if (unit >= 0xDC00 && unit < 0xE000)
            skip += 2;
    }
    return skip;
}

qint64 UnicodeText::unitBytes(qsizetype i) const
{
    // A UTF-16 unit is always 2 bytes. In UTF-8 the width follows the unit's value, with 0 for a
    // low surrogate.
    if (form_ == UnicodeForm::Utf8)
        return utf8Bytes(text_.at(i).unicode());
    return 2;
}

qint64 UnicodeText::byteOffsetOf(qsizetype index) const
{
    index = std::clamp<qsizetype>(index, 0, text_.size());
    // Each U+FFFD standing for one invalid byte counts that byte instead of its usual width.
    const auto lost = std::lower_bound(singleBytes_.begin(), singleBytes_.end(), index) - singleBytes_.begin();
    // lost counts the replacements before index. In UTF-8 each U+FFFD was summed as 3 bytes but
    // stands for 1, hence the 2 taken off for each. Example: a 3-byte mark, then "a", "é" and one
    // bad byte: index 3 gives 3+1+2+3-2 = 7, the end of the bytes.
    qint64 offset = skipped_;
    if (form_ == UnicodeForm::Utf8) {
        const char16_t* units = reinterpret_cast<const char16_t*>(text_.constData());
        for (qsizetype i = 0; i < index; ++i)
            offset += utf8Bytes(units[i]);
        return offset - 2 * lost;
    }
    // In UTF-16 the only replacement is a trailing odd byte, which is counted 2 but is 1, hence
    // minus 1 each.
    return offset + 2 * index - lost;
}

qsizetype UnicodeText::indexOfByteOffset(qint64 offset) const
{
    // This is a linear scan that adds up widths. The width > 0 test passes over a low surrogate,
    // whose bytes were counted on the high one, so an offset inside a pair maps to the high
    // surrogate. Offsets before skipped_ map to 0, and offsets past the end map to the text
    // length.
    qint64 at = skipped_;
    auto lost = singleBytes_.begin();
    for (qsizetype i = 0; i < text_.size(); ++i) {
        qint64 width = unitBytes(i);
        if (lost != singleBytes_.end() && *lost == i) {
            width = 1;
            ++lost;
        }
        if (at + width > offset && width > 0)
            return i;
        at += width;
    }
    return text_.size();
}

UnicodeText decodeUnicode(QByteArrayView bytes, UnicodeForm form, bool atFileStart)
{
    UnicodeText decoded;
    decoded.form_ = form;
    if (atFileStart) {
        const ByteOrderMark mark = byteOrderMarkOf(bytes);
        // The mark is dropped only when the bytes begin the file and the mark names the form being
        // decoded. A mark of another form stays and is decoded as data.
        if (mark.length > 0 && mark.form == form) {
            decoded.skipped_ = mark.length;
            bytes = bytes.sliced(mark.length);
        }
    }
    QString& text = decoded.text_;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();

    if (form != UnicodeForm::Utf8) {
        // Units are copied as they are, with no check of surrogate pairing. An odd last byte
        // becomes one recorded U+FFFD.
        text.resize(size / 2);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i + 1 < size; i += 2)
            *out++ = unitAt(p + i, form);
        if (size % 2 != 0) {
            decoded.singleBytes_.append(text.size());
            text.append(kReplacement);
        }
        return decoded;
    }

    text.reserve(size);
    // Valid bytes are gathered into runs and decoded one run per call. An invalid byte flushes the
    // run, adds one U+FFFD and starts the next run after it, so each bad byte costs exactly one
    // character, which byteOffsetOf relies on.
    qsizetype runStart = 0; // start of the valid bytes not yet decoded
    // A U+FEFF that begins a run is text, not a mark to drop: the mark was handled above.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            text.append(utf8.decode(bytes.sliced(runStart, end - runStart)));
    };
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int n = utf8SequenceLength(bytes.sliced(i));
        // A sequence cut at the end (-1) falls through as invalid. Its lead byte and each
        // following continuation byte then become one U+FFFD each.
        if (n > 0) {
            i += n;
            continue;
        }
        flushRun(i);
        decoded.singleBytes_.append(text.size());
        text.append(kReplacement);
        runStart = ++i;
    }
    flushRun(size);
    return decoded;
}

} // namespace folianto::codepage
