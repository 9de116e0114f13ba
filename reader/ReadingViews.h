#pragma once
// The two reading views of the book panel, one above the other: the fast view `ReFast` for
// plain text and the rich view `ReRich` for plain text or RTF. One of them shows the open
// book; the window only places this widget, gives both views their pop-up menu and
// connects caretMoved / caretPositionShown to the status bar.

#include "engines/textview/FastTextView.h"
#include "reader/LineStarts.h"
#include "reader/ReadingLook.h"
#include "reader/RichReadingView.h"

#include <QPalette>
#include <QStackedWidget>

namespace folianto::reader {

class ReadingViews : public QStackedWidget {
    Q_OBJECT
public:
    // A plain text's lines longer than this are shown cut into pieces (LineStarts::cutLongLines).
    static constexpr int kLongestShownLine = 1024;

    explicit ReadingViews(QWidget* parent = nullptr);

    textview::FastTextView& fastView() { return *fast_; }
    RichReadingView& richView() { return *rich_; }
    const textview::FastTextView& fastView() const { return *fast_; }
    const RichReadingView& richView() const { return *rich_; }

    // `FastViewInUse`: which view holds the book, fixed by the last show* call.
    bool fastViewInUse() const { return fastInUse_; }
    QWidget* viewInUse() const;

    // Bring a view to the front and fill it. A plain text comes with where its lines begin
    // in the bytes it was read from; without them, offsets count the characters of the text
    // as decoded (line breaks included), which the loader maps to the file's bytes.
    void showFastText(const QString& text);
    void showFastText(const QString& text, LineStarts lines);
    void showRichText(const QString& text);
    void showRichText(const QString& text, LineStarts lines);
    void showRichRtf(const QByteArray& rtf);
    void showRichDocument(const std::function<void(QTextDocument&)>& fill);
    void clearViews();

    // Positions in the text of the view in use: for a plain text the offset in what was read
    // (its bytes, or its decoded characters), the same in both views and whatever the line
    // ends; for RTF and FictionBook the rich view's own character index.
    // Puts the view at position q and scrolls its line to the top.
    void restorePosition(qint64 q);
    // The position of the first line on screen, and of the selection's start.
    qint64 topLinePosition() const;
    qint64 selectionStartPosition() const;
    void focusViewInUse();

    // The fonts and the shared background: the saved look at start-up, and the font and
    // colour commands. The rich view keeps its caret through a change of font. look() is the
    // look as applied, whatever night mode shows instead.
    void applyLook(const ReadingLook& look);
    ReadingLook look() const;

    // Night mode: light text on a dark page in both views, over the look applied; switched
    // off, the look comes back as it was.
    void setNightMode(bool on);
    bool nightMode() const { return night_; }

    // Hyphens at line ends in the rich view; the book shown keeps its place on screen.
    void setHyphenation(bool on);
    bool hyphenation() const { return rich_->hyphenation(); }

    // "line : column" of the caret in the view that has the focus; empty when neither has.
    QString caretPositionText() const;

public Q_SLOTS:
    // `ShowCaretPosition`: emits caretPositionShown when one of the views has the focus.
    void showCaretPosition();

Q_SIGNALS:
    void caretMoved();                             // in either view
    void caretPositionShown(const QString& text);  // for the fifth status-bar panel
    void scrolled();                               // either view's text moved up or down
    void cleared();                                // both views emptied

private:
    void restoreFastPosition(qint64 q);
    void restoreRichPosition(qint64 q);
    // A plain text's byte offset at a character index of the view in use, and back.
    qint64 offsetOfIndex(const QTextDocument& doc, int index) const;
    int indexOfOffset(const QTextDocument& doc, qint64 offset) const;

    void applyPalettes();

    LineStarts lines_;
    bool plainText_ = true;
    bool night_ = false;
    QPalette dayFast_; // the views' palettes as the look gives them
    QPalette dayRich_;

    textview::FastTextView* fast_;
    RichReadingView* rich_;
    bool fastInUse_ = false;
};

} // namespace folianto::reader
