/*
 * A read-only QTextEdit that shows a loaded book and keeps two index spaces: document indexes,
 * which count the soft hyphens added by the hyphenation pass, and text positions, which do not.
 * Every load runs through load(): prepareForLoad empties the document and resets its font,
 * alignment and side margins, the caller's fill builds the content, and finishLoad sets the page
 * and adds hyphens, all with painting and signals held back. The ascending hyphens_ list is the
 * state that every conversion between the two spaces reads. shownText_ caches the hyphen-free text
 * and is marked stale whenever hyphens_ or the content change.
 */
#include "reader/RichReadingView.h"

#include "engines/hyphen/Hyphenator.h"
#include "engines/outline/BookOutline.h"
#include "engines/rtf/RtfReader.h"
#include "engines/textview/ReadingMeasure.h"
#include "engines/textview/UpdatesSuspended.h"
#include "reader/SetPage.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace folianto::reader {

using textview::UpdatesSuspended;

namespace {

// updateSideMargins subtracts the document margin from this, so the text starts here whatever that
// margin is.
constexpr int kTextLeftEdge = 10; // pixels from the view's left edge to the text

// The screen line holding a position, with its layout made first.
QTextLine screenLineAt(const QTextDocument& doc, const QTextBlock& block, int positionInBlock)
{
    doc.documentLayout()->blockBoundingRect(block); // lays the text out up to this block
    // The line is invalid when the block has no lines; callers then count from the block's start.
    return block.layout()->lineForTextPosition(positionInBlock);
}

} // namespace

RichReadingView::RichReadingView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Links are not made accessible to the base class, so mouseReleaseEvent follows in-book links
    // itself.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The margins beside the text take the page's colour, not the window's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

RichReadingView::~RichReadingView() = default;

