/*
 * Carries out the reading commands on whichever view the views object reports in use, reading
 * caret and selection through the fast view's cursor or the rich view's own accessors. The find
 * dialog is made on the first search and then reused, and the bookmark is a single offset kept
 * between the set and go commands. The font and colour commands edit a copy of the current look,
 * apply it to the views and then tell the host, which keeps it in its settings. Saving encodes the
 * selection or the whole shown text. Pasting writes the selection into a field of the catalogue's
 * current row through an edit-and-post cycle.
 */
#include "reader/ReadingCommands.h"

#include "catalogue/CatalogueRecord.h"
#include "util/WaitCursor.h"
#include "engines/rtf/RtfWriter.h"
#include "engines/table/AtomicFile.h"
#include "reader/BookEncoding.h"
#include "reader/SelectionText.h"
#include "reader/TextFind.h"
#include "util/Interaction.h"

#include <QTextCursor>

namespace folianto::reader {

namespace field = catalogue::field;

ReadingCommands::ReadingCommands(catalogue::Catalogue& catalogue, ReadingViews& views, BookTextLoader& loader,
                                 ReaderCommandsHost& host)
    : catalogue_(catalogue), views_(views), loader_(loader), host_(host)
{
}

ReadingCommands::~ReadingCommands()
{
    // The dialog's parent is the host's dialog parent, not this object, so it is deleted here. The
    // QPointer reads null if the dialog is already gone, and deleting null does nothing.
    delete findDlg_.data();
}

QTextCursor ReadingCommands::cursorInUse() const
{
    return views_.fastViewInUse() ? views_.fastView().textCursor() : views_.richView().textCursor();
}

bool ReadingCommands::hasSelection() const
{
    return cursorInUse().hasSelection();
}

QString ReadingCommands::selectedText() const
{
    return views_.fastViewInUse() ? views_.fastView().textCursor().selectedText()
                                  : views_.richView().selectedShownText();
}

// --- find ------------------------------------------------------------------------------------

void ReadingCommands::mSearchClick()
{
    // The dialog is made once and reused. If it has been destroyed, the QPointer reads null and a
    // new dialog is made and connected.
    if (!findDlg_) {
        findDlg_ = new FindDialog(host_.dialogParent());
        connect(findDlg_, &FindDialog::findNext, this, &ReadingCommands::FindDlgFind);
    }
    // The rich view searches downwards unless the direction was set up in the fast view.
    findDlg_->setDirectionShown(views_.fastViewInUse());
    // A selection fills the search field; without one, the previous search text stays.
    if (hasSelection())
        findDlg_->setFindText(selectedText());
    // show, raise and activateWindow together bring a dialog that is already open to the front
    // with the keyboard focus.
    findDlg_->show();
    findDlg_->raise();
    findDlg_->activateWindow();
}

void ReadingCommands::FindDlgFind()
{
    if (!findDlg_)
        return;
    const FindRequest request = findDlg_->request();
    // An empty search text does nothing, not even the "Not found" message.
    if (request.text.isEmpty())
        return;
    const bool found = views_.fastViewInUse() ? findInFastView(views_.fastView(), request)
                                              : findInRichView(views_.richView(), request);
    if (!found)
        util::interaction().message(QStringLiteral("Not found"));
}

// --- the bookmark ----------------------------------------------------------------------------

void ReadingCommands::mSetbookmarkClick()
{
    // The fast view gives its offset and the rich view its own selection start. The stored value
    // is read back in whichever view is in use when the user goes to the bookmark.
    bookmarkPos_ = views_.fastViewInUse() ? views_.fastView().selectionStartOffset()
                                          : views_.richView().selectionStart();
}

void ReadingCommands::mGotobookmarkClick()
{
    if (views_.fastViewInUse()) {
        views_.fastView().setCaretOffset(bookmarkPos_); // beyond the text: the caret stays
        views_.fastView().ensureCursorVisible();
    } else {
        // The rich view's caret is clamped to its text length, so a bookmark past the end of a
        // shorter text lands at its end.
        views_.richView().setCaretPosition(int(std::min<qint64>(bookmarkPos_, views_.richView().textLength())));
        views_.richView().ensureCursorVisible();
    }
    // The focus goes back to the view so the keyboard scrolls on from the bookmark.
    views_.focusViewInUse();
}

// --- font and background ---------------------------------------------------------------------

void ReadingCommands::mFontClick()
{
    const bool fast = views_.fastViewInUse();
    ReadingLook look = views_.look();
    // Only the font of the view in use changes; the other view's font goes back in the copied look
    // unchanged.
    QFont& font = fast ? look.fastFont : look.richFont;
    const std::optional<QFont> chosen = util::interaction().chooseViewFont(font, fast);
    // A cancelled font dialog leaves both the views and the settings untouched.
    if (!chosen)
        return;
    font = *chosen;
    {
        const util::WaitCursor hourglass;
        // Reflowing the whole book in a new font can take a while, so the wait cursor covers just
        // this call.
        views_.applyLook(look);
    }
    host_.readingLookChanged(look);
}

void ReadingCommands::mColorClick()
{
    ReadingLook look = views_.look();
    const std::optional<QColor> chosen = util::interaction().chooseColor(look.background);
    // A cancelled dialog or an invalid colour changes nothing. The chosen background is shared by
    // both views.
    if (!chosen || !chosen->isValid())
        return;
    look.background = *chosen;
    views_.applyLook(look);
    host_.readingLookChanged(look);
}

// --- save and copy ---------------------------------------------------------------------------

QByteArray ReadingCommands::shownTextBytes() const
{
    // The encoding follows how the loader shows the book: Unicode when it shows Unicode, otherwise
    // the Windows code page.
    const QString oem = loader_.unicodeShown() ? catalogue::oem::Unicode : catalogue::oem::Win;
    // The order is: a selection in either view, then the fast view's whole text, then the rich
    // view as RTF when it holds RTF, else its plain text. Line ends go through withCrLf before
    // encoding.
    if (hasSelection())
        return encodeBookText(withCrLf(selectedText()), oem);
    if (views_.fastViewInUse())
        return encodeBookText(withCrLf(views_.fastView().toPlainText()), oem);
    // The rich view's text as read: the hyphens it draws at line ends stay behind.
    if (loader_.rtfShown())
        return rtf::writeRtf(*views_.richView().shownDocument());
    return encodeBookText(withCrLf(views_.richView().shownText()), oem);
}

void ReadingCommands::mSaveasClick()
{
    util::runCommand([this] {
        util::FileDialogRequest request;
        request.caption = QStringLiteral("Сохранение текста из книги");
        request.mustExist = false;
        const QString path = util::interaction().saveFileName(request);
        // An empty path means the save dialog was cancelled.
        if (path.isEmpty())
            return;
        // Written whole beside the target and renamed over it: a failure leaves nothing half-done.
        table::writeFileAtomically(path, shownTextBytes());
    });
}

void ReadingCommands::ButCopyClipClick()
{
    if (views_.fastViewInUse())
        views_.fastView().copy();
    else
        views_.richView().copy();
}

// --- paste into the record -------------------------------------------------------------------

void ReadingCommands::mpCopyToNameClick()
{
    pasteClick(field::BookName, " Размер названия = ");
}

void ReadingCommands::mpCopyToAuthorClick()
{
    pasteClick(field::Author, " Размер автора = ");
}

void ReadingCommands::mpCopyToCommentClick()
{
    pasteClick(field::Comment, " Размер примечания = ");
}

void ReadingCommands::pasteClick(const QString& into, const char* sizeName)
{
    // Errors from pasting are handled inside runCommand; afterwards the host refreshes the view
    // state.
    util::runCommand([&] { pasteIntoRecord(into, sizeName); });
    host_.UpdateViewState();
}

void ReadingCommands::pasteIntoRecord(const QString& into, const char* sizeName)
{
    table::Dataset& ds = catalogue_.Ds();
    // Without an open catalogue or a current row there is no record to write into, and nothing is
    // asked.
    if (!catalogue_.isOpen() || !ds.hasCurrentRow())
        return;
    // selectionForField prepares the selected text for a field. An empty result asks the user to
    // select something first.
    QString text = selectionForField(selectedText());
    if (text.isEmpty()) {
        util::interaction().message(QStringLiteral("Надо что-то выделить!"));
        return;
    }
    // A pending edit is finished before this record's edit starts, so the two do not mix.
    catalogue_.finishPendingEdit();
    const int width = catalogue::catalogueField(into)->def.size;
    ds.edit();
    bool set = true;
    // Example: 300 selected characters for a field of 255 ask a question showing both numbers. The
    // text is cut to 255 whatever the answer, and a refusal cancels the edit.
    if (text.size() > width) {
        set = util::interaction().confirm(QStringLiteral("Размер выбранного = ") + QString::number(text.size())
                                          + QString::fromUtf8(sizeName) + QString::number(width)
                                          + QStringLiteral(" Продолжить?"));
        text.truncate(width);
    }
    if (!set) {
        ds.cancel();
        return;
    }
    // Any exception from setting or posting cancels the edit, so the dataset does not stay in edit
    // mode. The exception is then passed on to the caller.
    try {
        ds.setValue(into, text);
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
}

} // namespace folianto::reader
