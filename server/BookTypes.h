#pragma once
// How a book is announced and sent: its MIME type by its file name (text with the charset of
// its `_Oem` code) and the Content-Disposition that names the file.

#include <QByteArray>
#include <QString>

namespace folianto::server {

inline constexpr char kFb2Type[] = "application/x-fictionbook+xml";
inline constexpr char kFb2AltType[] = "application/fb2"; // what some reader apps ask for

// "application/x-fictionbook+xml", "application/epub+zip", "text/plain; charset=windows-1251",
// ...; "application/octet-stream" for a name it does not know.
QByteArray mimeTypeOf(const QString& fileName, const QString& oem);
bool isFb2Name(const QString& fileName);

// attachment; filename="..."; filename*=UTF-8''... (RFC 6266): the plain form keeps ASCII only.
QByteArray contentDisposition(const QString& fileName);

} // namespace folianto::server
