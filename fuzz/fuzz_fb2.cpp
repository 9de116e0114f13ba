// libFuzzer target: the FictionBook reader, into a text document with its outline and for its description; its
// mender, which must give the same XML however the text is cut into pieces; and the Unicode
// decoder, whose byte map must cover the input exactly.

#include "engines/codepage/Unicode.h"
#include "engines/fb2/Fb2Description.h"
#include "engines/fb2/Fb2Document.h"
#include "engines/fb2/Fb2Mender.h"
#include "engines/fb2/Fb2Stream.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_fb2";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)platform;

    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QTextDocument document;
        folianto::fb2::RenderLimits limits;
        limits.maxCharacters = 200000;
        folianto::outline::BookOutline outline;
        folianto::fb2::readFb2Into(device, document, limits, &outline);
        // Every section points into the shown text; every title fits the list.
        for (const folianto::outline::OutlineEntry& e : outline.entries())
            if (e.position < 0 || e.position > document.characterCount() || e.title.size() > folianto::outline::kLongestEntryTitle)
                __builtin_trap();
    }
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        (void)folianto::fb2::readDescription(device);
    }
    (void)folianto::fb2::looksLikeFb2(bytes);
    {
        const QString text = QString::fromUtf8(bytes);
        const qsizetype cut = text.isEmpty() ? 0 : qsizetype(data[0]) * text.size() / 256;
        folianto::fb2::Fb2Mender whole, pieces;
        QString once = whole.mend(text, false);
        once += whole.mend({}, true);
        QString twice = pieces.mend(QStringView(text).first(cut), false);
        twice += pieces.mend(QStringView(text).sliced(cut), false);
        twice += pieces.mend({}, true);
        if (once != twice)
            __builtin_trap();
    }
    (void)folianto::codepage::looksLikeUtf16WithoutMark(bytes);

    using folianto::codepage::UnicodeForm;
    for (const UnicodeForm form : {UnicodeForm::Utf8, UnicodeForm::Utf16LE}) {
        const auto text = folianto::codepage::decodeUnicode(bytes, form, true);
        const qint64 end = text.byteOffsetOf(text.text().size());
        if (end != bytes.size())
            __builtin_trap();
        const qsizetype middle = text.text().size() / 2;
        if (!text.text().isEmpty() && !text.text().at(middle).isLowSurrogate()
            && text.indexOfByteOffset(text.byteOffsetOf(middle)) != middle)
            __builtin_trap();
    }
    return 0;
}
