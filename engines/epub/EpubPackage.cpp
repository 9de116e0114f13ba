/*
 * Finds the package path in the container XML, then streams the OPF into a Package: manifest items
 * keyed by id, the spine turned through the manifest into member paths, and metadata built from dc
 * elements and meta refinements. Creators and metas are collected raw first, because a refinement
 * may come after the element it refines; author and series are derived only after the whole file
 * is read. resolveHref turns every path the package names into a zip member name, refusing links
 * with a scheme or that climb above the root.
 */
#include "engines/epub/EpubPackage.h"

#include "engines/epub/EpubXml.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <vector>

namespace folianto::epub {

namespace {

// role and fileAs hold the EPUB 2 attributes; EPUB 3 refinements are looked up by id when these
// are empty.
struct Creator {
    QString id, name, fileAs, role;
};

// An EPUB 3 <meta property=...>, or an EPUB 2 <meta name=... content=...>.
struct Meta {
    QString id, refines, property, text, name, content;
};

// Keeps the trailing slash: "OEBPS/content.opf" gives "OEBPS/", a member at the root gives an
// empty string, ready to prefix a relative path.
QString folderOf(const QString& member)
{
    const qsizetype slash = member.lastIndexOf(u'/');
    return slash < 0 ? QString() : member.first(slash + 1);
}

// What a refinement of the element with this id says about `property`; empty when nothing.
QString refinement(const std::vector<Meta>& metas, const QString& id, QStringView property)
{
    if (id.isEmpty())
        return {};
    for (const Meta& m : metas) {
        // Matches refines="#id" exactly; the first matching meta wins.
        if (m.refines == u'#' + id && m.property == property)
            return m.text;
    }
    return {};
}

// A creator with no role counts as an author; the first creator whose role is empty or "aut" is
// taken and any other role is skipped. Attributes take precedence over refinements.
QString firstAuthor(const std::vector<Creator>& creators, const std::vector<Meta>& metas)
{
    for (const Creator& c : creators) {
        QString role = c.role.isEmpty() ? refinement(metas, c.id, u"role") : c.role;
        if (!role.isEmpty() && role.trimmed() != u"aut")
            continue;
        const QString fileAs = c.fileAs.isEmpty() ? refinement(metas, c.id, u"file-as") : c.fileAs;
        return authorName(c.name, fileAs);
    }
    return {};
}

// An EPUB 3 collection wins when it refines nothing, has text, and its collection-type is empty or
// "series"; calibre's name/content metas are the fallback.
void findSeries(const std::vector<Meta>& metas, Metadata& into)
{
    for (const Meta& m : metas) {
        if (m.property == u"belongs-to-collection" && m.refines.isEmpty() && !m.text.isEmpty()) {
            const QString type = refinement(metas, m.id, u"collection-type");
            if (!type.isEmpty() && type != u"series")
                continue;
            into.series = m.text;
            into.seriesNumber = seriesNumberText(refinement(metas, m.id, u"group-position"));
            return;
        }
    }
    for (const Meta& m : metas) {
        if (m.name == u"calibre:series" && !m.content.simplified().isEmpty()) {
            into.series = m.content.simplified();
            // The loop does not stop, so the last calibre:series_index in the file wins.
            for (const Meta& index : metas) {
                if (index.name == u"calibre:series_index")
                    into.seriesNumber = seriesNumberText(index.content);
            }
            return;
        }
    }
}

} // namespace

// The first rootfile with a path and an empty or package media type is taken, resolved from the
// archive root.
QString packagePath(QByteArrayView containerXml)
{
    XmlReader in(containerXml);
    while (in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement() && localName(xml.qualifiedName()) == u"rootfile") {
            const QString type = attributeValue(xml.attributes(), u"media-type");
            const QString path = attributeValue(xml.attributes(), u"full-path");
            if (!path.isEmpty() && (type.isEmpty() || type == u"application/oebps-package+xml"))
                return resolveHref(QString(), path);
        }
    }
    return {};
}

