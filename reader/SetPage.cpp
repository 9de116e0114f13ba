/*
 * Passes over a filled QTextDocument for reading: one justifies body paragraphs and gives them an
 * indent and a taller line, and another adds soft hyphens at break points or takes them out again.
 * The hyphen passes gather whole-fragment rewrites and apply them from last to first in one edit
 * block, keeping each fragment's character format. The ascending list of hyphen document indexes
 * that insertion returns is the single record that removal and the conversions between document
 * indexes and text positions read, so it must match the hyphens the document holds.
 */
#include "reader/SetPage.h"

#include "engines/hyphen/Hyphenator.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace folianto::reader {

namespace {

// The indent is this many widths of 'M' in the document's default font.
constexpr qreal kFirstLineIndentEm = 1.5;
// Proportional line height, as a percent of the normal line spacing.
constexpr int kLineHeightPercent = 118;

// One run of text to be written over, by document index, with its character format.
struct FragmentEdit {
    int position;
    int length;
    QString text;
    QTextCharFormat format;
};

// Writes the edits (ascending, not overlapping) from the last to the first, so that each
// one's position still holds when it is made.
void applyEdits(QTextDocument& doc, const std::vector<FragmentEdit>& edits)
{
    if (edits.empty())
        return;
    QTextCursor cursor(&doc);
    // All rewrites are grouped in one edit block.
    cursor.beginEditBlock();
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        // Typing over the selected run with the fragment's own format keeps that format on the new
        // text.
        cursor.insertText(it->text, it->format);
    }
    cursor.endEditBlock();
}

bool startsWithSpace(const QTextBlock& block)
{
    const QString text = block.text();
    // A block that already opens with a space gets no first-line indent.
    return !text.isEmpty() && text.front().isSpace();
}

} // namespace

void setPage(QTextDocument& doc)
{
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(Qt::AlignJustify); // blocks without their own alignment
    doc.setDefaultTextOption(option);
    const qreal indent = kFirstLineIndentEm * QFontMetricsF(doc.defaultFont()).horizontalAdvance(u'M');
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat own = block.blockFormat();
        // Blocks with an alignment of their own, and empty blocks (length 1 is only the
        // separator), are left as they are.
        if (own.hasProperty(QTextFormat::BlockAlignment) || block.length() <= 1)
            continue;
        // f holds only properties the block does not set, so mergeBlockFormat never replaces the
        // document's own indent or line height.
        QTextBlockFormat f;
        if (!own.hasProperty(QTextFormat::TextIndent) && !startsWithSpace(block))
            f.setTextIndent(indent);
        if (!own.hasProperty(QTextFormat::LineHeight))
            f.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
        if (f.properties().isEmpty())
            continue;
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(f);
    }
    cursor.endEditBlock();
}

std::vector<int> insertSoftHyphens(QTextDocument& doc, hyphen::Hyphenator& hyphenator)
{
    std::vector<int> breaks; // document indexes before the hyphens go in
    std::vector<FragmentEdit> edits;
    std::vector<QString> texts;
    texts.reserve(size_t(doc.blockCount()));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts.push_back(block.text());
    // Breaks for all blocks are asked for at once and read back in block order, one list per
    // block, as offsets within the block; the walk below needs each list to be ascending.
    const std::vector<QList<int>> breaksByBlock = hyphenator.breaksOfTexts(texts);
    size_t blockNumber = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QList<int>& inBlock = breaksByBlock[blockNumber++];
        if (inBlock.isEmpty())
            continue;
        const int blockStart = block.position();
        auto next = inBlock.cbegin();
        for (auto it = block.begin(); !it.atEnd() && next != inBlock.cend(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position() - blockStart;
            const int end = start + fragment.length();
            // A break belongs to the fragment holding the letter before it.
            if (*next > end)
                continue;
            // A break equal to the fragment's end falls in this fragment and is put at the end of
            // its text, not at the start of the next fragment.
            const QString text = fragment.text();
            QString out;
            int from = 0;
            while (next != inBlock.cend() && *next <= end) {
                const int at = *next - start;
                out += QStringView(text).sliced(from, at - from);
                out += QChar(hyphen::kSoftHyphen);
                // Recorded as an index in the document before any hyphen is added; the offsets are
                // fixed after the edits.
                breaks.push_back(blockStart + *next);
                from = at;
                ++next;
            }
            out += QStringView(text).sliced(from);
            edits.push_back({fragment.position(), fragment.length(), std::move(out), fragment.charFormat()});
        }
    }
    applyEdits(doc, edits);
    // Example: breaks at 3 and 7 before insertion become 3 and 8, since the first hyphen pushes
    // the second on by one.
    for (size_t k = 0; k < breaks.size(); ++k)
        breaks[k] += int(k); // each hyphen moves those after it on by one
    return breaks;
}

void removeSoftHyphens(QTextDocument& doc, const std::vector<int>& at)
{
    std::vector<FragmentEdit> edits;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int blockEnd = block.position() + block.length();
        // Blocks whose range holds no listed index are skipped with a binary search.
        const auto first = std::lower_bound(at.begin(), at.end(), block.position());
        if (first == at.end() || *first >= blockEnd)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position();
            const int end = start + fragment.length();
            const auto from = std::lower_bound(at.begin(), at.end(), start);
            if (from == at.end() || *from >= end)
                continue;
            // withoutInserted is given the fragment's start, so it treats the fragment's
            // characters as document indexes from there.
            edits.push_back({start, fragment.length(), withoutInserted(at, fragment.text(), start), fragment.charFormat()});
        }
    }
    applyEdits(doc, edits);
}

int documentIndexOf(const std::vector<int>& inserted, int textPosition)
{
    // The k-th hyphen stands before the character at text position inserted[k] - k.
    int lo = 0, hi = int(inserted.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // Example: hyphens at 3 and 8 stand before text positions 3 and 7; text position 5 passes
        // only the first (3 ≤ 5) and maps to index 6, while position 3 maps to 4, the letter after
        // the hyphen.
        if (inserted[size_t(mid)] - mid <= textPosition)
            lo = mid + 1;
        else
            hi = mid;
    }
    return textPosition + lo;
}

int textPositionOf(const std::vector<int>& inserted, int documentIndex)
{
    // Only hyphens strictly before the index are counted, so a hyphen's own index maps to the text
    // position of the letter after it.
    const auto before = std::lower_bound(inserted.begin(), inserted.end(), documentIndex) - inserted.begin();
    return documentIndex - int(before);
}

QString withoutInserted(const std::vector<int>& inserted, const QString& text, int from)
{
    auto it = std::lower_bound(inserted.begin(), inserted.end(), from);
    const int end = from + int(text.size());
    if (it == inserted.end() || *it >= end)
        return text;
    QString out;
    out.reserve(text.size());
    int copied = 0; // index into text
    for (; it != inserted.end() && *it < end; ++it) {
        // at is the hyphen's offset in text; copying goes on from one past it, which needs
        // inserted to be ascending.
        const int at = *it - from;
        out += QStringView(text).sliced(copied, at - copied);
        copied = at + 1;
    }
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace folianto::reader
