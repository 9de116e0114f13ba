#pragma once
// The small window that shows a note's text at its reference in the rich view: word-wrapped,
// no wider or taller than a note needs (within limits), scrollable when the note is long.
// Escape or a click anywhere else closes it; the reading place stays where it was.

#include <QFrame>

class QTextBrowser;

namespace folianto::reader {

class NotePopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kNarrowest = 160;
    static constexpr int kWidest = 420;
    static constexpr int kTallest = 260;

    explicit NotePopup(QWidget* parent = nullptr);

    // Shows the text with its top left corner at `below` (global), or above `above` (the top of
    // the reference's line) when there is no room below it on the screen.
    void showNote(const QString& text, const QPoint& below, const QPoint& above);
    QString text() const;
    QTextBrowser* memo() const { return memo_; }

private:
    QTextBrowser* memo_;
};

} // namespace folianto::reader
