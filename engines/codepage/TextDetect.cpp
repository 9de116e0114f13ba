/*
 * Picks the encoding of a plain text by running detectors in a fixed order: Unicode first, then
 * CP866, then KOI8-R, with Windows-1251 as the fallback. Each code-page detector sizes its sample
 * from the stream's length and passes the leading bytes to its scoring helpers. The Unicode
 * detector can also look past a long ASCII head before it decides.
 */
#include "engines/codepage/TextDetect.h"

#include "engines/codepage/DetectorCounters.h"
#include "engines/codepage/DeviceSample.h"
#include "engines/codepage/EncodingCode.h"
#include "engines/codepage/Unicode.h"

#include <QIODevice>
#include <algorithm>

namespace folianto::codepage {

namespace {
constexpr qint64 kSampleSize = 3000;
constexpr qint64 kUnicodeSampleSize = 4096;
// How far an ASCII head (a licence, an English preface, markup) is looked past for the first
// bytes that tell UTF-8 from the code pages; reading and scanning this much takes a fraction of
// a millisecond.
constexpr qint64 kLongestAsciiHead = 256 * 1024;

// Gives the index of the first byte with the high bit set, or -1 when every byte is below 0x80. An
// empty view also gives -1.
qsizetype firstNonAscii(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (p[i] >= 0x80)
            return i;
    }
    return -1;
}
}

bool LooksLikeDosText(QIODevice& sample)
{
    const qint64 length = streamLength(sample);
    if (length <= 0)
        return false;
    // A 10-byte stream gives a 9-byte sample. From 3000 bytes on, the sample is capped at 3000.
    const qint64 wanted = length >= kSampleSize ? kSampleSize : length - 1;
    return dosDecision(countDosSample(leadingBytes(sample, wanted)));
}

bool LooksLikeKoiText(QIODevice& sample)
{
    const qint64 length = streamLength(sample);
    if (length <= 0)
        return false;
    // A 5000-byte stream gives 3001 bytes. A shorter stream is read whole.
    const qint64 wanted = length >= kSampleSize ? kSampleSize + 1 : length;
    return koiDecision(scoreKoiSample(leadingBytes(sample, wanted)));
}

bool LooksLikeUnicodeText(QIODevice& sample)
{
    const QByteArray head = leadingBytes(sample, kUnicodeSampleSize);
    if (looksLikeUnicodeText(head) || looksLikeUtf16WithoutMark(head))
        return true;
    // Only a full 4096-byte head of pure ASCII goes on to the longer look. A shorter stream was
    // already seen whole, and a head whose non-ASCII bytes failed the UTF-8 test is settled.
    if (head.size() < kUnicodeSampleSize || firstNonAscii(head) >= 0)
        return false;
    const QByteArray further = leadingBytes(sample, kLongestAsciiHead);
    const qsizetype at = firstNonAscii(further);
    if (at < 0)
        return false;
    // The window starts at the first non-ASCII byte, so the first UTF-8 sequence is checked from
    // its lead byte.
    const QByteArrayView next = QByteArrayView(further).sliced(at);
    return looksLikeUnicodeText(next.first(std::min<qsizetype>(next.size(), kUnicodeSampleSize)));
}

QString plainTextEncodingCode(QIODevice& sample)
{
    // The order sets precedence: a text that passes more than one detector gets the earliest code.
    if (LooksLikeUnicodeText(sample))
        return encoding::Unicode;
    if (LooksLikeDosText(sample))
        return encoding::Dos;
    if (LooksLikeKoiText(sample))
        return encoding::Koi;
    return encoding::Win;
}

} // namespace folianto::codepage
