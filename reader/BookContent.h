#pragma once
// What the reader makes of a book file, told by its content: plain text, a formatted document
// (RTF, FictionBook, EPUB), or a file it cannot show (PDF, MOBI, DjVu, an archive or index inside the
// archive, pictures, programs, UTF-32, any other binary), which goes to the external program
// instead of being shown as bytes.

#include <QByteArrayView>
#include <QString>

namespace folianto::reader {

enum class BookContent { Text, Rtf, Fb2, Epub, Unshowable };

// Bytes of the file's head that decide.
inline constexpr qint64 kBookContentHead = 4096;

// From the head of the file and the suffix of its name (RTF is known by its suffix). An empty
// head is text: the loader has its own message for an empty file.
BookContent bookContentOf(QByteArrayView head, const QString& suffix);

// The same for a file on disk, where an EPUB is told from other zips by its container; a file
// that cannot be read counts as text, for the loader to report.
BookContent bookContentOfFile(const QString& path);

} // namespace folianto::reader
