#pragma once
// Word hyphenation through libhyphen: Cyrillic words by the Russian patterns, Latin words by
// the English ones. Each distinct word is hyphenated once and remembered. Nothing here knows
// about documents: callers ask where a text's words may break.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace folianto::hyphen {

// The dictionaries Debian's hyphen-ru and hyphen-en-us install (in /usr/share/hyphen, or in the
// folder the environment variable FOLIANTO_HYPHEN_DIR names).
QString dictionaryFolder();
QString defaultRussianDictionary();
QString defaultEnglishDictionary();

class Hyphenator {
public:
    // Loads both dictionaries; a missing or unreadable one leaves its script unhyphenated.
    Hyphenator(const QString& russianPath, const QString& englishPath);
    ~Hyphenator();
    Hyphenator(const Hyphenator&) = delete;
    Hyphenator& operator=(const Hyphenator&) = delete;

    bool hasRussian() const { return russian_ != nullptr; }
    bool hasEnglish() const { return english_ != nullptr; }

    // Where a single word may break: indexes i (1 <= i < word length) such that the word may
    // be cut before its i-th character. Empty for a word of no known script.
    QList<int> breaksOfWord(QStringView word);

    // The break points of every word of a text, as indexes into the text, ascending.
    // A word is a run of letters; one mixing Cyrillic and Latin letters is left whole.
    QList<int> breaksOfText(QStringView text);

    // breaksOfText of each text. A long batch is shared with a second thread, which has its
    // own dictionaries and word cache (made at the first such batch and kept), so that the
    // break points of a whole book take about half the time on two cores.
    std::vector<QList<int>> breaksOfTexts(const std::vector<QString>& texts);

    // `text` with a soft hyphen (U+00AD) at every break point.
    QString hyphenated(QStringView text);

private:
    struct Dictionary;
    QString russianPath_;
    QString englishPath_;
    std::unique_ptr<Dictionary> russian_;
    std::unique_ptr<Dictionary> english_;
    QHash<QString, QList<int>> cache_;
    std::unique_ptr<Hyphenator> helper_; // the second thread's
};

inline constexpr char16_t kSoftHyphen = u'\u00AD';

} // namespace folianto::hyphen
