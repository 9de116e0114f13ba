#include "reader/ReaderCommands.h"

namespace folianto::reader {

ReaderCommands::ReaderCommands(catalogue::Catalogue& catalogue, ReaderCommandsHost& host)
    : host_(host), views_{new ReadingViews}, session_(catalogue, *views_.view, pages_, host),
      reading_(catalogue, *views_.view, session_.loader(), host),
      contents_(*views_.view, session_.loader(), host)
{
    BookTextLoader& loader = session_.loader();
    connect(&loader, &BookTextLoader::bookPanelRequested, this, [this] { host_.showBookView(); });
    connect(&loader, &BookTextLoader::viewStateChanged, this, [this] { host_.UpdateViewState(); });
    // A part picked in `CbPage` runs as a command, so that a failure to store the position is
    // shown in the error box instead of leaving through the combo box's signal.
    disconnect(&pages_, &PageList::picked, &loader, nullptr);
    connect(&pages_, &PageList::picked, this, [this] { CbPageClick(); });
    // The caret is shown while the book is in front; a failure to show it is of no consequence.
    connect(views_.view, &ReadingViews::caretMoved, this, [this] {
        if (!host_.catalogueShown())
            views_.view->showCaretPosition();
    });
    connect(views_.view, &ReadingViews::caretPositionShown, this,
            [this](const QString& text) { host_.setCaretText(text); });
}

ReaderCommands::Views::~Views()
{
    if (view && !view->parent())
        delete view.data();
}

void ReaderCommands::mOpenbookClick()
{
    session_.mOpenbookClick(false);
}

void ReaderCommands::mpExternalClick()
{
    session_.mOpenbookClick(true);
}

void ReaderCommands::mCloseBookClick()
{
    session_.mCloseBookClick(false);
}

void ReaderCommands::mFinishbookClick()
{
    session_.mCloseBookClick(true);
}

void ReaderCommands::m1ClosebookClick()
{
    util::runCommand([this] { session_.CloseBook(false); });
    host_.UpdateViewState();
}

void ReaderCommands::mpGoToBookClick()
{
    util::runCommand([this] { session_.mpGoToBookClick(); });
    host_.UpdateViewState();
}

void ReaderCommands::mPageClick()
{
    util::runCommand([this] { session_.loader().mPageClick(); });
    host_.UpdateViewState();
}

void ReaderCommands::CbPageClick()
{
    util::runCommand([this] { session_.loader().CbPageClick(); });
    host_.UpdateViewState();
}

} // namespace folianto::reader
