/*
 * Works out the MIME type to announce for a book from its file name. The suffix is lower-cased and
 * looked up in a fixed table. Plain text also gets a charset chosen from the encoding code passed
 * as `oem`. The file also builds the Content-Disposition header that offers the file as a download
 * under its own name.
 */
#include "server/BookTypes.h"

#include "engines/codepage/EncodingCode.h"

#include <QFileInfo>
#include <QUrl>

namespace folianto::server {

namespace {

// One table row: a lower-case suffix without its dot, and the type answered for it.
struct Known {
    const char* suffix;
    const char* type;
};

constexpr Known kKnown[] = {
    {"fb2", kFb2Type},
    {"epub", "application/epub+zip"},
    {"rtf", "application/rtf"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"pdf", "application/pdf"},
    {"djvu", "image/vnd.djvu"},
    {"djv", "image/vnd.djvu"},
    {"mobi", "application/x-mobipocket-ebook"},
    {"azw3", "application/vnd.amazon.ebook"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"zip", "application/zip"},
};

// Turns the catalogue's encoding code into a charset name. An unknown code gives an empty array,
// and then no charset is written.
QByteArray charsetOf(const QString& oem)
{
    namespace code = codepage::encoding;
    if (oem == code::Dos)
        return "IBM866";
    if (oem == code::Koi)
        return "KOI8-R";
    if (oem == code::Win)
        return "windows-1251";
    if (oem == code::Unicode)
        return "utf-8";
    return {};
}

} // namespace

QByteArray mimeTypeOf(const QString& fileName, const QString& oem)
{
    // QFileInfo::suffix takes what follows the last dot, so "book.fb2.zip" gives "zip" and is
    // announced as a zip archive.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const Known& k : kKnown)
        if (suffix == QLatin1String(k.suffix))
            return k.type;
    // A name with no dot at all is treated as plain text, like .txt.
    if (suffix == u"txt" || suffix.isEmpty() || suffix == u"text") {
        const QByteArray charset = charsetOf(oem);
        return charset.isEmpty() ? QByteArray("text/plain") : "text/plain; charset=" + charset;
    }
    return "application/octet-stream";
}

bool isFb2Name(const QString& fileName) { return QFileInfo(fileName).suffix().compare(u"fb2", Qt::CaseInsensitive) == 0; }

QByteArray contentDisposition(const QString& fileName)
{
    QByteArray plain;
    // Each character outside printable ASCII becomes '_', and so does each quote or backslash,
    // which would end or escape the quoted value; "Война.txt" gives "_____.txt".
    for (const QChar c : fileName)
        plain.append(c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\' ? char(c.unicode()) : '_');
    // Clients that read filename* get the full name as percent-encoded UTF-8, while others fall
    // back to the ASCII form.
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

} // namespace folianto::server
