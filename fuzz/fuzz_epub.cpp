// libFuzzer target: the EPUB container and package readers, the XHTML-to-document conversion,
// the contents and note readers, and the whole book read from a zip in memory with small limits.

#include "engines/epub/EpubArchive.h"
#include "engines/epub/EpubBook.h"
#include "engines/epub/EpubContents.h"
#include "engines/epub/EpubPackage.h"
#include "engines/epub/XhtmlRenderer.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_epub";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)platform;

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace folianto::epub;
    (void)packagePath(bytes);
    (void)encryptedMembers(bytes);
    if (const auto package = readPackage(bytes, QStringLiteral("OEBPS/content.opf"))) {
        for (const QString& member : package->spine)
            if (member.isEmpty() || member.startsWith(u'/') || member.startsWith(QLatin1String("../")))
                __builtin_trap(); // a spine member outside the book
    }

    // The contents and note readers on the input as a navigation document, an NCX and a chapter.
    for (const auto& point : readNavContents(bytes, QStringLiteral("OEBPS/nav.xhtml")))
        if (point.member.startsWith(QLatin1String("../")) || point.member.startsWith(u'/'))
            __builtin_trap(); // a contents entry outside the book
    (void)readNcxContents(bytes, QStringLiteral("OEBPS/toc.ncx"));
    (void)noteTexts(bytes, {QStringLiteral("n1"), QStringLiteral("fn1")});
    RenderLimits limits;
    limits.maxCharacters = 200000;
    limits.maxImages = 4;
    {
        QTextDocument document;
        // Every picture the document names is the input itself.
        XhtmlRenderer renderer(document, limits, [&bytes](const QString&) { return std::optional<QByteArray>(bytes); });
        renderer.addDocument(bytes, QStringLiteral("OEBPS/text/a.xhtml"));
        renderer.addDocument(bytes, QStringLiteral("b.xhtml"));
        renderer.finish();
    }
    {
        ArchiveLimits zipLimits;
        zipLimits.memberBytes = 1 << 20;
        zipLimits.totalBytes = 4 << 20;
        EpubArchive archive(zipLimits);
        if (archive.openBytes(bytes)) {
            QTextDocument document;
            folianto::outline::BookOutline outline;
            (void)readEpubInto(archive, document, limits, &outline);
            (void)readDescription(archive);
        }
    }
    return 0;
}
