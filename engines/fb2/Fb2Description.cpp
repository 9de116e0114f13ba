/*
 * Reads a FictionBook's head as a stream of XML tokens and fills an Fb2Description from its title
 * information. Flags track whether the reader is inside title-info and inside the first author. A
 * pointer `into` names the string that is currently taking the whole text of an element, with
 * depth counting the elements nested in it. Reading stops at the end of title-info, at <body> or
 * past 1 MiB. The collected strings are then made compact. The path overload opens the file and
 * hands it to the device overload.
 */
#include "engines/fb2/Fb2Description.h"

#include "engines/fb2/Fb2Genres.h"
#include "engines/fb2/Fb2Stream.h"

#include <QFile>

namespace folianto::fb2 {

namespace {

constexpr qint64 kHeadChunk = 8 * 1024;
constexpr qint64 kSniffBytes = 1024;
constexpr qint64 kLongestHead = 1 << 20; // a description longer than this is not one

QString simplified(const QString& text) { return text.simplified(); }

// Elements that stand apart from the text around them: their words are not run together with
// it (<book-title><p>A</p><p>B</p></book-title> is "A B"), unlike those of <emphasis>.
bool partsWords(QStringView name)
{
    return name == u"p" || name == u"v" || name == u"subtitle" || name == u"empty-line" || name == u"br"
        || name == u"title" || name == u"stanza" || name == u"text-author";
}

} // namespace

std::optional<Fb2Description> readDescription(QIODevice& device)
{
    // Only peeks, so the sniffed bytes are read again by the stream.
    if (!looksLikeFb2(device.peek(kSniffBytes)))
        return std::nullopt;
    Fb2Stream in(device, kHeadChunk);
    Fb2Description found;
    QString first, last, nick, genre;
    int authors = 0;
    bool inTitleInfo = false, inAuthor = false;
    // The element whose whole text is being taken, and how deep the reader is inside it.
    QString* into = nullptr;
    int depth = 0;
    while (in.readNext() && in.bytesRead() <= kLongestHead) {
        QXmlStreamReader& xml = in.xml();
        const QStringView qualified = xml.qualifiedName();
        // indexOf gives -1 without a prefix, so sliced(0) keeps the whole name; "l:href" gives
        // "href".
        const QStringView name = qualified.sliced(qualified.indexOf(u':') + 1);
        if (xml.isStartElement()) {
            if (into) {
                ++depth;
                // Nested elements that part words add a blank before their text, and another one
                // after it at their end.
                if (partsWords(name))
                    *into += u' ';
            } else if (name == u"title-info") {
                inTitleInfo = true;
            } else if (name == u"body") {
                break;
            } else if (inTitleInfo && name == u"author") {
                // Only the first author's names are taken: the second <author> sets inAuthor to
                // false.
                inAuthor = ++authors == 1;
            } else if (inTitleInfo && inAuthor) {
                // Any other child of the author, such as middle-name, takes no text.
                into = name == u"first-name" ? &first : name == u"last-name" ? &last : name == u"nickname" ? &nick : nullptr;
            } else if (inTitleInfo && name == u"book-title") {
                into = &found.title;
            } else if (inTitleInfo && name == u"sequence" && found.series.isEmpty()) {
                // Only the first sequence is kept. A missing or non-numeric number reads as 0 and
                // gives no seriesNumber.
                found.series = simplified(xml.attributes().value(QLatin1String("name")).toString());
                const int number = xml.attributes().value(QLatin1String("number")).toInt();
                if (number > 0 && !found.series.isEmpty())
                    found.seriesNumber = QString::number(number);
            } else if (inTitleInfo && name == u"genre" && found.genre.isEmpty()) {
                into = &genre;
            }
            // Taking an element's text starts at depth 1; nested starts raise it above that.
            if (into && depth == 0)
                depth = 1;
        } else if (xml.isEndElement()) {
            if (into) {
                // Only the end tag of the element being taken brings depth to 0 and stops taking
                // text. <p>A</p><p>B</p> inside it collects " A  B ", which simplified() makes "A
                // B".
                if (--depth > 0) {
                    if (partsWords(name))
                        *into += u' ';
                    continue;
                }
                // Only the first genre is taken, because the genre branch requires found.genre to
                // be empty.
                if (into == &genre)
                    found.genre = genreName(simplified(genre));
                into = nullptr;
            } else if (name == u"title-info") {
                break;
            } else if (name == u"author") {
                inAuthor = false;
            }
        } else if (xml.isCharacters() && into) {
            *into += xml.text();
        }
    }
    // A head that reaches <body>, or ends, without title-info gives nothing.
    if (!inTitleInfo)
        return std::nullopt;
    found.title = simplified(found.title);
    // Last name "B" and first name "A" give "B A". With both empty the result is empty, and the
    // nickname is used instead.
    found.author = simplified(simplified(last) + u' ' + simplified(first));
    if (found.author.isEmpty())
        found.author = simplified(nick);
    return found;
}

std::optional<Fb2Description> readDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readDescription(file);
}

} // namespace folianto::fb2
