/*
 * Reads a book's table of contents from an EPUB 3 navigation document or an EPUB 2 NCX into a flat
 * list of ContentsPoints that carry their nesting as a level, then places those points into a
 * BookOutline at positions looked up in an anchor map. contentsMember chooses the member and tells
 * the caller through isNav which reader applies. addContents is called once the content documents
 * are rendered and their anchor positions are known. noteTexts separately gathers the text of
 * elements with given ids from one content document. Every reader streams through XmlReader and
 * keeps what it gathered when the input turns malformed.
 */
#include "engines/epub/EpubContents.h"

#include "engines/epub/EpubXml.h"
#include "engines/epub/XhtmlRenderer.h"

namespace folianto::epub {

namespace {

// Shared by both readers, so nav and NCX titles are capped alike.
constexpr qsizetype kLongestGatheredTitle = 2 * outline::kLongestEntryTitle;

// A blank href leaves member and fragment empty, so addContents later skips the point; otherwise
// the href is resolved against the contents file's own member, with the part after '#' going into
// fragment.
ContentsPoint pointAt(const QString& from, const QString& href, const QString& title, int level)
{
    ContentsPoint point;
    point.title = title;
    point.level = level;
    if (!href.trimmed().isEmpty())
        point.member = resolveHref(from, href, &point.fragment);
    return point;
}

// Elements whose start begins a new line of a note's text.
bool startsLine(QStringView name)
{
    static const QSet<QString> blocks = {
        QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("li"), QStringLiteral("br"),
        QStringLiteral("h1"), QStringLiteral("h2"),  QStringLiteral("h3"), QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"),  QStringLiteral("blockquote"), QStringLiteral("tr"),
        QStringLiteral("dt"), QStringLiteral("dd"),
    };
    // Lower-cased so that upper-case tag names such as <P> also start a line; the set's strings
    // are built once.
    return blocks.contains(name.toString().toLower());
}

} // namespace

// An entry's label and href are held until the next <ol>, <li>, </li> or the end of the nav, when
// flush turns them into a point. Flushing at a nested <ol> emits the parent before its children.
// The level is one less than the open <ol> count: an entry in the outer list gets 0, one in a list
// nested inside it gets 1.
std::vector<ContentsPoint> readNavContents(QByteArrayView xhtml, const QString& navMember)
{
    std::vector<ContentsPoint> points;
    XmlReader in(xhtml);
    int navDepth = 0;   // elements open inside the contents' <nav>, itself included
    bool done = false;
    int lists = 0;      // open <ol>
    int labelDepth = 0; // inside an entry's <a> or <span> while > 0
    QString href;
    outline::TextGatherer label(kLongestGatheredTitle);
    // Empty entries are skipped and the state is cleared after each point, so back-to-back flushes
    // such as </li> followed by <li> emit one point only.
    auto flush = [&] {
        if (!label.isEmpty() || !href.isEmpty())
            points.push_back(pointAt(navMember, href, label.text(), std::max(0, lists - 1)));
        label.clear();
        href.clear();
    };
    // done stops reading at the end of the first toc nav, so any later one is ignored.
    while (!done && in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement()) {
            const QStringView name = localName(xml.qualifiedName());
            if (navDepth == 0) {
                // Until the toc nav opens, every element, including other navs, is passed over.
                if (name == u"nav" && attributeListHas(xml.attributes(), u"type", QLatin1String("toc")))
                    navDepth = 1;
                continue;
            }
            ++navDepth;
            // Elements nested inside a label, such as a <span> in an <a>, only deepen labelDepth,
            // so their text joins the label and their names are not taken as structure.
            if (labelDepth > 0) {
                ++labelDepth;
            } else if (name == u"ol") {
                flush(); // the entry that holds this list comes before its children
                ++lists;
            } else if (name == u"li") {
                flush();
            } else if (lists > 0 && (name == u"a" || name == u"span")) {
                labelDepth = 1;
                // A <span> label has no target; its point keeps an empty member and stays out of
                // the outline.
                href = name == u"a" ? attributeValue(xml.attributes(), u"href") : QString();
            }
        } else if (xml.isEndElement() && navDepth > 0) {
            const QStringView name = localName(xml.qualifiedName());
            --navDepth;
            if (labelDepth > 0)
                --labelDepth;
            else if (name == u"ol")
                --lists;
            else if (name == u"li")
                flush();
            // Leaving the nav emits the last pending entry and ends the loop.
            if (navDepth == 0) {
                flush();
                done = true;
            }
        } else if (xml.isCharacters() && labelDepth > 0) {
            label.add(xml.text());
        }
    }
    // A document that ended or broke off inside the nav still yields its pending entry.
    if (!done)
        flush();
    return points;
}

