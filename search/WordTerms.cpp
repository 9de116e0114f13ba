#include "search/WordTerms.h"

namespace folianto::search {

namespace {

constexpr qsizetype kLongestWord = 64; // longer runs are not words (as Xapian's own limit)
constexpr qsizetype kStemsKept = 1 << 19;

bool isMark(QChar c)
{
    const QChar::Category k = c.category();
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

} // namespace

const Xapian::Stem& WordTerms::stemmer()
{
    static const Xapian::Stem stem("russian");
    return stem;
}

const std::string& WordTerms::termOf(const QString& word)
{
    auto it = stems_.constFind(word);
    if (it == stems_.constEnd()) {
        if (stems_.size() >= kStemsKept)
            stems_.clear();
        it = stems_.insert(word, 'Z' + stemmer()(word.toStdString()));
    }
    return *it;
}

void WordTerms::add(QStringView text, Xapian::Document& document, Xapian::termpos& position)
{
    const auto flush = [&] {
        if (!word_.isEmpty() && word_.size() <= kLongestWord)
            document.add_posting(termOf(word_), ++position);
        word_.clear();
    };
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            if (c == QChar(0x0451) || c == QChar(0x0401))
                word_ += QChar(0x0435); // ё, Ё
            else
                word_ += c.toLower();
        } else if (!isMark(c) || word_.isEmpty()) {
            flush();
        }
    }
    flush();
}

} // namespace folianto::search
