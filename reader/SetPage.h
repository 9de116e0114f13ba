#pragma once
// Passes over a finished reading document: the set page (justified body paragraphs with a
// first-line indent and wider line spacing) and the hyphens drawn at line ends (soft hyphens
// put into the text, and taken out again). Each pass is one edit of the document.

#include <QTextDocument>
#include <vector>

namespace folianto::hyphen {
class Hyphenator;
}

namespace folianto::reader {

// Body paragraphs (blocks that set no alignment of their own) become justified with a
// first-line indent and wider lines; blocks with their own alignment (centred titles) stay.
void setPage(QTextDocument& doc);

// Puts a soft hyphen (U+00AD) at every break point of every word, keeping the character
// formats. Returns the document indexes of the hyphens put in, ascending.
std::vector<int> insertSoftHyphens(QTextDocument& doc, hyphen::Hyphenator& hyphenator);

// Takes out the soft hyphens at `at` (as insertSoftHyphens returned them).
void removeSoftHyphens(QTextDocument& doc, const std::vector<int>& at);

// The document index of a character of the text without the hyphens at `inserted`, and back.
int documentIndexOf(const std::vector<int>& inserted, int textPosition);
int textPositionOf(const std::vector<int>& inserted, int documentIndex);

// `text` (one character for each document index from `from`) without the hyphens at `inserted`.
QString withoutInserted(const std::vector<int>& inserted, const QString& text, int from = 0);

} // namespace folianto::reader
