#pragma once
// Reading FictionBook 2 XML from a file in chunks: the declared encoding decoded (UTF-8,
// UTF-16, Windows-1251, KOI8-R, CP866, or what Qt knows by name), the text mended into
// well-formed XML (Fb2Mender: books with a bare "&", a broken tag or a control character read
// on past them), document type declarations refused (no entity expansion games), and long
// text runs cut, so that no token and no buffer grows with the file.

#include "engines/fb2/Fb2Mender.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <functional>

class QIODevice;

namespace folianto::fb2 {

// True when the head of a file (its first kilobytes) is a FictionBook: an XML document whose
// root element is <FictionBook>.
bool looksLikeFb2(QByteArrayView head);

// The encoding named by the XML declaration at the start of the head ("utf-8" without one).
QByteArray declaredEncoding(QByteArrayView head);

class Fb2Stream {
public:
    explicit Fb2Stream(QIODevice& device, qint64 chunkSize = 1 << 20);
    ~Fb2Stream();
    Fb2Stream(const Fb2Stream&) = delete;
    Fb2Stream& operator=(const Fb2Stream&) = delete;

    // The next token; false at the end of the document, on a read error, on an XML error the
    // mending could not prevent (the document ends early), or when the document holds a type
    // declaration.
    bool readNext();
    QXmlStreamReader& xml() { return xml_; }
    bool failed() const { return failed_; }
    // Bytes taken from the device so far; counts on sequential devices too.
    qint64 bytesRead() const { return bytesRead_; }

private:
    bool feed();
    QString decode(QByteArrayView bytes);

    QIODevice& device_;
    qint64 chunkSize_;
    QXmlStreamReader xml_;
    std::function<QString(QByteArrayView)> singleByte_;
    QStringDecoder decoder_;
    Fb2Mender mender_;
    bool started_ = false;
    bool finished_ = false; // the device has given all it has
    bool failed_ = false;
    qint64 bytesRead_ = 0;
};

} // namespace folianto::fb2