// Each navPoint's point is pushed when it opens, so parents precede children, and its level is the
// number of navPoints around it. `open` holds the indexes of the open navPoints, so the label and
// content met later are written into the innermost one.
std::vector<ContentsPoint> readNcxContents(QByteArrayView ncx, const QString& ncxMember)
{
    std::vector<ContentsPoint> points;
    std::vector<size_t> open; // the navPoints being read, as indexes into points
    XmlReader in(ncx);
    bool inMap = false;
    int labelText = 0; // inside <text> of the innermost navPoint's label while > 0
    bool inLabel = false;
    outline::TextGatherer label(kLongestGatheredTitle);
    while (in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement()) {
            const QStringView name = localName(xml.qualifiedName());
            if (name == u"navMap") {
                inMap = true;
            } else if (!inMap) {
                continue;
            } else if (name == u"navPoint") {
                points.push_back({QString(), QString(), QString(), int(open.size())});
                open.push_back(points.size() - 1);
            } else if (name == u"navLabel" && !open.empty()) {
                // Only the first navLabel of a navPoint is read; once a title is set, later labels
                // leave inLabel false.
                inLabel = points[open.back()].title.isEmpty();
                label.clear();
            } else if (name == u"text" && inLabel) {
                ++labelText;
            } else if (name == u"content" && !open.empty() && points[open.back()].member.isEmpty()) {
                ContentsPoint& point = points[open.back()];
                // pointAt builds a fresh point, so the title and level already read are passed
                // back in.
                point = pointAt(ncxMember, attributeValue(xml.attributes(), u"src"), point.title, point.level);
            }
        } else if (xml.isEndElement() && inMap) {
            const QStringView name = localName(xml.qualifiedName());
            if (name == u"navMap") {
                inMap = false;
            } else if (name == u"navPoint" && !open.empty()) {
                open.pop_back();
            } else if (name == u"text" && labelText > 0) {
                --labelText;
            } else if (name == u"navLabel" && inLabel && !open.empty()) {
                // The title is set at </navLabel>, after all its <text> children are gathered.
                points[open.back()].title = label.text();
                inLabel = false;
            }
        } else if (xml.isCharacters() && labelText > 0) {
            label.add(xml.text());
        }
    }
    return points;
}

// The nav item takes precedence over any NCX. A tocId with no manifest entry falls through to a
// search by media type.
std::optional<QString> contentsMember(const Package& package, bool& isNav)
{
    for (const ManifestItem& item : package.manifest) {
        if (item.properties.split(u' ', Qt::SkipEmptyParts).contains(QLatin1String("nav"))) {
            isNav = true;
            return item.path;
        }
    }
    isNav = false;
    const QString ncxType = QStringLiteral("application/x-dtbncx+xml");
    if (const auto it = package.manifest.constFind(package.tocId); it != package.manifest.cend())
        return it->path;
    for (const ManifestItem& item : package.manifest) {
        if (item.mediaType == ncxType)
            return item.path;
    }
    return std::nullopt;
}

void addContents(outline::BookOutline& outline, const std::vector<ContentsPoint>& points,
                 const QHash<QString, qint64>& anchorPositions)
{
    for (const ContentsPoint& point : points) {
        if (point.member.isEmpty())
            continue;
        // The fragment's anchor is tried first, then the member's own anchor: a point to
        // "ch2.xhtml#s3" lands at the start of ch2.xhtml when s3 has no recorded position.
        auto at = anchorPositions.constFind(anchorName(point.member, point.fragment));
        if (at == anchorPositions.cend())
            at = anchorPositions.constFind(anchorName(point.member, {}));
        if (at != anchorPositions.cend())
            outline.addEntry(point.title, point.level, at.value());
    }
}

// Reads until every requested id has its text or the document ends. Once an element with a wanted
// id opens, depth counts the elements inside it, and all nested text is gathered, with a new line
// before each block element, until the matching end tag; ids nested inside a note are not looked
// for.
QHash<QString, QString> noteTexts(QByteArrayView xhtml, const QSet<QString>& ids)
{
    QHash<QString, QString> texts;
    XmlReader in(xhtml);
    QString id;    // the note being read
    int depth = 0; // its elements open, itself included
    outline::TextGatherer text(outline::kLongestNote);
    while (texts.size() < ids.size() && in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement()) {
            const QStringView name = localName(xml.qualifiedName());
            if (depth > 0) {
                ++depth;
                if (startsLine(name))
                    text.newLine();
                continue;
            }
            const QString found = attributeValue(xml.attributes(), u"id");
            // A repeated id keeps the text of its first element.
            if (!found.isEmpty() && ids.contains(found) && !texts.contains(found)) {
                id = found;
                depth = 1;
                text.clear();
            }
        } else if (xml.isEndElement() && depth > 0) {
            if (--depth == 0)
                texts.insert(id, text.text());
        } else if (xml.isCharacters() && depth > 0) {
            text.add(xml.text());
        }
    }
    if (depth > 0) // the document ended inside the note
        texts.insert(id, text.text());
    return texts;
}

} // namespace folianto::epub
