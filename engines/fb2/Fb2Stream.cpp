/*
 * Detects a FictionBook head and its declared encoding, then reads a device into a
 * QXmlStreamReader chunk by chunk. readNext pulls tokens and, whenever the reader runs out of
 * data, calls feed, which reads the next chunk, turns it into text through decode and passes it
 * through the mender before adding it to the reader. decode picks its converter on its first call,
 * from the first chunk, so it relies on that chunk being the head of the file. finished_ marks the
 * device as drained and failed_ makes every later readNext return false.
 */
#include "engines/fb2/Fb2Stream.h"

#include "engines/codepage/CodePages.h"

#include <QIODevice>

namespace folianto::fb2 {

namespace {

QByteArrayView skipBom(QByteArrayView head)
{
    // Drops a leading UTF-8 byte order mark so the checks that follow see the markup itself.
    return head.startsWith("\xEF\xBB\xBF") ? head.sliced(3) : head;
}

} // namespace

QByteArray declaredEncoding(QByteArrayView head)
{
    // UTF-16 marks are tested before the UTF-8 mark is skipped; a UTF-16 head never reaches the
    // declaration scan.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return "utf-16";
    head = skipBom(head);
    if (!head.startsWith("<?xml"))
        return "utf-8";
    // Only the text up to the first "?>" is searched, so an "encoding" later in the document is
    // not taken; without "?>" the whole head is searched.
    const qsizetype end = head.indexOf("?>");
    const QByteArrayView declaration = head.first(end < 0 ? head.size() : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return "utf-8";
    qsizetype open = at + 8;
    // Skips "=" and blanks up to the first quote of either kind; the closing quote must be the
    // same kind.
    while (open < declaration.size() && declaration[open] != '"' && declaration[open] != '\'')
        ++open;
    if (open >= declaration.size())
        return "utf-8";
    const qsizetype close = declaration.indexOf(declaration[open], open + 1);
    if (close < 0)
        return "utf-8";
    // For encoding=" Windows-1251 " the value between the quotes is trimmed and lowered to
    // "windows-1251".
    return declaration.sliced(open + 1, close - open - 1).toByteArray().trimmed().toLower();
}

bool looksLikeFb2(QByteArrayView head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // The UTF-16 head is re-encoded as UTF-8 so the byte checks below apply; UTF-8 never holds
        // the bytes FF or FE, so this recursion goes one level deep.
        QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return looksLikeFb2(QString(decoder.decode(head.sliced(2))).toUtf8());
    }
    head = skipBom(head);
    qsizetype first = 0;
    while (first < head.size() && QChar::isSpace(uchar(head[first])))
        ++first;
    if (first >= head.size() || head[first] != '<')
        return false;
    // The root element is the first one after the declaration, comments and instructions.
    qsizetype at = 0;
    while (true) {
        // Each "<?" or "<!" is skipped to its end, a comment to its "-->" and anything else to the
        // next ">", until the first other tag.
        at = head.indexOf('<', at);
        if (at < 0 || at + 1 >= head.size())
            return false;
        const char next = head[at + 1];
        if (next != '?' && next != '!')
            break;
        if (head.sliced(at).startsWith("<!--")) {
            at = head.indexOf("-->", at);
        } else {
            at = head.indexOf('>', at);
        }
        if (at < 0)
            return false;
    }
    QByteArrayView root = head.sliced(at + 1);
    // A prefix counts only when its colon comes within 16 bytes and before the tag's first ">".
    if (const qsizetype colon = root.indexOf(':'); colon >= 0 && colon < 16 && root.indexOf('>') > colon)
        root = root.sliced(colon + 1); // a prefixed root, <fb:FictionBook
    // The character after the 11-letter name must exist and be a blank or ">", so "<FictionBookX"
    // is refused.
    return root.startsWith("FictionBook") && root.size() > 11
        && (root[11] == ' ' || root[11] == '>' || root[11] == '\n' || root[11] == '\r' || root[11] == '\t');
}

Fb2Stream::Fb2Stream(QIODevice& device, qint64 chunkSize)
    : device_(device), chunkSize_(std::max<qint64>(chunkSize, 64))
{
    xml_.setNamespaceProcessing(false); // prefixed names as written: l:href, xlink:href
}

Fb2Stream::~Fb2Stream() = default;

QString Fb2Stream::decode(QByteArrayView bytes)
{
    if (!started_) {
        started_ = true;
        const QByteArray name = declaredEncoding(bytes);
        // The Cyrillic single-byte code pages go through the codepage functions, one character per
        // byte, so chunk boundaries cannot split a character.
        if (name == "windows-1251" || name == "cp1251" || name == "cp-1251" || name == "x-cp1251")
            singleByte_ = [](QByteArrayView b) { return codepage::fromCp1251(b); };
        else if (name == "koi8-r" || name == "koi8r")
            singleByte_ = [](QByteArrayView b) { return codepage::fromKoi8r(b); };
        else if (name == "cp866" || name == "ibm866")
            singleByte_ = [](QByteArrayView b) { return codepage::fromCp866(b); };
        else if (name == "utf-16")
            decoder_ = QStringDecoder(bytes.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        else if (const auto known = QStringConverter::encodingForName(name.constData()))
            decoder_ = QStringDecoder(*known);
        else
            decoder_ = QStringDecoder(name.constData());
        // A name neither table knows falls back to UTF-8.
        if (!singleByte_ && !decoder_.isValid())
            decoder_ = QStringDecoder(QStringConverter::Utf8);
        // The mark is removed from the first chunk only; later chunks pass whole.
        if (name == "utf-16" && bytes.size() >= 2)
            bytes = bytes.sliced(2);
        else if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
    }
    // The QStringDecoder keeps a multi-byte sequence cut at a chunk's end and finishes it with the
    // next chunk.
    return singleByte_ ? singleByte_(bytes) : QString(decoder_.decode(bytes));
}

bool Fb2Stream::feed()
{
    if (finished_)
        return false;
    qint64 wanted = chunkSize_;
    // On a random-access device the request is capped at what is left, so at the end nothing is
    // read.
    if (!device_.isSequential())
        wanted = std::min(wanted, device_.size() - device_.pos());
    QByteArray chunk(std::max<qint64>(wanted, 0), Qt::Uninitialized);
    const qint64 got = wanted > 0 ? device_.read(chunk.data(), chunk.size()) : 0;
    if (got <= 0) {
        // Both the end of the device and a read error end the input; the final mend call releases
        // what the mender held back, and later calls return false.
        finished_ = true; // what the mender held back goes now
        xml_.addData(mender_.mend({}, true));
        return true;
    }
    chunk.truncate(got);
    bytesRead_ += got;
    xml_.addData(mender_.mend(decode(chunk), false));
    return true;
}

bool Fb2Stream::readNext()
{
    if (failed_)
        return false;
    while (true) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::DTD) {
            failed_ = true; // FictionBook has no use for one; its entities are not expanded
            return false;
        }
        if (!xml_.hasError())
            return token != QXmlStreamReader::EndDocument;
        // A premature end only means the reader wants more text, so a chunk is fed and the token
        // read again; any other error, or nothing left to feed, ends reading.
        if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed()) {
            failed_ = xml_.error() != QXmlStreamReader::NoError && token != QXmlStreamReader::EndDocument;
            return false;
        }
    }
}

} // namespace folianto::fb2
