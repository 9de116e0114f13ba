#pragma once
// The rich reading view `ReRich`: read-only, wrapping, with a vertical scroll bar, showing
// plain text or a document read from RTF. Lines are the lines on screen (a wrapped paragraph
// has several).
//
// The text is set as a page: side margins keep a line readable, and (except for RTF, which
// keeps its own alignment) body paragraphs are justified with a first-line indent. With
// hyphenation on, soft hyphens are put into the document after it is filled; every position
// this class takes or gives (caret, selection, top line, text length) is a character index
// in the shown text WITHOUT them, so that stored positions do not depend on hyphenation.

#include "engines/textview/ReadingMeasure.h"

#include <QTextEdit>
#include <functional>
#include <memory>
#include <vector>

namespace folianto::hyphen {
class Hyphenator;
}

namespace folianto::reader {

struct ScreenLineColumn {
    int line = 0;   // screen line in the whole text, from 0
    int column = 0; // from 0, within that screen line
};

class RichReadingView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichReadingView(QWidget* parent = nullptr);

    ~RichReadingView() override;

    // Both fill the view with its painting and change signals suspended.
    void loadPlainText(const QString& text);
    void loadRtf(const QByteArray& rtf);
    // Lets `fill` build the document (an FB2 book, say), with the same preparation.
    void loadDocument(const std::function<void(QTextDocument&)>& fill);

    // Hyphenation of what is shown and of what is loaded next; without a hyphenator (or with
    // dictionaries missing) words stay whole. Switching it puts the hyphens in or takes them
    // out in place; the caller keeps the reading position (text positions do not change).
    void setHyphenator(std::shared_ptr<hyphen::Hyphenator> hyphenator);
    hyphen::Hyphenator* hyphenator() const { return hyphenator_.get(); }
    void setHyphenation(bool on);
    bool hyphenation() const { return hyphenate_; }

    // Document index -> shown-text position, and back; the identity with no hyphens drawn.
    int textPositionOfIndex(int documentIndex) const;
    int documentIndexOfPosition(int textPosition) const;
    // The shown text (blocks joined by '\n') without the hyphens drawn, and of the selection.
    QString shownText() const;
    QString selectedShownText() const;
    // A copy of the document without the hyphens drawn (to be saved as it was read).
    std::unique_ptr<QTextDocument> shownDocument() const;
    // Selects a range of the shown text and brings it into view.
    void selectShownRange(int from, int to);
    // The width a picture may take without a horizontal scroll.
    int pictureWidth() const;
    void clearText();

    int textLength() const; // character indexes run from 0 to this, inclusive
    int caretPosition() const { return textPositionOfIndex(textCursor().position()); }
    int selectionStart() const { return textPositionOfIndex(textCursor().selectionStart()); }
    int selectionEnd() const { return textPositionOfIndex(textCursor().selectionEnd()); }
    void setCaretPosition(int position); // clamped into the text
    ScreenLineColumn caretLineColumn() const;

    // Scrolls the caret's screen line to the top (as far as the scroll range allows).
    void scrollCaretLineToTop();
    bool caretAtLineStart() const;
    // The index of the first character of the first screen line visible at the top.
    int firstVisibleLinePosition() const;

    // A link inside the shown book ("#anchor", as an EPUB's links are kept): scrolls its
    // target to the top. False for any other link, which is never followed.
    bool followLink(const QString& href);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Copy and drag carry the text without the hyphens drawn.
    QMimeData* createMimeDataFromSelection() const override;

private:
    void load(const std::function<void()>& fill, bool ownAlignment);
    void prepareForLoad();
    void finishLoad(bool ownAlignment);
    void setDocumentCaret(int documentIndex);
    bool updateSideMargins(); // true when they changed
    void relayout();

    std::shared_ptr<hyphen::Hyphenator> hyphenator_;
    bool hyphenate_ = false;
    std::vector<int> hyphens_; // document indexes of the soft hyphens put in, ascending
    mutable QString shownText_; // shownText(), made on demand
    mutable bool shownTextValid_ = false;
    textview::LastSideMargins margins_;
};

} // namespace folianto::reader
