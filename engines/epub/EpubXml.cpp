/*
 * Reads the XML of EPUB members through QXmlStreamReader, with a resolver that turns undeclared
 * named entities into single characters from a fixed table. XmlReader latches any failure: an XML
 * error or a document type declaration with an internal subset or declared entities stops it, and
 * every later readNext() returns false. Namespace processing is off, so the helpers below compare
 * names by the part after the prefix.
 */
#include "engines/epub/EpubXml.h"

#include <QHash>

namespace folianto::epub {

namespace {

// The named characters books use without declaring them; anything else reads as U+FFFD.
class NamedCharacters : public QXmlStreamEntityResolver {
public:
    // Called for each entity the document uses but never declares; each call gives a one-character
    // string.
    QString resolveUndeclaredEntity(const QString& name) override
    {
        // A function-local static, built once on the first call and then only read.
        static const QHash<QString, char16_t> table = {
            {QStringLiteral("nbsp"), 0x00A0},   {QStringLiteral("shy"), 0x00AD},    {QStringLiteral("mdash"), 0x2014},
            {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("minus"), 0x2212},  {QStringLiteral("hellip"), 0x2026},
            {QStringLiteral("laquo"), 0x00AB},  {QStringLiteral("raquo"), 0x00BB},  {QStringLiteral("bdquo"), 0x201E},
            {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("lsquo"), 0x2018},
            {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("sbquo"), 0x201A},  {QStringLiteral("lsaquo"), 0x2039},
            {QStringLiteral("rsaquo"), 0x203A}, {QStringLiteral("copy"), 0x00A9},   {QStringLiteral("reg"), 0x00AE},
            {QStringLiteral("trade"), 0x2122},  {QStringLiteral("deg"), 0x00B0},    {QStringLiteral("plusmn"), 0x00B1},
            {QStringLiteral("times"), 0x00D7},  {QStringLiteral("divide"), 0x00F7}, {QStringLiteral("middot"), 0x00B7},
            {QStringLiteral("bull"), 0x2022},   {QStringLiteral("sect"), 0x00A7},   {QStringLiteral("para"), 0x00B6},
            {QStringLiteral("euro"), 0x20AC},   {QStringLiteral("pound"), 0x00A3},  {QStringLiteral("cent"), 0x00A2},
            {QStringLiteral("yen"), 0x00A5},    {QStringLiteral("frac12"), 0x00BD}, {QStringLiteral("frac14"), 0x00BC},
            {QStringLiteral("frac34"), 0x00BE}, {QStringLiteral("ensp"), 0x2002},   {QStringLiteral("emsp"), 0x2003},
            {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("zwnj"), 0x200C},   {QStringLiteral("zwj"), 0x200D},
            {QStringLiteral("prime"), 0x2032}, {QStringLiteral("Prime"), 0x2033},  {QStringLiteral("dagger"), 0x2020},
            {QStringLiteral("Dagger"), 0x2021}, {QStringLiteral("iexcl"), 0x00A1},  {QStringLiteral("iquest"), 0x00BF},
            {QStringLiteral("numero"), 0x2116}, {QStringLiteral("larr"), 0x2190},   {QStringLiteral("rarr"), 0x2192},
        };
        // A name not in the table gives U+FFFD, so an unknown entity still shows as one visible
        // character and does not fail the reading.
        return QString(QChar(table.value(name, 0xFFFD)));
    }
};

} // namespace

// The reader keeps only a pointer to the resolver; the unique_ptr member owns it.
XmlReader::XmlReader(QByteArrayView bytes) : resolver_(std::make_unique<NamedCharacters>())
{
    xml_.setEntityResolver(resolver_.get());
    xml_.setNamespaceProcessing(false); // names as written; callers compare local names
    // toByteArray() copies the bytes, so the caller's view need not outlive the constructor.
    xml_.addData(bytes.toByteArray());  // decoded by its byte-order mark or declaration
}

XmlReader::~XmlReader() = default;

bool XmlReader::readNext()
{
    // Once failed, the reader stays failed.
    if (failed_)
        return false;
    const QXmlStreamReader::TokenType token = xml_.readNext();
    // A '[' in the DTD text marks an internal subset; either that or any entity declaration ends
    // the reading.
    if (token == QXmlStreamReader::DTD
        && (xml_.text().contains(u'[') || !xml_.entityDeclarations().isEmpty())) {
        failed_ = true;
        return false;
    }
    if (xml_.hasError()) {
        failed_ = true;
        return false;
    }
    // The end of the document and an Invalid token stop the loop without setting failed_.
    return token != QXmlStreamReader::EndDocument && token != QXmlStreamReader::Invalid;
}

QStringView localName(QStringView qualified)
{
    // For "dc:title" the colon is at 2 and "title" is returned; without a colon indexOf gives -1
    // and the name comes back whole.
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

QString attributeValue(const QXmlStreamAttributes& attributes, QStringView local)
{
    // The first attribute whose local name matches wins, whatever its prefix.
    for (const QXmlStreamAttribute& a : attributes) {
        if (localName(a.qualifiedName()) == local)
            return a.value().toString();
    }
    return {};
}

bool attributeListHas(const QXmlStreamAttributes& attributes, QStringView local, QLatin1String word)
{
    // The value is split on single spaces with empty parts dropped: "toc  noteref" holds
    // "noteref".
    return attributeValue(attributes, local).split(u' ', Qt::SkipEmptyParts).contains(word);
}

} // namespace folianto::epub
