/*
 * Folds ё to е and keeps the list of Russian stop words. hasSearchWords lowercases the query,
 * folds ё, and takes runs of letters and digits as words. It returns true at the first word not in
 * the stop list.
 */
#include "search/TextFold.h"

#include <QRegularExpression>
#include <QSet>

namespace folianto::search {

void foldYo(QString& text)
{
    for (QChar& c : text) {
        // One character is swapped for one, so length and offsets stay the same, which the snippet
        // code relies on.
        if (c == QChar(0x0451))
            c = QChar(0x0435);
        else if (c == QChar(0x0401))
            c = QChar(0x0415);
    }
}

const QStringList& russianStopWords()
{
    // The list is built once and is already lowercase and without ё, matching folded words.
    static const QStringList words = QStringLiteral(
        "а без бы был была были было быть в вам вас весь во вот все всех вы где да даже для до его ее ей ему "
        "если есть еще же за здесь и из или им их к как ко когда кто ли либо мне может мы на над надо наш не "
        "него нее нет ни них но ну о об однако он она они оно от очень по под при с со так также такой там те "
        "тем то того тоже той только том ты у уже хотя чего чей чем что чтобы чье чья эта эти это я")
                                          .split(u' ', Qt::SkipEmptyParts);
    return words;
}

bool hasSearchWords(const QString& query)
{
    // "и в на" gives false since all three are stop words, "!!!" gives false with no word at all,
    // and "и война" gives true.
    static const QSet<QString> stop(russianStopWords().begin(), russianStopWords().end());
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QString folded = query.toLower();
    foldYo(folded);
    for (const QRegularExpressionMatch& m : word.globalMatch(folded))
        if (!stop.contains(m.captured()))
            return true;
    return false;
}

} // namespace folianto::search
