#include "search/WordTerms.h"

#include <QChar>
#include <QString>

namespace folianto::search {

namespace {

constexpr size_t kStemsKept = 1 << 19;
constexpr char16_t kEndsWord = 0;
constexpr char16_t kDropped = 0xFFFF; // inside a word and not part of it

// The character as it goes into a term: lower case, ё as е; kEndsWord for what separates words,
// kDropped for combining marks (stress) and soft hyphens. ASCII and Cyrillic are decided here,
// the rest by Qt's tables.
char16_t foldedChar(char16_t c)
{
    if (c < 0x80) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return c;
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + 0x20);
        return kEndsWord;
    }
    if (c >= 0x0430 && c <= 0x044F) // а..я
        return c;
    if (c >= 0x0410 && c <= 0x042F) // А..Я
        return char16_t(c + 0x20);
    if (c == 0x0451 || c == 0x0401) // ё, Ё
        return 0x0435;
    if (c == 0x00AD) // soft hyphen
        return kDropped;
    const QChar q(c);
    if (q.isLetterOrNumber())
        return q.toLower().unicode();
    const QChar::Category k = q.category();
    if (k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing)
        return kDropped;
    return kEndsWord;
}

} // namespace

WordTerms::WordTerms() : stem_("russian") {}

const Xapian::Stem& WordTerms::stemmer()
{
    static const Xapian::Stem stem("russian");
    return stem;
}

const std::string& WordTerms::termOf(std::u16string_view word)
{
    auto it = stems_.find(word);
    if (it == stems_.end()) {
        if (stems_.size() >= kStemsKept)
            stems_.clear();
        const QString text = QStringView(word.data(), qsizetype(word.size())).toString();
        it = stems_.emplace(std::u16string(word), 'Z' + stem_(text.toStdString())).first;
    }
    return it->second;
}

void WordTerms::add(QStringView text, Xapian::Document& document, Xapian::termpos& position)
{
    char16_t word[kLongestWord];
    qsizetype length = 0; // may run past the buffer: such a run is no word
    const auto flush = [&] {
        if (length > 0 && length <= kLongestWord)
            document.add_posting(termOf(std::u16string_view(word, size_t(length))), ++position);
        length = 0;
    };
    for (const QChar c : text) {
        const char16_t f = foldedChar(c.unicode());
        if (f == kEndsWord) {
            flush();
        } else if (f != kDropped) {
            if (length < kLongestWord)
                word[length] = f;
            ++length;
        }
    }
    flush();
}

} // namespace folianto::search
