#include "engines/hyphen/Hyphenator.h"

#include "engines/codepage/CodePages.h"

#include <hyphen.h>

#include <QFile>
#include <cstdlib>
#include <thread>
#include <vector>

// libhyphen keeps four bytes of each Russian dictionary it loads after hnj_hyphen_free; the
// leak checker of a sanitizer build is told so instead of failing every run that reads a book.
#if defined(__SANITIZE_ADDRESS__)
#define FOLIANTO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOLIANTO_LEAK_CHECKED 1
#endif
#endif
#ifdef FOLIANTO_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libhyphen.so\n";
}
#endif

namespace folianto::hyphen {

namespace {

// Words shorter than this stay whole: breaking them rarely helps a justified line and every
// break drawn costs layout time. Longer ones than kLongestWord are not words but noise (a
// URL, a row of letters) and stay whole too. Two letters at least stay on each side.
constexpr int kShortestWord = 7;
constexpr int kLongestWord = 64;
constexpr int kLeftMin = 2;
constexpr int kRightMin = 2;
// A batch of texts this long (a book, not a paragraph) is worth a second thread.
constexpr qsizetype kSharedBatchCharacters = 200'000;

enum class Script { None, Cyrillic, Latin };

Script scriptOf(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Cyrillic:
        return Script::Cyrillic;
    case QChar::Script_Latin:
        return Script::Latin;
    default:
        return Script::None;
    }
}

bool isWordLetter(QChar c)
{
    return c.isLetter() && !c.isSurrogate();
}

} // namespace

// FOLIANTO_HYPHEN_DIR names another folder of dictionaries (a portable install).
QString dictionaryFolder()
{
    return qEnvironmentVariable("FOLIANTO_HYPHEN_DIR", QStringLiteral("/usr/share/hyphen"));
}

QString defaultRussianDictionary() { return dictionaryFolder() + QStringLiteral("/hyph_ru_RU.dic"); }
QString defaultEnglishDictionary() { return dictionaryFolder() + QStringLiteral("/hyph_en_US.dic"); }

// One loaded pattern file with the code page its patterns are written in.
struct Hyphenator::Dictionary {
    enum class Charset { Utf8, Koi8r, Latin1 };

    HyphenDict* dict = nullptr;
    Charset charset = Charset::Utf8;

    ~Dictionary()
    {
        if (dict)
            hnj_hyphen_free(dict);
    }

    static std::unique_ptr<Dictionary> load(const QString& path)
    {
        if (path.isEmpty() || !QFile::exists(path))
            return nullptr;
        auto d = std::make_unique<Dictionary>();
        d->dict = hnj_hyphen_load(QFile::encodeName(path).constData());
        if (!d->dict)
            return nullptr;
        const QByteArray cset = QByteArray(d->dict->cset).trimmed().toUpper();
        if (d->dict->utf8)
            d->charset = Charset::Utf8;
        else if (cset == "KOI8-R")
            d->charset = Charset::Koi8r;
        else if (cset == "ISO8859-1" || cset == "ISO-8859-1")
            d->charset = Charset::Latin1;
        else
            return nullptr; // patterns in a code page we cannot write words in
        return d;
    }

    QByteArray encode(const QString& word) const
    {
        switch (charset) {
        case Charset::Utf8:
            return word.toUtf8();
        case Charset::Koi8r:
            return codepage::toKoi8r(word);
        case Charset::Latin1:
            return word.toLatin1();
        }
        return {};
    }

