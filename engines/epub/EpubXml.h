#pragma once
// The XML of an EPUB's members, read safely: the bytes decoded by their byte-order mark or
// declaration, HTML's named characters (&nbsp;, &mdash;, ...) resolved from a fixed table,
// and a document type declaration accepted only when it declares nothing (the usual XHTML
// doctype): one with an internal subset, where entities would be declared, ends the reading.
// Nothing is ever fetched.

#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

namespace folianto::epub {

class XmlReader {
public:
    explicit XmlReader(QByteArrayView bytes);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // The next token; false at the end of the document, on an XML error or on a refused
    // document type declaration.
    bool readNext();
    QXmlStreamReader& xml() { return xml_; }
    // True when reading stopped before the end of the document.
    bool failed() const { return failed_; }

private:
    QXmlStreamReader xml_;
    std::unique_ptr<QXmlStreamEntityResolver> resolver_;
    bool failed_ = false;
};

// The part of a qualified name after its prefix: "title" of "dc:title".
QStringView localName(QStringView qualified);
// The value of the first attribute with this local name, whatever its prefix ("opf:file-as"
// and "file-as" alike); empty when there is none.
QString attributeValue(const QXmlStreamAttributes& attributes, QStringView local);
// True when that attribute, a list of words separated by blanks, holds `word`
// (epub:type="toc", epub:type="noteref").
bool attributeListHas(const QXmlStreamAttributes& attributes, QStringView local, QLatin1String word);

} // namespace folianto::epub
