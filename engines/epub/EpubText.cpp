/*
 * Extracts the plain text of an EPUB's content documents and hands it to a sink piece by piece, in
 * spine order. readEpubText gets the member list from contentDocuments, reads each member from the
 * archive and runs xhtmlText on it. xhtmlText sends character data, one blank for a
 * whitespace-only run, and a line end at the start and end of each non-inline element, skipping
 * everything under hidden elements. The result is Partly when any member was missing or malformed
 * or the archive's budget was spent, Damaged when none could be read.
 */
#include "engines/epub/EpubText.h"

#include "engines/epub/EpubXml.h"

#include <algorithm>
#include <array>

namespace folianto::epub {

namespace {

// The names are compared where they lie in the parser: no string is made for each element.
template <size_t N>
bool isOneOf(QStringView name, const std::array<QLatin1String, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose content is not text to read.
bool isHidden(QStringView name)
{
    static constexpr std::array hidden{QLatin1String("head"),     QLatin1String("script"), QLatin1String("style"),
                                       QLatin1String("template"), QLatin1String("title"),  QLatin1String("desc"),
                                       QLatin1String("metadata"), QLatin1String("svg")};
    return isOneOf(name, hidden);
}

// Elements that sit inside a line of text: no word ends at their edges.
bool isInline(QStringView name)
{
    static constexpr std::array inlines{
        QLatin1String("a"),    QLatin1String("abbr"),   QLatin1String("b"),      QLatin1String("bdi"),
        QLatin1String("bdo"),  QLatin1String("big"),    QLatin1String("cite"),   QLatin1String("code"),
        QLatin1String("del"),  QLatin1String("dfn"),    QLatin1String("em"),     QLatin1String("font"),
        QLatin1String("i"),    QLatin1String("ins"),    QLatin1String("kbd"),    QLatin1String("mark"),
        QLatin1String("q"),    QLatin1String("rb"),     QLatin1String("ruby"),   QLatin1String("s"),
        QLatin1String("samp"), QLatin1String("small"),  QLatin1String("span"),   QLatin1String("strike"),
        QLatin1String("strong"), QLatin1String("sub"),  QLatin1String("sup"),    QLatin1String("time"),
        QLatin1String("tt"),   QLatin1String("u"),      QLatin1String("var"),    QLatin1String("wbr")};
    return isOneOf(name, inlines);
}

} // namespace

bool xhtmlText(QByteArrayView xhtml, const TextPieceSink& sink)
{
    // Built once, so every line end and blank handed to the sink is the same string.
    static const QString lineEnd = QStringLiteral("\n");
    static const QString blank = QStringLiteral(" ");
    XmlReader reader(xhtml);
    QXmlStreamReader& xml = reader.xml();
    int hiddenDepth = 0;
    while (reader.readNext()) {
        if (xml.isStartElement() || xml.isEndElement()) {
            const QStringView name = localName(xml.qualifiedName());
            // Clamped at zero: otherwise a stray end tag of a hidden element would drive the depth
            // negative and hide all later text.
            if (isHidden(name))
                hiddenDepth = std::max(0, hiddenDepth + (xml.isStartElement() ? 1 : -1));
            else if (hiddenDepth == 0 && !isInline(name))
                sink(lineEnd);
        } else if (xml.isCharacters() && hiddenDepth == 0) {
            sink(xml.isWhitespace() ? blank : xml.text().toString()); // a blank between two inline words
        }
    }
    // A closing line end after each document keeps the last text of one member from running into
    // the next.
    sink(lineEnd);
    // Pieces already sent stay sent when the parse fails partway.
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
        // xhtmlText is called before the && so each document is read even after an earlier one
        // failed.
        whole = xhtmlText(*xhtml, sink) && whole;
    }
    if (read == 0)
        return EpubResult::Damaged;
    return whole && !archive.budgetSpent() ? EpubResult::Shown : EpubResult::Partly;
}

} // namespace folianto::epub
