/*
 * Keeps the table of contents and the note texts of a formatted book, each under fixed size
 * limits. Entries are appended as the renderers meet sections and may later be shifted back by
 * dropCharacters; notes are stored once per key. TextGatherer collects text with white space
 * collapsed up to a limit, and cutAt is shared by every cut so that no surrogate pair is split.
 */
#include "engines/outline/BookOutline.h"

#include <algorithm>

namespace folianto::outline {

namespace {

constexpr QChar kEllipsis(0x2026);
const QString kNoteScheme = QStringLiteral("note:");

// The first `length` characters, without leaving half of a surrogate pair at the end.
QString cutAt(QStringView text, qsizetype length)
{
    // With length 5 and a high surrogate at index 4, four characters are kept and the pair stays
    // whole.
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    return text.first(std::min(length, text.size())).toString();
}

} // namespace

void BookOutline::clear()
{
    entries_.clear();
    notes_.clear();
    noteCharacters_ = 0;
}

void BookOutline::addEntry(QStringView title, int level, qint64 position)
{
    if (int(entries_.size()) >= kMostEntries)
        return;
    QString shown = entryTitle(title);
    if (shown.isEmpty())
        return;
    entries_.push_back({std::move(shown), std::clamp(level, 0, kDeepestLevel), std::max<qint64>(0, position)});
}

int BookOutline::currentEntry(qint64 position) const
{
    // A linear scan; ">=" prefers the later of entries at the same position, and the entries need
    // not be sorted.
    int current = -1;
    for (int i = 0; i < int(entries_.size()); ++i) {
        const qint64 at = entries_[size_t(i)].position;
        if (at <= position && (current < 0 || at >= entries_[size_t(current)].position))
            current = i;
    }
    return current;
}

void BookOutline::dropCharacters(const std::vector<qint64>& removed)
{
    if (removed.empty())
        return;
    for (OutlineEntry& e : entries_) {
        // Counts the removed positions strictly before the entry: removed {3, 10, 12} moves an
        // entry at 11 back by 2, to 9.
        const auto before = std::lower_bound(removed.begin(), removed.end(), e.position) - removed.begin();
        e.position -= before;
    }
}

void BookOutline::addNote(const QString& key, const QString& text)
{
    if (key.isEmpty() || text.isEmpty() || notes_.contains(key))
        return;
    // A cut note is kLongestNote - 1 characters plus "…"; a note that would pass kAllNotes is
    // dropped whole and its key stays free.
    QString kept = text.size() > kLongestNote ? cutAt(text, kLongestNote - 1) + kEllipsis : text;
    if (noteCharacters_ + kept.size() > kAllNotes)
        return;
    noteCharacters_ += kept.size();
    notes_.insert(key, std::move(kept));
}

QString entryTitle(QStringView raw)
{
    const QString flat = raw.toString().simplified();
    if (flat.size() <= kLongestEntryTitle)
        return flat;
    // 199 characters, trimmed, plus "…" keep the title within kLongestEntryTitle.
    return cutAt(flat, kLongestEntryTitle - 1).trimmed() + kEllipsis;
}

QString noteHref(const QString& key)
{
    return kNoteScheme + key;
}

QString noteKeyOfHref(QStringView href)
{
    return href.startsWith(kNoteScheme) ? href.sliced(kNoteScheme.size()).toString() : QString();
}

void TextGatherer::add(QStringView text)
{
    for (QChar c : text) {
        if (cut_)
            return;
        // A no-break space counts as text, not as white space to collapse.
        if (c.isSpace() && c != QChar(0xA0)) {
            pendingSpace_ = !text_.isEmpty() && !text_.endsWith(u'\n');
            continue;
        }
        // The pending blank is counted too; once over the limit cut_ makes every later add a
        // no-op.
        if (text_.size() + (pendingSpace_ ? 2 : 1) > limit_) {
            cut_ = true;
            return;
        }
        if (pendingSpace_)
            text_ += u' ';
        pendingSpace_ = false;
        text_ += c;
    }
}

void TextGatherer::newLine()
{
    pendingSpace_ = false;
    // A line break is added only after text and only while there is room, so breaks never repeat.
    if (!cut_ && !text_.isEmpty() && !text_.endsWith(u'\n') && text_.size() < limit_)
        text_ += u'\n';
}

void TextGatherer::clear()
{
    text_.clear();
    pendingSpace_ = false;
    cut_ = false;
}

QString TextGatherer::text() const
{
    QString out = text_;
    // Trailing line breaks go first, then a cut text is shortened to limit - 1 characters plus
    // "…".
    while (out.endsWith(u'\n'))
        out.chop(1);
    if (cut_)
        out = cutAt(out, limit_ - 1) + kEllipsis;
    return out;
}

} // namespace folianto::outline
