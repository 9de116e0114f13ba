/*
 * Stacks a fast plain-text view and a rich view, shows the open book in one of them, and
 * translates between a view's character indexes and offsets in what was read. For plain text,
 * lines_ holds where each line starts in the source, and each line is one block of the view's
 * document, so a position maps through its block number. For RTF or a filled document, lines_ is
 * empty and positions are the rich view's own indexes. The day palettes, taken at construction and
 * edited by applyLook, are the base that night mode paints over, so switching night mode off
 * brings them back.
 */
#include "reader/ReadingViews.h"

#include "engines/hyphen/Hyphenator.h"
#include "engines/textview/UpdatesSuspended.h"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace folianto::reader {

using textview::UpdatesSuspended;

namespace {

// A view holds the focus when it is the focus widget of its window (also while another
// program's window is active) and is not hidden behind the other view.
bool holdsFocus(const QWidget& view)
{
    if (view.isHidden())
        return false;
    // The window's focus widget also counts, so the caret position is still reported while the
    // window is inactive.
    return view.hasFocus() || view.window()->focusWidget() == &view;
}

// The page and the text of night mode.
const QColor kNightPage(0x1e, 0x1f, 0x22);
const QColor kNightText(0xcf, 0xcb, 0xc2);
const QColor kNightLink(0x8a, 0xb4, 0xf8);

QPalette nightPalette(QPalette p)
{
    // All three colour groups get the night colours, so the page stays dark when the window is
    // inactive or the view is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, kNightPage);
        p.setColor(g, QPalette::Window, kNightPage);
        p.setColor(g, QPalette::Text, kNightText);
        p.setColor(g, QPalette::Link, kNightLink);
    }
    return p;
}

QString lineColumnText(int line, int column)
{
    return QStringLiteral("%1 : %2").arg(line).arg(column);
}

} // namespace

ReadingViews::ReadingViews(QWidget* parent)
    : QStackedWidget(parent), fast_(new textview::FastTextView(this)), rich_(new RichReadingView(this))
{
    fast_->setObjectName(QStringLiteral("ReFast"));
    rich_->setObjectName(QStringLiteral("ReRich"));
    // The rich view is added and made current first, so it is the view in use until a fast text is
    // shown; this matches fastInUse_ starting false.
    addWidget(rich_);
    addWidget(fast_);
    setCurrentWidget(rich_);
    // The rich view gets one hyphenator holding both dictionaries. Hyphenation counts as available
    // only if it has the Russian one.
    rich_->setHyphenator(std::make_shared<hyphen::Hyphenator>(hyphen::defaultRussianDictionary(),
                                                              hyphen::defaultEnglishDictionary()));
    // These palettes are taken before any look or night mode is applied, so they start as the
    // style's own palettes.
    dayFast_ = fast_->palette();
    dayRich_ = rich_->palette();
    connect(fast_, &QPlainTextEdit::cursorPositionChanged, this, &ReadingViews::caretMoved);
    connect(rich_, &QTextEdit::cursorPositionChanged, this, &ReadingViews::caretMoved);
    connect(fast_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingViews::scrolled);
    connect(rich_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingViews::scrolled);
}

QWidget* ReadingViews::viewInUse() const
{
    return fastInUse_ ? static_cast<QWidget*>(fast_) : static_cast<QWidget*>(rich_);
}

void ReadingViews::showFastText(const QString& text)
{
    showFastText(text, LineStarts::ofText(text));
}

void ReadingViews::showFastText(const QString& text, LineStarts lines)
{
    // cutLongLines changes the shown copy and the line map together, keeping them in step; the
    // caller's text stays as it was.
    QString shown = text;
    lines.cutLongLines(shown, kLongestShownLine);
    lines_ = std::move(lines);
    // plainText_ and fastInUse_ switch together with the current widget, so position mapping and
    // the commands follow the book shown.
    plainText_ = true;
    fastInUse_ = true;
    setCurrentWidget(fast_);
    fast_->clearText();
    fast_->loadText(shown);
}

void ReadingViews::showRichText(const QString& text)
{
    showRichText(text, LineStarts::ofText(text));
}

