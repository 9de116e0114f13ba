/*
 * Shows a note in a popup frame around a read-only text browser, sized to the note and placed on
 * screen near its reference. The constructor sets the browser up once. showNote fills it,
 * measures, resizes, positions and shows the frame, and text() reads the note back.
 */
#include "reader/NotePopup.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace folianto::reader {

NotePopup::NotePopup(QWidget* parent) : QFrame(parent, Qt::Popup), memo_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("NotePopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    memo_->setObjectName(QStringLiteral("MemoNote"));
    // Clicking a link does not replace the note's text.
    memo_->setOpenLinks(false);
    memo_->setFrameStyle(QFrame::NoFrame);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(memo_);
    setFocusProxy(memo_);
}

void NotePopup::showNote(const QString& text, const QPoint& below, const QPoint& above)
{
    memo_->setPlainText(text);
    const QScreen* screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the area is just big enough for the largest popup.
    const QRect area = screen ? screen->availableGeometry() : QRect(below, QSize(kWidest, kTallest));

    // As wide as the longest line needs, within kWidest; then as tall as the wrapped text.
    const int frame = 2 * (frameWidth() + 1) + 2 * int(memo_->document()->documentMargin());
    const int scrollBar = memo_->verticalScrollBar()->sizeHint().width();
    const QFontMetrics metrics(memo_->font());
    int natural = 0;
    for (QStringView line : QStringView(text).split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line.toString()) + metrics.averageCharWidth());
    const int widest = std::min(kWidest, std::max(kNarrowest, area.width()));
    const int width = std::clamp(natural + frame + scrollBar, kNarrowest, widest);
    // Measured on a copy: the memo lays its own text out only once it has its new size.
    QTextDocument probe;
    probe.setDefaultFont(memo_->font());
    probe.setDocumentMargin(memo_->document()->documentMargin());
    probe.setPlainText(text);
    probe.setTextWidth(width - frame - scrollBar);
    // The height is capped by kTallest and by the screen area; the browser scrolls whatever does
    // not fit.
    const int height = std::min(int(probe.size().height()) + frame, std::min(kTallest, area.height()));
    resize(width, height);

    QPoint at = below;
    // The popup moves above the reference only when it overflows below and fits above. Otherwise
    // it stays below, even if the screen cuts it.
    if (at.y() + height > area.bottom() && above.y() - height >= area.top())
        at.setY(above.y() - height);
    // This keeps the right edge on screen. A screen narrower than the popup pins it to the left
    // edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width)));
    move(at);
    show();
    // The scroll is reset after show, so a previous note's scroll offset does not carry over.
    memo_->verticalScrollBar()->setValue(0);
    memo_->setFocus(Qt::PopupFocusReason);
}

QString NotePopup::text() const
{
    return memo_->toPlainText();
}

} // namespace folianto::reader
