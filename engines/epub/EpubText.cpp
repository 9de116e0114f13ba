#include "engines/epub/EpubText.h"

#include "engines/epub/EpubXml.h"

#include <QSet>

namespace folianto::epub {

namespace {

// Elements whose content is not text to read.
bool isHidden(QStringView name)
{
    static const QSet<QString> hidden{QStringLiteral("head"),     QStringLiteral("script"), QStringLiteral("style"),
                                      QStringLiteral("template"), QStringLiteral("title"),  QStringLiteral("desc"),
                                      QStringLiteral("metadata"), QStringLiteral("svg")};
    return hidden.contains(name.toString());
}

// Elements that sit inside a line of text: no word ends at their edges.
bool isInline(QStringView name)
{
    static const QSet<QString> inlines = [] {
        QSet<QString> s;
        for (const char* n : {"a", "abbr", "b", "bdi", "bdo", "big", "cite", "code", "del", "dfn", "em", "font",
                              "i", "ins", "kbd", "mark", "q", "rb", "ruby", "s", "samp", "small", "span", "strike",
                              "strong", "sub", "sup", "time", "tt", "u", "var", "wbr"})
            s.insert(QLatin1String(n));
        return s;
    }();
    return inlines.contains(name.toString());
}

} // namespace

bool xhtmlText(QByteArrayView xhtml, const TextPieceSink& sink)
{
    static const QString lineEnd = QStringLiteral("\n");
    static const QString blank = QStringLiteral(" ");
    XmlReader reader(xhtml);
    QXmlStreamReader& xml = reader.xml();
    int hiddenDepth = 0;
    while (reader.readNext()) {
        if (xml.isStartElement() || xml.isEndElement()) {
            const QStringView name = localName(xml.qualifiedName());
            if (isHidden(name))
                hiddenDepth = std::max(0, hiddenDepth + (xml.isStartElement() ? 1 : -1));
            else if (hiddenDepth == 0 && !isInline(name))
                sink(lineEnd);
        } else if (xml.isCharacters() && hiddenDepth == 0) {
            sink(xml.isWhitespace() ? blank : xml.text().toString()); // a blank between two inline words
        }
    }
    sink(lineEnd);
    return !reader.failed();
}

EpubResult readEpubText(EpubArchive& archive, const TextPieceSink& sink)
{
    const ContentDocuments content = contentDocuments(archive);
    if (content.result != EpubResult::Shown)
        return content.result;
    bool whole = true;
    int read = 0;
    for (const QString& member : content.members) {
        const std::optional<QByteArray> xhtml = archive.read(member);
        if (!xhtml) {
            whole = false; // missing, damaged or too big: the others are still read
            continue;
        }
        ++read;
        whole = xhtmlText(*xhtml, sink) && whole;
    }
    if (read == 0)
        return EpubResult::Damaged;
    return whole && !archive.budgetSpent() ? EpubResult::Shown : EpubResult::Partly;
}

} // namespace folianto::epub
