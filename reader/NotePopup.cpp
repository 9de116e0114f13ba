#include "reader/NotePopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace folianto::reader {

NotePopup::NotePopup(QWidget* parent) : QFrame(parent, Qt::Popup), memo_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("NotePopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    memo_->setObjectName(QStringLiteral("MemoNote"));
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
    const QRect area = screen ? screen->availableGeometry() : QRect(below, QSize(kWidest, kTallest));

    // As wide as the longest line needs, within kWidest; then as tall as the wrapped text.
    const int frame = 2 * (frameWidth() + 1) + 2 * int(memo_->document()->documentMargin());
    memo_->document()->setTextWidth(-1);
    const int natural = int(memo_->document()->idealWidth()) + frame + memo_->verticalScrollBar()->sizeHint().width();
    const int width = std::clamp(natural, 120, std::min(kWidest, std::max(120, area.width())));
    memo_->document()->setTextWidth(width - frame);
    const int height = std::min(int(memo_->document()->size().height()) + frame, std::min(kTallest, area.height()));
    resize(width, height);

    QPoint at = below;
    if (at.y() + height > area.bottom() && above.y() - height >= area.top())
        at.setY(above.y() - height);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width)));
    move(at);
    show();
    memo_->verticalScrollBar()->setValue(0);
    memo_->setFocus(Qt::PopupFocusReason);
}

QString NotePopup::text() const
{
    return memo_->toPlainText();
}

} // namespace folianto::reader
