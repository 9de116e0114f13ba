/*
 * Serves the reader's commands from the book window. sessionSettings gathers what an opening needs
 * from the settings, the fast-read check and the shared BookFileAccess. Status panels 3, 4 and 5
 * take the open book's title, the caret text and the read percentage. Reading-look changes are
 * written back into the settings, and editing the book card goes through a callback set later.
 */
#include "app/hosts/ReaderHostAdapter.h"

#include "app/TFormBook.h"
#include "app/hosts/BookFileAccess.h"

namespace folianto::app {

reader::BookSessionSettings ReaderHostAdapter::sessionSettings() const
{
    const settings::ProgramSettings& s = form_.settings();
    reader::BookSessionSettings out;
    // A long search below the substitution folder keeps the window painted. It repaints
    // rather than run the event loop, so that no command (nor the close) can start meanwhile.
    TFormBook* form = &form_;
    out.location = files_.locationSettings([form] { form->repaint(); });
    out.externalProgram = s.externalProgram;
    out.archivesToExternal = s.arc;
    out.archive = files_.archiveRequest();
    out.partSize = s.partSize;
    // Fast reading follows the live menu check, not the stored setting.
    out.fastRead = form_.checked("mFastRead");
    return out;
}

void ReaderHostAdapter::setBookOpen(bool open) { form_.setBookOpen(open); }
bool ReaderHostAdapter::catalogueShown() const { return form_.catalogueShown(); }
void ReaderHostAdapter::showBookView() { form_.showBookView(); }
void ReaderHostAdapter::showCatalogueView() { form_.showCatalogueView(); }
void ReaderHostAdapter::focusGrid() { form_.focusGrid(); }
void ReaderHostAdapter::setOpenBookTitle(const QString& title) { form_.setStatusPanelText(3, title); }
void ReaderHostAdapter::setCaretText(const QString& text) { form_.setStatusPanelText(4, text); }
void ReaderHostAdapter::setReadPercentText(const QString& text) { form_.setStatusPanelText(5, text); }
bool ReaderHostAdapter::shuttingDown() const { return form_.shuttingDown(); }

void ReaderHostAdapter::editBookCard()
{
    // Until setBookCardEditor is called, this does nothing.
    if (editCard_)
        editCard_();
}

// The fonts and background are only stored in the settings here; nothing in this method applies
// them to the views.
void ReaderHostAdapter::readingLookChanged(const reader::ReadingLook& look)
{
    settings::ProgramSettings& s = form_.settings();
    s.fastFont.takeFont(look.fastFont);
    s.richFont.takeFont(look.richFont);
    s.background = settings::WinColor::fromQColor(look.background, s.background);
}

} // namespace folianto::app