// `text` points into title, subject, or the creator or meta just pushed, and gathers their
// characters. Only the <package> element is required: without it nothing is returned, even when
// items were read.
std::optional<Package> readPackage(QByteArrayView opf, const QString& opfPath)
{
    XmlReader in(opf);
    Package package;
    std::vector<Creator> creators;
    std::vector<Meta> metas;
    QStringList spineIds;
    bool seenPackage = false, inMetadata = false;
    QString* text = nullptr; // where the characters of the element being read go
    QString title, subject;
    while (in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement()) {
            const QStringView name = localName(xml.qualifiedName());
            const QXmlStreamAttributes attributes = xml.attributes();
            // Reset at every start tag, so text inside a child element, such as a <span> within a
            // title, is not gathered.
            text = nullptr;
            if (name == u"package") {
                seenPackage = true;
            } else if (name == u"metadata") {
                inMetadata = true;
            } else if (inMetadata && name == u"title" && title.isEmpty()) {
                text = &title;
            } else if (inMetadata && name == u"subject" && subject.isEmpty()) {
                text = &subject;
            } else if (inMetadata && name == u"creator") {
                creators.push_back({attributeValue(attributes, u"id"), {}, attributeValue(attributes, u"file-as"),
                                    attributeValue(attributes, u"role")});
                // The pointer into creators.back() stays valid, since nothing can be pushed before
                // the next start tag resets it.
                text = &creators.back().name;
            } else if (inMetadata && name == u"meta") {
                metas.push_back({attributeValue(attributes, u"id"), attributeValue(attributes, u"refines"),
                                 attributeValue(attributes, u"property"), {}, attributeValue(attributes, u"name"),
                                 attributeValue(attributes, u"content")});
                text = &metas.back().text;
            } else if (name == u"item") {
                const QString id = attributeValue(attributes, u"id");
                const QString path = resolveHref(opfPath, attributeValue(attributes, u"href"));
                // The first item with an id wins; items whose href leaves the book are dropped,
                // and spine entries naming them then vanish.
                if (!id.isEmpty() && !path.isEmpty() && !package.manifest.contains(id))
                    package.manifest.insert(id, {path, attributeValue(attributes, u"media-type"),
                                                 attributeValue(attributes, u"properties")});
            } else if (name == u"spine") {
                package.tocId = attributeValue(attributes, u"toc");
            } else if (name == u"itemref") {
                spineIds.append(attributeValue(attributes, u"idref"));
            }
        } else if (xml.isEndElement()) {
            if (localName(xml.qualifiedName()) == u"metadata")
                inMetadata = false;
            text = nullptr;
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        }
    }
    if (!seenPackage)
        return std::nullopt;
    for (Creator& c : creators)
        c.name = c.name.simplified();
    for (Meta& m : metas)
        m.text = m.text.simplified();
    package.metadata.title = title.simplified();
    package.metadata.subject = subject.simplified();
    package.metadata.author = firstAuthor(creators, metas);
    findSeries(metas, package.metadata);
    // Resolved after the whole file, keeping spine order; idrefs missing from the manifest are
    // dropped and an id listed twice appears twice.
    for (const QString& id : std::as_const(spineIds)) {
        if (const auto it = package.manifest.constFind(id); it != package.manifest.cend())
            package.spine.append(it->path);
    }
    return package;
}

QStringList encryptedMembers(QByteArrayView encryptionXml)
{
    QStringList members;
    XmlReader in(encryptionXml);
    while (in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        if (xml.isStartElement() && localName(xml.qualifiedName()) == u"CipherReference") {
            const QString member = resolveHref(QString(), attributeValue(xml.attributes(), u"URI"));
            if (!member.isEmpty())
                members.append(member);
        }
    }
    return members;
}

// Percent-decoding comes before path cleaning. From "OEBPS/text/ch1.xhtml", "../img/a%20b.png#x"
// gives fragment "x" and member "OEBPS/img/a b.png"; "#n1" alone gives the source member itself;
// "../../x" cleans to "../x" and gives an empty result.
QString resolveHref(const QString& from, const QString& href, QString* fragment)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty() || scheme.match(trimmed).hasMatch())
        return {};
    const qsizetype hash = trimmed.indexOf(u'#');
    if (fragment)
        *fragment = hash < 0 ? QString() : QUrl::fromPercentEncoding(trimmed.sliced(hash + 1).toUtf8());
    const QString path = QUrl::fromPercentEncoding((hash < 0 ? trimmed : trimmed.first(hash)).toUtf8());
    if (path.isEmpty())
        return from;
    const QString joined = path.startsWith(u'/') ? path.mid(1) : folderOf(from) + path;
    const QString clean = QDir::cleanPath(joined);
    if (clean.isEmpty() || clean == u"." || clean == u".." || clean.startsWith(QLatin1String("../"))
        || clean.startsWith(u'/'))
        return {};
    return clean;
}

QString authorName(const QString& name, const QString& fileAs)
{
    // With file-as, commas become spaces: "Smith, Ann" gives "Smith Ann".
    const QString sorted = fileAs.simplified();
    if (!sorted.isEmpty()) {
        QString joined = sorted;
        joined.replace(u',', u' ');
        return joined.simplified();
    }
    QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return words.join(u' ');
    // The last word moves to the front: "Ann Lee Smith" gives "Smith Ann Lee"; a single word is
    // returned unchanged.
    words.prepend(words.takeLast());
    return words.join(u' ');
}

QString seriesNumberText(const QString& index)
{
    bool ok = false;
    const double value = index.trimmed().toDouble(&ok);
    // !(value > 0) also rejects NaN; the 1e9 ceiling keeps the qint64 cast below in range.
    if (!ok || !(value > 0) || value > 1e9)
        return {};
    // Whole values print without decimals, "3.0" giving "3"; other values return the trimmed text
    // as written.
    if (value == double(qint64(value)))
        return QString::number(qint64(value));
    return index.trimmed();
}

} // namespace folianto::epub