void RichReadingView::prepareForLoad()
{
    // The hyphen list and the cache are reset first, so no conversion maps positions with the old
    // book's indexes.
    hyphens_.clear();
    shownTextValid_ = false;
    document()->clear(); // the book before goes first: nothing of it is laid out again
    // updateSideMargins measures the document's default font, so it is taken from the widget
    // before the margins are computed.
    document()->setDefaultFont(font());
    QTextOption option = document()->defaultTextOption();
    // Left alignment is the start; setPage replaces it with justification unless the document
    // brings its own.
    option.setAlignment(Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    // Setting viewport margins alone does not lay the text out again outside a resize, so relayout
    // is called when they changed.
    if (updateSideMargins())
        relayout();
}

// The passes over the filled document: the set page unless the document brings its own
// alignment (RTF), then the hyphens.
void RichReadingView::finishLoad(bool ownAlignment)
{
    if (!ownAlignment)
        setPage(*document());
    // Without a hyphenator, or with hyphenation off, hyphens_ stays empty from prepareForLoad, and
    // the two index spaces are the same.
    if (hyphenate_ && hyphenator_)
        hyphens_ = insertSoftHyphens(*document(), *hyphenator_);
    shownTextValid_ = false;
    // A fresh cursor puts the caret at the start of the new book.
    setTextCursor(QTextCursor(document()));
}

// Every load: the view still and silent while the document is emptied, filled and set.
void RichReadingView::load(const std::function<void()>& fill, bool ownAlignment)
{
    UpdatesSuspended suspended(this);
    // QSignalBlocker restores the signals when load returns or unwinds.
    const QSignalBlocker blocker(this);
    prepareForLoad();
    fill();
    finishLoad(ownAlignment);
}

void RichReadingView::loadPlainText(const QString& text)
{
    load([&] { setPlainText(text); }, false);
}

void RichReadingView::loadRtf(const QByteArray& rtf)
{
    load([&] { rtf::readRtfInto(rtf, *document()); }, true);
}

void RichReadingView::loadDocument(const std::function<void(QTextDocument&)>& fill)
{
    load([&] { fill(*document()); }, false);
}

void RichReadingView::setHyphenator(std::shared_ptr<hyphen::Hyphenator> hyphenator)
{
    hyphenator_ = std::move(hyphenator);
}

void RichReadingView::setHyphenation(bool on)
{
    // Repeating the current value does nothing, so hyphens are never added twice.
    if (on == hyphenate_)
        return;
    hyphenate_ = on;
    // With an empty document only the flag changes; the next load applies it.
    if (document()->isEmpty())
        return;
    UpdatesSuspended suspended(this);
    const QSignalBlocker blocker(this);
    // The caret is saved as a text position, which hyphenation does not move, and is set back
    // through the new hyphens_ list.
    const int caret = caretPosition();
    if (!on) {
        removeSoftHyphens(*document(), hyphens_);
        hyphens_.clear();
    } else if (hyphenator_) {
        hyphens_ = insertSoftHyphens(*document(), *hyphenator_);
    }
    shownTextValid_ = false;
    setCaretPosition(caret);
}

int RichReadingView::textPositionOfIndex(int documentIndex) const
{
    return textPositionOf(hyphens_, documentIndex);
}

int RichReadingView::documentIndexOfPosition(int textPosition) const
{
    return documentIndexOf(hyphens_, textPosition);
}

QString RichReadingView::shownText() const
{
    // The cache lives in mutable members, so this const method can fill it; it stays valid until a
    // load, clear or hyphenation switch marks it stale.
    if (!shownTextValid_) {
        shownText_ = withoutInserted(hyphens_, document()->toPlainText());
        shownTextValid_ = true;
    }
    return shownText_;
}

QString RichReadingView::selectedShownText() const
{
    const QTextCursor c = textCursor();
    // selectedText() has one character for each document index of the selection.
    return withoutInserted(hyphens_, c.selectedText(), c.selectionStart());
}

std::unique_ptr<QTextDocument> RichReadingView::shownDocument() const
{
    // The clone has the same document indexes as the view, so the view's list removes exactly its
    // hyphens while the view keeps its own.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    removeSoftHyphens(*copy, hyphens_);
    return copy;
}

void RichReadingView::selectShownRange(int from, int to)
{
    QTextCursor c = textCursor();
    // Clamping is done in text positions before mapping; textLength maps to the last cursor
    // position of the document.
    c.setPosition(documentIndexOfPosition(std::clamp(from, 0, textLength())));
    c.setPosition(documentIndexOfPosition(std::clamp(to, 0, textLength())), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData* RichReadingView::createMimeDataFromSelection() const
{
    // As QTextEdit expects, the caller owns the returned object; with no selection it carries no
    // data.
    auto* mime = new QMimeData;
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return mime;
    const QString soft{QChar(hyphen::kSoftHyphen)};
    // Qt's paragraph and line separators become newlines and no-break spaces plain spaces in the
    // plain-text copy.
    mime->setText(selectedShownText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n')
                      .replace(QChar::Nbsp, u' '));
    // The HTML comes from the document fragment, which still holds the hyphens, so both the
    // character and its entity are removed.
    mime->setHtml(QTextDocumentFragment(c).toHtml().remove(soft).remove(QStringLiteral("&shy;")));
    return mime;
}

// The margins first, so that the text is laid out once, to the width left between them.
void RichReadingView::resizeEvent(QResizeEvent* event)
{
    updateSideMargins();
    QTextEdit::resizeEvent(event);
}

void RichReadingView::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // A font change does not resize the view, so the text is laid out again only when the margins
    // moved.
    if (event->type() == QEvent::FontChange && updateSideMargins())
        relayout();
}

// The text laid out again to the viewport's width, as a change of the view's width does.
void RichReadingView::relayout()
{
    // The base class gets a resize event with an invalid old size, and our own resizeEvent is
    // bypassed, so the margins are not computed a second time.
    QResizeEvent widthChanged(size(), QSize(-1, -1));
    QTextEdit::resizeEvent(&widthChanged);
}

bool RichReadingView::updateSideMargins()
{
    const int docMargin = int(document()->documentMargin());
    // Example: a content width of 800, a scroll bar of 17 and a document margin of 4 leave 775 for
    // the text; the left margin passed is 10 − 4 = 6, and 0 when the document margin is 10 or
    // more.
    const int width = contentsRect().width() - verticalScrollBar()->sizeHint().width() - 2 * docMargin;
    const textview::SideMargins m =
        textview::readingSideMargins(document()->defaultFont(), width, std::max(0, kTextLeftEdge - docMargin));
    // Unchanged margins return false and leave the viewport margins as they are.
    if (!margins_.replacedBy(m))
        return false;
    setViewportMargins(m.left, 0, m.right, 0);
    return true;
}

int RichReadingView::pictureWidth() const
{
    constexpr int kNarrowest = 200; // a view not laid out yet
    // The document margins on both sides and the scroll bar's width are taken off the viewport's
    // width; any result below 200 becomes 200.
    const int margins = 2 * int(document()->documentMargin()) + verticalScrollBar()->sizeHint().width();
    return std::max(kNarrowest, viewport()->width() - margins);
}

void RichReadingView::clearText()
{
    UpdatesSuspended suspended(this);
    // The hyphen list and the cache are reset with the text, so positions map one to one until the
    // next load.
    clear();
    hyphens_.clear();
    shownTextValid_ = false;
}

int RichReadingView::textLength() const
{
    // characterCount includes the closing paragraph separator, hence the minus one, and each added
    // hyphen is a document character missing from the shown text. Example: "abc" with one hyphen
    // has 5 characters, giving 5 − 1 − 1 = 3.
    return document()->characterCount() - 1 - int(hyphens_.size());
}

void RichReadingView::setCaretPosition(int position)
{
    setDocumentCaret(documentIndexOfPosition(std::clamp(position, 0, textLength())));
}

void RichReadingView::setDocumentCaret(int documentIndex)
{
    QTextCursor c = textCursor();
    // characterCount − 1 is the last valid cursor position.
    c.setPosition(std::clamp(documentIndex, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

ScreenLineColumn RichReadingView::caretLineColumn() const
{
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    const QTextLine line = screenLineAt(*document(), block, c.positionInBlock());
    int before = 0;
    // screenLineAt has laid out every block before the caret's, so their line counts are real; a
    // block with no lines still counts as one.
    for (QTextBlock b = document()->begin(); b.isValid() && b != block; b = b.next())
        before += std::max(1, b.layout()->lineCount());
    const int caret = textPositionOfIndex(c.position());
    // With no line, the caret is on its block's first screen line, and its column is counted from
    // the block's start.
    if (!line.isValid())
        return ScreenLineColumn{before, caret - textPositionOfIndex(block.position())};
    // The column is measured in text positions from the line's first character, so hyphens earlier
    // on the line are not counted.
    return ScreenLineColumn{before + line.lineNumber(), caret - textPositionOfIndex(block.position() + line.textStart())};
}

bool RichReadingView::caretAtLineStart() const
{
    const QTextCursor c = textCursor();
    const QTextLine line = screenLineAt(*document(), c.block(), c.positionInBlock());
    // A caret in a block with no lines counts as being at a line start.
    return !line.isValid() || c.positionInBlock() == line.textStart();
}

void RichReadingView::scrollCaretLineToTop()
{
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    const QTextLine line = screenLineAt(*document(), block, c.positionInBlock());
    // The first line of the text scrolls to 0 rather than to its own top, so the document margin
    // above it stays in view.
    const bool firstLine = block == document()->begin() && (!line.isValid() || line.lineNumber() == 0);
    if (firstLine) {
        verticalScrollBar()->setValue(0);
        return;
    }
    // The block's top in document coordinates plus the line's offset inside the block; QScrollBar
    // clamps the value to its range.
    const qreal top = document()->documentLayout()->blockBoundingRect(block).top() + (line.isValid() ? line.y() : 0);
    verticalScrollBar()->setValue(int(top));
}

int RichReadingView::firstVisibleLinePosition() const
{
    // One pixel below the scroll offset, so a line that ends exactly at the top edge is not taken.
    const QPointF topLeft(0, verticalScrollBar()->value() + 1);
    // At the very top the text starts there; asking the layout would answer the end of a
    // text not laid out yet.
    if (verticalScrollBar()->value() == 0)
        return 0;
    // A hit test that finds nothing gives −1, which is raised to 0.
    const int position = std::max(0, document()->documentLayout()->hitTest(topLeft, Qt::FuzzyHit));
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return 0;
    const QTextLine line = screenLineAt(*document(), block, position - block.position());
    // The start of the line under the top edge, given as a text position.
    return textPositionOfIndex(block.position() + (line.isValid() ? line.textStart() : 0));
}

bool RichReadingView::followLink(const QString& href)
{
    // Only "#name" with a non-empty name is handled; anything else is refused.
    if (!href.startsWith(u'#') || href.size() < 2)
        return false;
    const QString name = href.mid(1);
    // Every fragment of every block is checked for the name among its anchor names, and the first
    // one found wins.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorNames().contains(name))
                continue;
            // The caret goes to the target first because scrollCaretLineToTop works from the
            // caret.
            setDocumentCaret(fragment.position());
            scrollCaretLineToTop();
            return true;
        }
    }
    return false;
}

void RichReadingView::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // A release that ends a selection drag is not taken as a click; off any link, anchorAt gives
    // an empty string, which followLink refuses.
    if (event->button() == Qt::LeftButton && !textCursor().hasSelection())
        followLink(anchorAt(event->position().toPoint()));
}

void RichReadingView::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    // A link inside the book, or a note reference (its note shows in place).
    const QString href = anchorAt(event->position().toPoint());
    const bool overLink = href.startsWith(u'#') || !outline::noteKeyOfHref(href).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

} // namespace folianto::reader
