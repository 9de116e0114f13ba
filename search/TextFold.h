#pragma once
// The form words take in the index and in queries: ё is е (the letter is often left out in
// print), so a word is found however it was typed. Case is folded by the index itself.

#include <QString>

namespace folianto::search {

// ё → е and Ё → Е, in place.
void foldYo(QString& text);

// True when the query holds at least one word that is not a stop word (a conjunction, a
// preposition, a particle, a pronoun): a query of only such words or only symbols would
// match every book.
bool hasSearchWords(const QString& query);

// The Russian stop words, folded.
const QStringList& russianStopWords();

} // namespace folianto::search
