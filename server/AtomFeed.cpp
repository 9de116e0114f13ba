/*
 * Builds an OPDS feed as Atom XML in memory. The constructor writes the document head and opens
 * the feed element. The public calls then append head links, an OpenSearch total and entries in
 * the order they are made, and finish() closes the feed and returns the bytes. Every element goes
 * into the Atom default namespace, and the dc, opds and opensearch prefixes are declared once on
 * the root so later elements in those namespaces can use them.
 */
#include "server/AtomFeed.h"

namespace folianto::server {

namespace {
const QString kAtom = QStringLiteral("http://www.w3.org/2005/Atom");
}

// The writer points at out_, which the header declares before xml_, so the buffer exists before
// the writer is built. The feed element is deliberately left open for the later calls; the author
// element closed at the end is the feed's own author.
AtomFeed::AtomFeed(const QString& id, const QString& title, const QDateTime& updated) : xml_(&out_)
{
    xml_.writeStartDocument();
    xml_.writeDefaultNamespace(kAtom);
    xml_.writeNamespace(QStringLiteral("http://purl.org/dc/terms/"), QStringLiteral("dc"));
    xml_.writeNamespace(QStringLiteral("http://opds-spec.org/2010/catalog"), QStringLiteral("opds"));
    xml_.writeNamespace(QStringLiteral("http://a9.com/-/spec/opensearch/1.1/"), QStringLiteral("opensearch"));
    xml_.writeStartElement(kAtom, QStringLiteral("feed"));
    xml_.writeTextElement(kAtom, QStringLiteral("id"), id);
    xml_.writeTextElement(kAtom, QStringLiteral("title"), title);
    xml_.writeTextElement(kAtom, QStringLiteral("updated"), timestamp(updated));
    xml_.writeStartElement(kAtom, QStringLiteral("author"));
    xml_.writeTextElement(kAtom, QStringLiteral("name"), QStringLiteral("Folianto"));
    xml_.writeEndElement();
}

QString AtomFeed::timestamp(const QDateTime& t)
{
    // An invalid time is written as the epoch rather than left blank, so every updated element has
    // a value. A valid one is turned to UTC first, so the text ends in Z whatever zone it came in.
    return (t.isValid() ? t : QDateTime::fromSecsSinceEpoch(0)).toUTC().toString(Qt::ISODate);
}

// Writes a self-closing link element; the attributes land on it because nothing else is started in
// between. rel and type are read as Latin-1, and title is added only when non-empty.
void AtomFeed::link(const QByteArray& rel, const QString& href, const QByteArray& type, const QString& title)
{
    xml_.writeEmptyElement(kAtom, QStringLiteral("link"));
    xml_.writeAttribute(QStringLiteral("rel"), QString::fromLatin1(rel));
    xml_.writeAttribute(QStringLiteral("href"), href);
    xml_.writeAttribute(QStringLiteral("type"), QString::fromLatin1(type));
    if (!title.isEmpty())
        xml_.writeAttribute(QStringLiteral("title"), title);
}

void AtomFeed::totalResults(int total)
{
    // Uses the opensearch namespace URI declared in the constructor, so the element comes out
    // under that prefix rather than redeclaring it.
    xml_.writeTextElement(QStringLiteral("http://a9.com/-/spec/opensearch/1.1/"), QStringLiteral("totalResults"),
                          QString::number(total));
}

void AtomFeed::navigationEntry(const QString& id, const QString& title, const QString& content, const QString& href,
                               const QByteArray& kind, const QDateTime& updated)
{
    xml_.writeStartElement(kAtom, QStringLiteral("entry"));
    xml_.writeTextElement(kAtom, QStringLiteral("title"), title);
    xml_.writeTextElement(kAtom, QStringLiteral("id"), id);
    xml_.writeTextElement(kAtom, QStringLiteral("updated"), timestamp(updated));
    if (!content.isEmpty()) {
        xml_.writeStartElement(kAtom, QStringLiteral("content"));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("text"));
        xml_.writeCharacters(content);
        xml_.writeEndElement();
    }
    // A navigation entry's only link is a subsection to href, with kind as its type.
    link("subsection", href, kind);
    xml_.writeEndElement();
}

void AtomFeed::bookEntry(const AtomBookEntry& book)
{
    // All of a book's links hang off base. For example, id 42 gives /opds/book/42/file,
    // /opds/book/42/file?type=fb2, /opds/book/42/cover and /opds/book/42/thumbnail.
    const QString base = QStringLiteral("/opds/book/") + book.id;
    xml_.writeStartElement(kAtom, QStringLiteral("entry"));
    // An empty title is replaced with a fixed placeholder, so the entry's title is never empty.
    xml_.writeTextElement(kAtom, QStringLiteral("title"), book.title.isEmpty() ? QStringLiteral("(без названия)") : book.title);
    xml_.writeTextElement(kAtom, QStringLiteral("id"), QStringLiteral("urn:folianto:book:") + book.id);
    xml_.writeTextElement(kAtom, QStringLiteral("updated"), timestamp(book.updated));
    if (!book.author.isEmpty()) {
        xml_.writeStartElement(kAtom, QStringLiteral("author"));
        xml_.writeTextElement(kAtom, QStringLiteral("name"), book.author);
        xml_.writeEndElement();
    }
    if (!book.topic.isEmpty()) {
        xml_.writeEmptyElement(kAtom, QStringLiteral("category"));
        xml_.writeAttribute(QStringLiteral("term"), book.topic);
        xml_.writeAttribute(QStringLiteral("label"), book.topic);
    }
    if (!book.summary.isEmpty()) {
        xml_.writeStartElement(kAtom, QStringLiteral("summary"));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("text"));
        xml_.writeCharacters(book.summary);
        xml_.writeEndElement();
    }
    if (!book.type.isEmpty())
        link("http://opds-spec.org/acquisition", base + QStringLiteral("/file"), book.type);
    if (!book.altType.isEmpty())
        link("http://opds-spec.org/acquisition", base + QStringLiteral("/file?type=fb2"), book.altType);
    if (book.images) {
        link("http://opds-spec.org/image", base + QStringLiteral("/cover"), "image/jpeg");
        link("http://opds-spec.org/image/thumbnail", base + QStringLiteral("/thumbnail"), "image/png");
    }
    xml_.writeEndElement();
}

QByteArray AtomFeed::finish()
{
    // Closes the feed element opened by the constructor; every entry has already closed its own.
    xml_.writeEndElement();
    xml_.writeEndDocument();
    return out_;
}

} // namespace folianto::server
