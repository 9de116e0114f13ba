#pragma once
// How a book lies in the index: its text cut into parts of about TextIndex::kPartLength
// characters, each a Xapian document that carries the book's unique term, its key, the stamp
// (size and time) of its file and the part's number.

#include "search/TextIndex.h"
#include "search/WordTerms.h"

#include <QString>
#include <functional>
#include <string>
#include <xapian.h>

namespace folianto::search {

inline constexpr Xapian::valueno kKeySlot = 0;   // the book's key, also the collapse key
inline constexpr Xapian::valueno kStampSlot = 1; // size and time of its file
inline constexpr Xapian::valueno kPartSlot = 2;  // the part's number

// The term that every part of the book with this key carries.
std::string uniqueTerm(const QString& key);

// True when a part of `length` characters is full: a part ends with the piece that takes it to
// TextIndex::kPartLength, alike while indexing and when a part's text is read back.
inline bool partIsFull(qsizetype length)
{
    return length >= TextIndex::kPartLength;
}

struct IndexedPart {
    Xapian::Document document;
    qsizetype length = 0; // characters of text in it
};

// Turns the pieces of one book's text into its parts, handing each on as it fills.
class PartBuilder {
public:
    using Emit = std::function<void(IndexedPart&& part)>;
    PartBuilder(WordTerms& words, const IndexedBook& book, std::string stamp, Emit emit);
    void add(const QString& piece);
    // Hands on the last part (an empty book still gets one, so that it counts as indexed).
    void finish();

private:
    void emitPart();

    WordTerms& words_;
    std::string term_, key_, stamp_;
    Emit emit_;
    IndexedPart part_;
    Xapian::termpos position_ = 0;
    int number_ = 0;
};

} // namespace folianto::search
