#pragma once
// The description of a FictionBook book file, plain or packed in a zip archive (`.fb2.zip`,
// or any zip whose entry is a FictionBook), or of an EPUB book: only the head of a FictionBook
// and only the package of an EPUB are read, and an archive's entries are unpacked in memory,
// never to disk. Both formats describe a book in the same terms; an EPUB's first subject
// stands where a FictionBook's first genre does.

#include "engines/fb2/Fb2Description.h"

#include <QString>
#include <optional>

namespace folianto::exchange {

// Nothing when the file is neither a FictionBook, nor a zip holding one among its first
// entries, nor an EPUB with a readable package. From a zip holding a FictionBook, the
// description's archiveEntry is the entry it was read from.
std::optional<fb2::Fb2Description> readBookDescription(const QString& path);

} // namespace folianto::exchange
