#pragma once
// The plain text of an EPUB's content documents in spine order, for a reader of words (the text
// index): no document is built, pictures are never read, style sheets, scripts and the head
// give no text, and every block ends with a line end so that no two words run together.

#include "engines/epub/EpubBook.h"

#include <QString>
#include <functional>

namespace folianto::epub {

// One piece of the text: a run of characters, or a line end between blocks.
using TextPieceSink = std::function<void(const QString& piece)>;

// Hands the text to `sink` document by document. Shown when every content document was read,
// Partly when some could not be (missing, malformed, over a limit), Damaged when none could,
// Encrypted when they are encrypted (nothing is handed on then).
EpubResult readEpubText(EpubArchive& archive, const TextPieceSink& sink);

// The text of one content document; false when it is malformed (the text up to the fault is
// handed on) or refused.
bool xhtmlText(QByteArrayView xhtml, const TextPieceSink& sink);

} // namespace folianto::epub
