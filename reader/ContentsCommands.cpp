/*
 * Runs the contents dialog and shows notes from the rich view. It filters the view's key presses
 * and the viewport's mouse releases. A note is found through the anchor href under the mouse or at
 * a document index, which outline::noteKeyOfHref turns into a key that must exist in the loader's
 * outline. All notes are shown in one NotePopup, created on first use as a child of the rich view.
 */
#include "reader/ContentsCommands.h"

#include "reader/ContentsPage.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace folianto::reader {

ContentsCommands::ContentsCommands(ReadingViews& views, BookTextLoader& loader, util::CommandHost& host)
    : views_(views), loader_(loader), host_(host)
{
    // Key presses go to the view itself, mouse releases to its viewport, so both need the filter.
    views_.richView().installEventFilter(this);
    views_.richView().viewport()->installEventFilter(this);
}

ContentsCommands::~ContentsCommands()
{
    // popup_ is a QPointer, so a popup already destroyed along with the view leaves null here.
    delete popup_.data();
}

bool ContentsCommands::contentsOffered() const
{
    return host_.bookOpen() && loader_.outline().hasEntries();
}

void ContentsCommands::mContentsClick()
{
    if (!host_.bookOpen())
        return;
    const outline::BookOutline& outline = loader_.outline();
    if (!outline.hasEntries()) {
        util::interaction().message(noContentsMessage());
        return;
    }
    // The section selected is the one holding the view's top line.
    ContentsPage::Input in{outline.entries(), outline.currentEntry(views_.topLinePosition())};
    const std::optional<ContentsPage::Values> chosen = util::runPageDialog<ContentsPage>(host_.dialogParent(), in);
    // No selection (-1), Escape or an index outside the entries leaves the reading place
    // unchanged.
    if (chosen && chosen->entry >= 0 && chosen->entry < int(outline.entries().size()))
        views_.restorePosition(outline.entries()[size_t(chosen->entry)].position);
    views_.focusViewInUse();
    host_.UpdateViewState();
}

QString ContentsCommands::noteKeyAt(int documentIndex) const
{
    const QTextDocument& doc = *views_.richView().document();
    const QTextBlock block = doc.findBlock(documentIndex);
    // Finds the fragment that covers the index: index 57 falls in a fragment at 50 with length 10.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (documentIndex >= fragment.position() && documentIndex < fragment.position() + fragment.length())
            return outline::noteKeyOfHref(fragment.charFormat().anchorHref());
    }
    return {};
}

bool ContentsCommands::showNoteAt(int documentIndex)
{
    // Nothing is shown while the fast view is in use or for a negative index.
    if (views_.fastViewInUse() || documentIndex < 0)
        return false;
    const QString key = noteKeyAt(documentIndex);
    if (key.isEmpty() || !loader_.outline().hasNote(key))
        return false; // a reference to a missing note shows nothing
    showNote(key, documentIndex);
    return true;
}

bool ContentsCommands::showNoteAtCaret()
{
    const int caret = views_.richView().caretPosition();
    // The character before the caret is tried too, so a caret just after a reference still finds
    // it; at index 0 only one try is made.
    return showNoteAt(caret) || (caret > 0 && showNoteAt(caret - 1));
}

void ContentsCommands::showNote(const QString& key, int documentIndex)
{
    RichReadingView& view = views_.richView();
    QTextCursor at(view.document());
    at.setPosition(documentIndex);
    const QRect line = view.cursorRect(at);
    if (!popup_)
        popup_ = new NotePopup(&view);
    // The popup goes 2 pixels below the line's bottom-left, with the line's top-left also passed
    // on.
    popup_->showNote(loader_.outline().note(key), view.viewport()->mapToGlobal(line.bottomLeft() + QPoint(0, 2)),
                     view.viewport()->mapToGlobal(line.topLeft()));
}

bool ContentsCommands::eventFilter(QObject* watched, QEvent* event)
{
    RichReadingView& view = views_.richView();
    if (watched == view.viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release that ends a text selection shows no note.
        if (mouse->button() == Qt::LeftButton && !view.textCursor().hasSelection()) {
            const QPoint at = mouse->position().toPoint();
            const QString key = outline::noteKeyOfHref(view.anchorAt(at));
            if (!key.isEmpty() && loader_.outline().hasNote(key))
                showNote(key, view.cursorForPosition(at).position());
        }
    } else if (watched == &view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return is consumed only without modifiers and only when a note was shown; otherwise the
        // view gets the key.
        if (enter && key->modifiers() == Qt::NoModifier && showNoteAtCaret())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace folianto::reader
