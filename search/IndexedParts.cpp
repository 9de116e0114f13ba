/*
 * Cuts one book's text into Xapian documents of bounded length. PartBuilder feeds each piece into
 * the current document through the shared WordTerms. When the length reaches the limit, the part
 * is stamped with the book's term and values and handed to Emit; finish flushes what remains.
 */
#include "search/IndexedParts.h"

#include <QCryptographicHash>

namespace folianto::search {

std::string uniqueTerm(const QString& key)
{
    std::string term(1, 'Q');
    // The term is "Q" followed by 40 hex digits of the key's SHA-1, the same for every part, so
    // one delete by this term removes the whole book.
    term += QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().toStdString();
    return term;
}

PartBuilder::PartBuilder(WordTerms& words, const IndexedBook& book, std::string stamp, Emit emit)
    : words_(words), term_(uniqueTerm(book.key)), key_(book.key.toStdString()), stamp_(std::move(stamp)),
      emit_(std::move(emit))
{
}

void PartBuilder::add(const QString& piece)
{
    words_.add(piece, part_.document, position_);
    part_.length += piece.size();
    if (partIsFull(part_.length))
        emitPart();
}

void PartBuilder::finish()
{
    // number_ == 0 means nothing was emitted yet, so an empty book still yields one part.
    if (part_.length > 0 || number_ == 0)
        emitPart();
}

void PartBuilder::emitPart()
{
    Xapian::Document& doc = part_.document;
    doc.add_boolean_term(term_);
    doc.add_value(kKeySlot, key_);
    doc.add_value(kStampSlot, stamp_);
    doc.add_value(kPartSlot, std::to_string(number_));
    // The number is read before the increment, so parts are numbered 0, 1, 2. The position
    // restarts with each new document.
    ++number_;
    IndexedPart full = std::move(part_);
    part_ = IndexedPart{};
    position_ = 0;
    emit_(std::move(full));
}

} // namespace folianto::search
