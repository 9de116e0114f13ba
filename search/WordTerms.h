#pragma once
// The terms of a text as the index keeps them: each word lower-cased, ё read as е, stress marks
// dropped, stemmed as Russian and prefixed with "Z" (as Xapian's query parser looks words up),
// with its position. Stems are remembered, because stemming every word again is the largest
// cost of indexing.

#include <QHash>
#include <QString>
#include <string>
#include <xapian.h>

namespace folianto::search {

class WordTerms {
public:
    // Adds the words of the text to the document, at positions after `position`, which is
    // advanced past them.
    void add(QStringView text, Xapian::Document& document, Xapian::termpos& position);

    static const Xapian::Stem& stemmer();

private:
    const std::string& termOf(const QString& word);

    QHash<QString, std::string> stems_;
    QString word_;
};

} // namespace folianto::search
