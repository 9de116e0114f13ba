#pragma once
// The terms of a text as the index keeps them: each word lower-cased, ё read as е, stress marks
// and soft hyphens dropped, stemmed as Russian and prefixed with "Z" (as Xapian's query parser
// looks words up), with its position. Words are gathered in a fixed buffer and their stems
// remembered, because a string made for every word and stemming every word again are the
// largest costs of indexing. One object per thread: each has its own stemmer.

#include <QStringView>
#include <string>
#include <string_view>
#include <unordered_map>
#include <xapian.h>

namespace folianto::search {

class WordTerms {
public:
    static constexpr qsizetype kLongestWord = 64; // longer runs are not words (as Xapian's own limit)

    WordTerms();

    // Adds the words of the text to the document, at positions after `position`, which is
    // advanced past them. A word never spans two calls: texts end at a blank or a line end.
    void add(QStringView text, Xapian::Document& document, Xapian::termpos& position);

    // The stemmer of queries and passages (for the thread that searches).
    static const Xapian::Stem& stemmer();

private:
    struct WordHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>{}(word); }
    };

    const std::string& termOf(std::u16string_view word);

    Xapian::Stem stem_;
    std::unordered_map<std::u16string, std::string, WordHash, std::equal_to<>> stems_;
};

} // namespace folianto::search
