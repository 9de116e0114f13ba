/*
 * Builds a table of line starts and ends over raw bytes or UTF-16 text and answers queries on it.
 * One scanner serves both units, so the offsets agree. scanLines fills two vectors of equal
 * length. lineStart, lineLength and lineAt read those vectors. cutLongLines later splits over-long
 * pieces of a display string and keeps the offsets in the original units.
 */
#include "reader/LineStarts.h"

#include <algorithm>

namespace folianto::reader {

namespace {

template <typename Char>
void scanLines(const Char* data, qint64 size, std::vector<qint64>& starts, std::vector<qint64>& ends)
{
    starts.assign(1, 0);
    ends.clear();
    for (qint64 i = 0; i < size; ++i) {
        const auto c = data[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        ends.push_back(i);
        // CR LF counts as one break: "a\r\nb" gives starts {0,3} and ends {1,4}. A text ending in
        // a break gets an empty last line.
        if (c == Char('\r') && i + 1 < size && data[i + 1] == Char('\n'))
            ++i;
        starts.push_back(i + 1);
    }
    ends.push_back(size);
}

} // namespace

LineStarts LineStarts::ofBytes(const QByteArray& bytes)
{
    LineStarts out;
    out.size_ = bytes.size();
    scanLines(bytes.constData(), out.size_, out.starts_, out.ends_);
    return out;
}

LineStarts LineStarts::ofText(const QString& text)
{
    LineStarts out;
    out.size_ = text.size();
    scanLines(text.utf16(), out.size_, out.starts_, out.ends_);
    return out;
}

qint64 LineStarts::lineStart(int line) const
{
    if (line < 0)
        return 0;
    return line < lineCount() ? starts_[size_t(line)] : size_;
}

qint64 LineStarts::lineLength(int line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    return ends_[size_t(line)] - starts_[size_t(line)];
}

int LineStarts::lineAt(qint64 offset) const
{
    if (offset < 0 || offset > size_)
        return -1;
    // This takes the first start past the offset and steps back one. An offset inside a line break
    // maps to the line that break ends, and an offset equal to size_ maps to the last line.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return int(after - starts_.begin()) - 1;
}

void LineStarts::cutLongLines(QString& text, int longest)
{
    bool anyLong = false;
    for (size_t i = 0; i < starts_.size() && !anyLong; ++i)
        anyLong = ends_[i] - starts_[i] > longest;
    // Nothing is done unless some line is too long, and only when `text` has the length this table
    // was built from.
    if (!anyLong || longest < 16 || size_ != text.size())
        return;
    // A line is cut where a run without blanks grows longer than `longest` (text layout slows
    // down with the square of such a run), and at a blank when the line itself grows past
    // 64 times that; an ordinary long paragraph is left whole.
    const qint64 huge = qint64(longest) * 64;
    QString shown;
    shown.reserve(text.size() + text.size() / longest + 1);
    std::vector<qint64> starts, ends;
    qint64 copied = 0;
    for (size_t i = 0; i < starts_.size(); ++i) {
        qint64 from = starts_[i];
        qint64 runStart = from;
        starts.push_back(from);
        for (qint64 k = from; k < ends_[i]; ++k) {
            if (text[k] == u' ') {
                runStart = k + 1;
                continue;
            }
            qint64 cut = -1;
            // With longest 16 and a 20-character run from offset 0, k = 16 gives 17 > 16. A line
            // feed then goes before offset 16, and the next cut would come at 32.
            if (k + 1 - runStart > longest)
                cut = text[k].isLowSurrogate() ? k - 1 : k;
            else if (k + 1 - from > huge && runStart > from)
                cut = runStart;
            // A cut at or before the piece's start would give an empty piece, as when a surrogate
            // pair opens the piece.
            if (cut <= from)
                continue;
            shown += QStringView(text).mid(copied, cut - copied);
            shown += u'\n';
            copied = cut;
            // Offsets stay in the original text's units. Only `shown` gains the line feeds, so
            // size_ is unchanged.
            ends.push_back(cut);
            starts.push_back(cut);
            from = cut;
            runStart = std::max(runStart, cut);
        }
        ends.push_back(ends_[i]);
    }
    shown += QStringView(text).mid(copied);
    text = std::move(shown);
    starts_ = std::move(starts);
    ends_ = std::move(ends);
}

} // namespace folianto::reader
