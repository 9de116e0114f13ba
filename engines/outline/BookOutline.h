#pragma once
// What a formatted book says about itself besides its text: its table of contents (the titles
// of its sections with their nesting and where each begins in the shown text) and the texts of
// its notes, looked up by the key their references carry. The renderers fill it while they
// build the document, so that positions are those of the shown text.

#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace folianto::outline {

inline constexpr qsizetype kLongestEntryTitle = 200; // a longer title is cut and ends with "…"
inline constexpr int kDeepestLevel = 32;             // deeper sections are listed at this level
inline constexpr int kMostEntries = 20000;
inline constexpr qsizetype kLongestNote = 8000;      // a longer note is cut and ends with "…"
inline constexpr qsizetype kAllNotes = 4'000'000;    // characters of all notes together

struct OutlineEntry {
    QString title;       // one line, at most kLongestEntryTitle characters
    int level = 0;       // 0 for a section at the top
    qint64 position = 0; // where the section's title begins in the shown text
};

class BookOutline {
public:
    void clear();

    bool hasEntries() const { return !entries_.empty(); }
    const std::vector<OutlineEntry>& entries() const { return entries_; }
    // Adds a section in reading order: its title flattened and cut, its level kept within
    // [0, kDeepestLevel]. Nothing is added past kMostEntries or for an empty title.
    void addEntry(QStringView title, int level, qint64 position);
    // The section the reader is in: the entry with the greatest position at or before
    // `position` (the later one of entries at the same place); -1 before every entry.
    int currentEntry(qint64 position) const;
    // The text shown lost single characters at these positions (ascending) after the entries
    // were recorded: the entries after them move back.
    void dropCharacters(const std::vector<qint64>& removed);

    // The text of a note, cut to kLongestNote; the first text given for a key stays. Notes past
    // kAllNotes characters in all are not kept.
    void addNote(const QString& key, const QString& text);
    bool hasNote(const QString& key) const { return notes_.contains(key); }
    QString note(const QString& key) const { return notes_.value(key); }
    qsizetype noteCount() const { return notes_.size(); }

private:
    std::vector<OutlineEntry> entries_;
    QHash<QString, QString> notes_;
    qsizetype noteCharacters_ = 0;
};

// A title as the contents list shows it: white space (line breaks included) made single
// blanks, trimmed, cut to kLongestEntryTitle characters with "…" at the end.
QString entryTitle(QStringView raw);

// A note reference in a shown document is a link whose target is this; other links are not.
QString noteHref(const QString& key);
// The note key of a link target; empty when the link is not a note reference.
QString noteKeyOfHref(QStringView href);

// Text gathered from markup: runs of white space become one blank, none at the start; lines
// are kept apart by line breaks; what goes past `limit` characters is left out, and the text
// then ends with "…".
class TextGatherer {
public:
    explicit TextGatherer(qsizetype limit) : limit_(limit) {}
    void add(QStringView text);
    void newLine();
    void clear();
    bool isEmpty() const { return text_.isEmpty(); }
    QString text() const;

private:
    QString text_;
    qsizetype limit_;
    bool pendingSpace_ = false;
    bool cut_ = false;
};

} // namespace folianto::outline