void ReadingViews::showRichText(const QString& text, LineStarts lines)
{
    QString shown = text;
    lines.cutLongLines(shown, kLongestShownLine);
    lines_ = std::move(lines);
    plainText_ = true;
    fastInUse_ = false;
    setCurrentWidget(rich_);
    rich_->loadPlainText(shown);
}

void ReadingViews::showRichRtf(const QByteArray& rtf)
{
    // An RTF text has no line map, so its positions are the rich view's character indexes.
    lines_ = LineStarts();
    plainText_ = false;
    fastInUse_ = false;
    setCurrentWidget(rich_);
    rich_->loadRtf(rtf);
}

void ReadingViews::showRichDocument(const std::function<void(QTextDocument&)>& fill)
{
    lines_ = LineStarts();
    plainText_ = false;
    fastInUse_ = false;
    setCurrentWidget(rich_);
    rich_->loadDocument(fill);
}

void ReadingViews::clearViews()
{
    fast_->clearText();
    rich_->clearText();
    lines_ = LineStarts();
    // cleared lets listeners, such as the read percentage, empty their display.
    Q_EMIT cleared();
}

// Each line of a plain text is one block of the view's document; within a line, one
// character of the shown text stands for one unit of the line map (a byte or a UTF-16 unit).
// `index` is a position in the shown text: the fast view's document index, the rich view's
// text position (its soft hyphens not counted).
qint64 ReadingViews::offsetOfIndex(const QTextDocument& doc, int index) const
{
    // Without a line map, the index is itself the position.
    if (!plainText_)
        return index;
    const bool rich = &doc == rich_->document();
    // The rich view's text positions skip its soft hyphens. They are turned into a document index
    // before the block is looked up, and the block's start is turned back the same way.
    const QTextBlock block = doc.findBlock(rich ? rich_->documentIndexOfPosition(index) : index);
    // An index past the last block maps to the end of the line map.
    if (!block.isValid())
        return lines_.size();
    const int line = block.blockNumber();
    const int lineStart = rich ? rich_->textPositionOfIndex(block.position()) : block.position();
    return lines_.lineStart(line) + std::min<qint64>(index - lineStart, lines_.lineLength(line));
}

int ReadingViews::indexOfOffset(const QTextDocument& doc, qint64 offset) const
{
    const bool rich = &doc == rich_->document();
    // A document counts one character beyond its text, hence the minus one for the fast view's
    // last position.
    const int end = rich ? rich_->textLength() : doc.characterCount() - 1;
    // For RTF or a filled document, the offset is only clamped to the text's range.
    if (!plainText_)
        return int(std::clamp<qint64>(offset, 0, end));
    const int line = lines_.lineAt(offset);
    const QTextBlock block = doc.findBlockByNumber(line);
    // An offset the line map does not hold lands at the end of the text.
    if (line < 0 || !block.isValid())
        return end;
    const int blockEnd = block.position() + block.length() - 1;
    const int lineStart = rich ? rich_->textPositionOfIndex(block.position()) : block.position();
    const int lineLength = (rich ? rich_->textPositionOfIndex(blockEnd) : blockEnd) - lineStart;
    // This reverses offsetOfIndex: offset 130 in a line starting at 120 gives column 10 from the
    // block's start. An offset inside the line break stops at the line's end.
    const qint64 column = std::min<qint64>(offset - lines_.lineStart(line), lineLength);
    return lineStart + int(column);
}

qint64 ReadingViews::topLinePosition() const
{
    if (fastInUse_)
        return offsetOfIndex(*fast_->document(), fast_->document()->findBlockByNumber(fast_->topLine()).position());
    return offsetOfIndex(*rich_->document(), rich_->firstVisibleLinePosition());
}

qint64 ReadingViews::selectionStartPosition() const
{
    if (fastInUse_)
        return offsetOfIndex(*fast_->document(), fast_->textCursor().selectionStart());
    return offsetOfIndex(*rich_->document(), rich_->selectionStart());
}

void ReadingViews::restorePosition(qint64 q)
{
    if (fastInUse_)
        restoreFastPosition(q);
    else
        restoreRichPosition(q);
}

