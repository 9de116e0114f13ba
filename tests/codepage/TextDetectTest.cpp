// The encoding detectors on streams: sample lengths, the position kept, and real Russian prose
// (Debian's fortunes-ru, UTF-8) recoded at test time into each code page.

#include "engines/codepage/TextDetect.h"

#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace folianto::codepage {
namespace {

// Each helper takes its bytes by value, so the read-only QBuffer points at a local copy that lives
// until the detector returns.
bool dos(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return LooksLikeDosText(device);
}

bool koi(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return LooksLikeKoiText(device);
}

QString code(QByteArray bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return plainTextEncodingCode(device);
}

QByteArray latin(qsizetype n) { return QByteArray(n, 'a'); }

// The sample is the first 3000 bytes of a stream of at least 3000 bytes; otherwise it is every
// byte but the last.
TEST(LooksLikeDosText, SampleIsTheFirst3000BytesOrAllButTheLastByte)
{
    const QByteArray dosLetter("\x80");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool dos;
    };
    // Worked cases: with 2999 bytes the sample holds 2998 'a's, so 0x80 is never seen. With 3000
    // bytes all of them count, so 0x80 decides. With 3001 bytes, 0x80 sits at offset 3000, just
    // outside the sample.
    const Case cases[] = {
        {"empty", "", false},
        {"one byte: nothing left to look at", dosLetter, false},
        {"two bytes: the first counts", dosLetter + "a", true},
        {"two bytes: the last is left out", "a" + dosLetter, false},
        {"2999 bytes: the last is left out", latin(2998) + dosLetter, false},
        {"3000 bytes: all of them", latin(2999) + dosLetter, true},
        {"3001 bytes: the first 3000", latin(3000) + dosLetter, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos(c.bytes), c.dos) << c.what;
}

// " еЕ" has as many capitals as small letters, a capital after a word-initial small letter
// and no anomaly: one more capital tips the balance towards KOI-8.
QByteArray balancedKoiSample(int pieces) { return QByteArray(" \xE5\xC5").repeated(pieces); }

// Unlike the DOS sample, this one reaches offset 3000 and includes the last byte of a short
// stream.
TEST(LooksLikeKoiText, SampleRunsFromOffset0To3000Inclusive)
{
    const QByteArray capital("\xC5");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool koi;
    };
    // balancedKoiSample(1000) is 3000 bytes, so the appended capital sits at offset 3000 and tips
    // the result. One more "x" pushes it to 3001, where it no longer counts. 999 pieces plus "xx"
    // is 2999 bytes, which puts the capital at 2999.
    const Case cases[] = {
        {"empty", "", false},
        {"balanced", balancedKoiSample(1000), false},
        {"short stream: all of it, the last byte too", balancedKoiSample(10) + capital, true},
        {"2999 + 1 bytes: all of them", balancedKoiSample(999) + "xx" + capital, true},
        {"3001 bytes: offset 3000 counts", balancedKoiSample(1000) + capital, true},
        {"3002 bytes: offset 3001 does not", balancedKoiSample(1000) + "x" + capital, false},
        {"Latin only", latin(5000), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(koi(c.bytes), c.koi) << c.what;
}

TEST(TextDetect, BothDetectorsPutTheStreamPositionBack)
{
    QByteArray bytes = QByteArray("\x80\x81\x82 text ").repeated(1000);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A nonzero start position shows that the detectors restore where the caller was, not offset
    // 0.
    buffer.seek(17);
    EXPECT_TRUE(LooksLikeDosText(buffer));
    EXPECT_EQ(buffer.pos(), 17);
    LooksLikeKoiText(buffer);
    EXPECT_EQ(buffer.pos(), 17);

    test::TempDir dir;
    QFile file(dir.write("dos.txt", bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is 11000 bytes, so position 5000 lies inside it. The same restore is expected from
    // plainTextEncodingCode on a real file.
    file.seek(5000);
    // "Y" is the code for IBM866; "N", "K" and "U" stand for windows-1251, KOI8-R and Unicode, as
    // the prose test pairs them.
    EXPECT_EQ(plainTextEncodingCode(file), QStringLiteral("Y"));
    EXPECT_EQ(file.pos(), 5000);
}

TEST(TextDetect, AClosedOrWriteOnlyStreamIsNoText)
{
    // A buffer that is not open for reading gives false rather than an error.
    QByteArray bytes("\x80\x81\x82");
    QBuffer closed(&bytes);
    EXPECT_FALSE(LooksLikeDosText(closed));
    EXPECT_FALSE(LooksLikeKoiText(closed));
    QBuffer writeOnly(&bytes);
    writeOnly.open(QIODevice::WriteOnly);
    EXPECT_FALSE(LooksLikeDosText(writeOnly));
}

TEST(TextDetect, DosIsAskedFirst)
{
    // A rule of Д: a frame to the DOS detector, a run of consonants to the KOI-8 one.
    const QByteArray rule = QByteArray(100, '\xC4') + "\n";
    ASSERT_TRUE(dos(rule));
    ASSERT_TRUE(koi(rule));
    // Both detectors accept the rule, yet the code is "Y", because the DOS answer wins.
    EXPECT_EQ(code(rule), QStringLiteral("Y"));
}

TEST(TextDetect, LatinAndEmptyTextsAreWindows)
{
    const QByteArray english = QByteArray("The quick brown fox jumps over the lazy dog; 1234.\r\n").repeated(100);
    EXPECT_EQ(code(english), QStringLiteral("N"));
    // Text with no bytes above ASCII, and empty text, both fall to windows-1251.
    EXPECT_EQ(code(QByteArray()), QStringLiteral("N"));
}

// Slices of real prose, each a little longer than what the detectors read.
QStringList prose()
{
    // Reads the fortunes-ru package from its fixed system path; when the package is absent the
    // list stays empty.
    const QDir dir(QStringLiteral("/usr/share/games/fortunes/ru"));
    QStringList slices;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (!info.suffix().isEmpty())
            continue; // .dat indexes and .u8 links
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Only a full 3000-character window yields a slice. Each slice is 3200 characters, or
        // fewer at a file's end, so it overlaps the next one by 200.
        for (qsizetype at = 0; at + 3000 <= text.size(); at += 3000)
            slices << text.mid(at, 3200);
    }
    return slices;
}

TEST(TextDetect, UnicodePastALatinHeadAndWithoutOrWithOtherMarks)
{
    const QString russian = QStringLiteral("Всё смешалось в доме Облонских. Жена узнала, что муж был в связи "
                                           "с бывшею в их доме француженкою-гувернанткой, и объявила мужу.\n")
                                .repeated(20);
    const auto encoded = [](const QString& text, QStringConverter::Encoding encoding, bool mark = false) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    QStringEncoder toCp1251("windows-1251");
    const QByteArray cp1251 = toCp1251.encode(russian);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* code;
    };
    // UTF-8 is still found after Latin heads of up to 250 KB, but not when it begins past 257 KB.
    // UTF-16 is recognised even without a byte order mark, including Latin-only UTF-16.
    // Windows-1251 after a Latin head stays "N".
    const Case cases[] = {
        {"UTF-8 after 2000 Latin bytes", latin(2000) + russian.toUtf8(), "U"},
        {"UTF-8 after 4096 Latin bytes", latin(4096) + russian.toUtf8(), "U"},
        {"UTF-8 after 5000 Latin bytes", latin(5000) + russian.toUtf8(), "U"},
        {"UTF-8 after 250 KB of Latin", latin(250 * 1024) + russian.toUtf8(), "U"},
        {"UTF-8 cut after its first letter past the head", latin(5000) + russian.toUtf8().left(3), "U"},
        {"Windows-1251 after 5000 Latin bytes", latin(5000) + cp1251, "N"},
        {"UTF-8 only past the first 256 KB", latin(257 * 1024) + russian.toUtf8(), "N"},
        {"Latin only", latin(10000), "N"},
        {"UTF-16LE without mark", encoded(russian, QStringConverter::Utf16LE), "U"},
        {"UTF-16BE without mark", encoded(russian, QStringConverter::Utf16BE), "U"},
        {"Latin UTF-16LE without mark", encoded(QStringLiteral("Call me Ishmael.\r\n").repeated(50), QStringConverter::Utf16LE), "U"},
        {"UTF-16LE with mark", encoded(russian, QStringConverter::Utf16LE, true), "U"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code(c.bytes), QString::fromLatin1(c.code)) << c.what;

    // UTF-32 with its mark is not UTF-16, nor are binary files full of NULs.
    const QByteArray notUnicode[] = {
        encoded(russian, QStringConverter::Utf32LE, true),
        encoded(russian, QStringConverter::Utf32BE, true),
        QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n") + QByteArray(200, '\0') + QByteArray(300, '\x7F'),
        QByteArray(4096, '\0'),
    };
    for (const QByteArray& bytes : notUnicode)
        EXPECT_NE(code(bytes), QStringLiteral("U")) << bytes.left(8).toHex().toStdString();
}

TEST(TextDetect, RussianProseInEachCodePage)
{
    const QStringList slices = prose();
    if (slices.isEmpty())
        GTEST_SKIP() << "fortunes-ru is not installed (/usr/share/games/fortunes/ru)";
    ASSERT_GT(slices.size(), 100);
    const std::pair<const char*, QString> pages[] = {
        {"windows-1251", QStringLiteral("N")},
        {"IBM866", QStringLiteral("Y")},
        {"KOI8-R", QStringLiteral("K")},
        {"UTF-8", QStringLiteral("U")},
    };
    for (const auto& [page, expected] : pages) {
        int wrong = 0;
        for (qsizetype i = 0; i < slices.size(); ++i) {
            // A new encoder for each slice keeps encoder state from one slice out of the next.
            QStringEncoder encoder(page);
            const QByteArray bytes = encoder.encode(slices[i]);
            // Every misdetected slice is counted, but only the first three are printed with their
            // text, which keeps the output short.
            if (code(bytes) != expected && ++wrong <= 3)
                ADD_FAILURE() << page << " slice " << i << " not " << expected.toStdString() << ":\n"
                              << slices[i].left(200).toStdString();
        }
        EXPECT_EQ(wrong, 0) << page;
    }
}

} // namespace
} // namespace folianto::codepage
