/*
 * Parses a request head in two stages. read finds the end of the head in the connection's buffer
 * and enforces the size limits while the head is still arriving. It then hands the complete head
 * to parseHead, which checks the request line and headers and fills request_. decodeTarget splits
 * the target into decoded path segments and query pairs and refuses any segment that would not be
 * a plain name. The helpers do percent-decoding, strict UTF-8 checks and the token test used for
 * methods and header names.
 */
#include "server/HttpRequest.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace folianto::server {

// Returns the first header with that name. Names were lower-cased when stored, so the argument
// must be lower-case too; a missing header and an empty one both give an empty array.
QByteArray HttpRequest::header(const QByteArray& lowerName) const
{
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

// The first match wins, so for "?q=a&q=b" the value is "a". A key given without '=' yields an
// empty string, the same as an absent key.
QString HttpRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query)
        if (key == name)
            return value;
    return {};
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding; false on a broken escape.
bool percentDecode(QByteArrayView in, bool plusIsBlank, QByteArray& out)
{
    out.clear();
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '%') {
            // An escape needs two characters after '%'. In "%4" i + 2 equals the size, so it fails
            // instead of reading past the end.
            if (i + 2 >= in.size())
                return false;
            const int hi = hexValue(in[i + 1]);
            const int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            // A decoded byte may be anything, NUL included; callers test for NUL after UTF-8
            // decoding.
            out.append(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return true;
}

bool validUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder.decode(bytes);
    // A decoder error means invalid UTF-8, such as a lone "%FF". The target is then refused rather
    // than decoded with replacement characters.
    return !decoder.hasError();
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (const char c : s) {
        // Letters, digits and these marks make up a token, so a header name with a space or a
        // bracket fails.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool decodeTarget(const QByteArray& target, QStringList& path, QList<std::pair<QString, QString>>& query)
{
    path.clear();
    query.clear();
    if (!target.startsWith('/'))
        return false;
    const qsizetype mark = target.indexOf('?');
    const QByteArrayView rawPath = QByteArrayView(target).first(mark < 0 ? target.size() : mark);
    // Everything after the first '?' is the query, even if it holds more '?'.
    const QByteArrayView rawQuery = mark < 0 ? QByteArrayView() : QByteArrayView(target).sliced(mark + 1);

    QByteArray bytes;
    QString text;
    if (rawPath.size() > 1) {
        // The path is split before decoding, so "%2F" stays inside one segment and is refused
        // below rather than adding a path level.
        for (const QByteArray& segment : rawPath.sliced(1).toByteArray().split('/')) {
            if (segment.isEmpty())
                continue; // "/opds/" is "/opds"
            if (!percentDecode(segment, false, bytes) || !validUtf8(bytes, text))
                return false;
            // "." and ".." are checked after decoding, so "%2E%2E" is caught as well.
            if (text.isEmpty() || text == u"." || text == u".." || text.contains(QChar(0)) ||
                text.contains(u'/') || text.contains(u'\\'))
                return false;
            path.append(text);
        }
    }
    if (!rawQuery.isEmpty()) {
        for (const QByteArray& pair : rawQuery.toByteArray().split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            QString key, value;
            // '+' becomes a blank only in the query, as in form encoding; in the path it stays a
            // '+'.
            if (!percentDecode(pair.first(eq < 0 ? pair.size() : eq), true, bytes) || !validUtf8(bytes, key))
                return false;
            if (eq >= 0 && (!percentDecode(pair.sliced(eq + 1), true, bytes) || !validUtf8(bytes, value)))
                return false;
            if (key.contains(QChar(0)) || value.contains(QChar(0)))
                return false;
            query.append({key, value});
        }
    }
    return true;
}

HttpRequestReader::Result HttpRequestReader::read(QByteArray& buffer)
{
    // Blank lines before a request are allowed (RFC 9112, 2.2).
    qsizetype start = 0;
    // Leading blank lines are dropped from the buffer so that they never count toward the head's
    // size.
    while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n')
        start += 2;
    while (start < buffer.size() && buffer[start] == '\n')
        ++start;
    if (start > 0)
        buffer.remove(0, start);

    // The head ends at its first blank line, written with CRLF or with bare LF, whichever comes
    // first. headLength also covers that blank line so that it leaves the buffer with the head.
    qsizetype end = buffer.indexOf("\r\n\r\n");
    qsizetype headLength = end < 0 ? -1 : end + 4;
    const qsizetype bareEnd = buffer.indexOf("\n\n");
    if (bareEnd >= 0 && (end < 0 || bareEnd < end)) {
        end = bareEnd;
        headLength = bareEnd + 2;
    }
    if (end < 0) {
        if (buffer.size() > kMaxHeadBytes)
            return Result::TooLarge;
        const qsizetype firstBreak = buffer.indexOf('\n');
        // Before a head is complete, an over-long first line is refused early: 8193 bytes with no
        // newline give TooLarge without waiting for 32 KiB.
        if ((firstBreak < 0 && buffer.size() > kMaxLine) || firstBreak > kMaxLine)
            return Result::TooLarge;
        return Result::Incomplete;
    }
    // headLength counts the terminator, so a head of 32764 bytes plus its CRLFCRLF passes and one
    // byte more does not.
    if (headLength > kMaxHeadBytes)
        return Result::TooLarge;
    const QByteArray head = buffer.left(end);
    // The head leaves the buffer before it is parsed, so a Bad head is never read again, and bytes
    // after it stay for the next request.
    buffer.remove(0, headLength);
    return parseHead(head);
}

HttpRequestReader::Result HttpRequestReader::parseHead(const QByteArray& head)
{
    // Reset first, so that no field of an earlier request on this connection carries over.
    request_ = HttpRequest();
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxLine)
            return Result::TooLarge;
        // A CR left inside a line after its final one is chopped cannot belong to a valid head,
        // and neither can a NUL.
        if (line.contains('\0') || line.contains('\r'))
            return Result::Bad;
    }
    // The first line is the request line, so 65 lines in all are allowed.
    if (lines.size() - 1 > kMaxHeaders)
        return Result::TooLarge;

    const QList<QByteArray> parts = lines.first().split(' ');
    // Exactly one space between the three parts; a double space gives an empty part and four
    // pieces, which is Bad.
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() || !parts[2].startsWith("HTTP/1."))
        return Result::Bad;
    request_.method = parts[0];
    request_.target = parts[1];
    request_.version = parts[2];
    if (request_.version != "HTTP/1.0" && request_.version != "HTTP/1.1")
        return Result::Bad;

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // colon <= 0 refuses both a line with no colon and a line that starts with ':'.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return Result::Bad; // also a folded continuation line, which is obsolete
        request_.headers.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
    }

    const QByteArray length = request_.header("content-length");
    // Any Transfer-Encoding, or a Content-Length other than "0", means a body follows. Since
    // bodies are never read, its bytes would otherwise be parsed as the next request.
    if (!request_.header("transfer-encoding").isEmpty() || (!length.isEmpty() && length != "0"))
        return Result::Bad;

    const QByteArray connection = request_.header("connection").toLower();
    // HTTP/1.1 keeps the connection unless the client says close; HTTP/1.0 closes unless it asks
    // for keep-alive. Both tests are substring matches on the lower-cased value.
    request_.keepAlive = request_.version == "HTTP/1.1" ? !connection.contains("close")
                                                        : connection.contains("keep-alive");
    if (!decodeTarget(request_.target, request_.path, request_.query))
        return Result::Bad;
    return Result::Complete;
}

} // namespace folianto::server