void ReadingViews::restoreFastPosition(qint64 q)
{
    if (fast_->document()->isEmpty())
        return;
    // Updates are suspended, so the caret move and the scroll show as one step.
    UpdatesSuspended suspended(fast_);
    const QTextBlock line = fast_->document()->findBlockByNumber(lines_.lineAt(q));
    if (line.isValid()) { // an offset beyond the text leaves the caret where it is
        QTextCursor c = fast_->textCursor();
        c.setPosition(line.position());
        fast_->setTextCursor(c);
    }
    // The top line follows the caret's line, so an offset beyond the text keeps the caret's
    // current line at the top.
    fast_->setTopLine(fast_->textCursor().blockNumber());
}

void ReadingViews::restoreRichPosition(qint64 q)
{
    if (rich_->document()->isEmpty())
        return;
    UpdatesSuspended suspended(rich_);
    rich_->setCaretPosition(indexOfOffset(*rich_->document(), q));
    rich_->scrollCaretLineToTop();
    if (!rich_->caretAtLineStart())
        rich_->moveCursor(QTextCursor::PreviousCharacter);
}

void ReadingViews::focusViewInUse()
{
    QWidget* view = viewInUse();
    if (view->isEnabled() && view->focusPolicy() != Qt::NoFocus)
        view->setFocus(Qt::OtherFocusReason);
}

void ReadingViews::applyLook(const ReadingLook& look)
{
    fast_->setFont(look.fastFont);
    // The rich view's font is set only when it differs, since that reflows the whole book; its
    // caret index is kept across the change.
    if (rich_->font() != look.richFont) {
        const int caret = rich_->caretPosition();
        UpdatesSuspended suspended(rich_);
        rich_->setFont(look.richFont);
        rich_->setCaretPosition(caret);
    }
    const std::pair<QPalette*, QColor> views[] = {{&dayFast_, look.fastText}, {&dayRich_, look.richText}};
    for (const auto& [palette, text] : views) {
        // An invalid background or text colour leaves that palette colour as it was. The
        // background goes to both views, and each text colour goes to its own view.
        if (look.background.isValid())
            palette->setColor(QPalette::Base, look.background);
        if (text.isValid())
            palette->setColor(QPalette::Text, text);
    }
    applyPalettes();
}

void ReadingViews::applyPalettes()
{
    fast_->setPalette(night_ ? nightPalette(dayFast_) : dayFast_);
    rich_->setPalette(night_ ? nightPalette(dayRich_) : dayRich_);
}

ReadingLook ReadingViews::look() const
{
    // The background is read from the rich palette alone, since applyLook gives both palettes the
    // same background.
    return {fast_->font(), rich_->font(), dayRich_.color(QPalette::Base), dayFast_.color(QPalette::Text),
            dayRich_.color(QPalette::Text)};
}

void ReadingViews::setNightMode(bool on)
{
    night_ = on;
    applyPalettes();
}

void ReadingViews::setHyphenation(bool on)
{
    // An unchanged setting returns at once and avoids a reflow.
    if (on == rich_->hyphenation())
        return;
    // Only the rich view reflows, so the place is kept only when that view is in use and holds
    // text.
    const bool keepPlace = !fastInUse_ && !rich_->document()->isEmpty();
    const qint64 top = keepPlace ? topLinePosition() : 0;
    rich_->setHyphenation(on);
    if (keepPlace)
        restorePosition(top);
}

QString ReadingViews::caretPositionText() const
{
    if (holdsFocus(*fast_)) {
        const textview::LineColumn lc = fast_->caretLineColumn();
        // The views count line and column from zero; they are shown from one.
        return lineColumnText(lc.line + 1, lc.column + 1);
    }
    if (holdsFocus(*rich_)) {
        const ScreenLineColumn lc = rich_->caretLineColumn();
        return lineColumnText(lc.line + 1, lc.column + 1);
    }
    return QString();
}

void ReadingViews::showCaretPosition()
{
    const QString text = caretPositionText();
    // Nothing is emitted when neither view has the focus, so the panel keeps its last text.
    if (!text.isEmpty())
        Q_EMIT caretPositionShown(text);
}

} // namespace folianto::reader