    // Break points of a lower-case word of BMP letters.
    QList<int> breaks(const QString& word) const
    {
        const QByteArray bytes = encode(word);
        if (charset != Charset::Utf8 && bytes.contains('?'))
            return {}; // a letter the code page lacks
        std::vector<char> hyphens(size_t(bytes.size()) + 5, '0');
        char** rep = nullptr;
        int* pos = nullptr;
        int* cut = nullptr;
        const int failed = hnj_hyphen_hyphenate3(dict, bytes.constData(), int(bytes.size()), hyphens.data(), nullptr,
                                                 &rep, &pos, &cut, kLeftMin, kRightMin, kLeftMin, kRightMin);
        QList<int> out;
        // A non-standard break (one that changes letters) is not drawn: the text must stay as it is.
        if (!failed && !rep) {
            // For UTF-8 patterns the library counts characters, else bytes: one a letter either way.
            for (int i = 0; i + 1 < word.size(); ++i) {
                if (hyphens[size_t(i)] & 1)
                    out.append(i + 1);
            }
        }
        if (rep) {
            for (int i = 0; i < bytes.size(); ++i)
                std::free(rep[i]);
            std::free(rep);
        }
        std::free(pos);
        std::free(cut);
        return out;
    }
};

Hyphenator::Hyphenator(const QString& russianPath, const QString& englishPath)
    : russianPath_(russianPath), englishPath_(englishPath), russian_(Dictionary::load(russianPath)),
      english_(Dictionary::load(englishPath))
{
    cache_.reserve(1 << 15); // a novel's word forms, without growing again and again
}

Hyphenator::~Hyphenator() = default;

QList<int> Hyphenator::breaksOfWord(QStringView word)
{
    if (word.size() < kShortestWord || word.size() > kLongestWord)
        return {};
    // Looked up without copying the word: most words of a book are met many times.
    const QString probe = QString::fromRawData(word.data(), word.size());
    const auto cached = cache_.constFind(probe);
    if (cached != cache_.constEnd())
        return *cached;

    const QString key = word.toString();
    Script script = scriptOf(word.front());
    for (QChar c : word) {
        if (!isWordLetter(c) || scriptOf(c) != script)
            script = Script::None;
    }
    const Dictionary* dict = script == Script::Cyrillic ? russian_.get()
                           : script == Script::Latin    ? english_.get()
                                                        : nullptr;
    QList<int> out;
    const QString lower = key.toLower();
    if (dict && lower.size() == key.size())
        out = dict->breaks(lower);
    cache_.insert(key, out);
    return out;
}

QList<int> Hyphenator::breaksOfText(QStringView text)
{
    QList<int> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isWordLetter(text[end]))
            ++end;
        // A word already carrying its own soft hyphens is left as its author set it.
        const bool ownHyphens = (i > 0 && text[i - 1] == kSoftHyphen) || (end < n && text[end] == kSoftHyphen);
        if (!ownHyphens) {
            for (int b : breaksOfWord(text.sliced(i, end - i)))
                out.append(int(i) + b);
        }
        i = end;
    }
    return out;
}

std::vector<QList<int>> Hyphenator::breaksOfTexts(const std::vector<QString>& texts)
{
    std::vector<QList<int>> out(texts.size());
    qsizetype total = 0;
    for (const QString& t : texts)
        total += t.size();
    // The half of the characters where the second thread takes over; a short batch stays here.
    size_t split = texts.size();
    if (total >= kSharedBatchCharacters && (russian_ || english_)) {
        qsizetype seen = 0;
        split = 0;
        while (split < texts.size() && seen < total / 2)
            seen += texts[split++].size();
    }
    auto run = [&out, &texts](Hyphenator& h, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            out[k] = h.breaksOfText(texts[k]);
    };
    std::thread second;
    if (split < texts.size()) {
        // The helper's dictionaries load on its own thread, while this one starts.
        second = std::thread([this, &run, split, end = texts.size()] {
            if (!helper_)
                helper_ = std::make_unique<Hyphenator>(russianPath_, englishPath_);
            run(*helper_, split, end);
        });
    }
    run(*this, 0, split);
    if (second.joinable())
        second.join();
    return out;
}

QString Hyphenator::hyphenated(QStringView text)
{
    const QList<int> breaks = breaksOfText(text);
    if (breaks.isEmpty())
        return text.toString();
    QString out;
    out.reserve(text.size() + breaks.size());
    qsizetype from = 0;
    for (int b : breaks) {
        out.append(text.sliced(from, b - from));
        out.append(QChar(kSoftHyphen));
        from = b;
    }
    out.append(text.sliced(from));
    return out;
}

} // namespace folianto::hyphen
