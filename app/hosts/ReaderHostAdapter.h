#pragma once
// The window's side of the reader's commands (reader::ReaderCommandsHost): the book and
// catalogue panels, the status panels of the open book, the settings an opening reads and the
// look of the reading views kept in them.

#include "app/hosts/CommandHostAdapter.h"
#include "reader/ReaderCommandsHost.h"

#include <functional>

namespace folianto::app {

class BookFileAccess;
class TFormBook;

class ReaderHostAdapter final : public CommandHostAdapter<reader::ReaderCommandsHost> {
public:
    ReaderHostAdapter(util::CommandHost& window, TFormBook& form, const BookFileAccess& files)
        : CommandHostAdapter(window), form_(form), files_(files)
    {
    }

    // The book card belongs to the catalogue commands, made after the reader's host.
    void setBookCardEditor(std::function<void()> edit) { editCard_ = std::move(edit); }

    reader::BookSessionSettings sessionSettings() const override;
    void setBookOpen(bool open) override;
    bool catalogueShown() const override;
    void showBookView() override;
    void showCatalogueView() override;
    void focusGrid() override;
    void setOpenBookTitle(const QString& title) override;
    void setCaretText(const QString& text) override;
    bool shuttingDown() const override;
    void editBookCard() override;
    void readingLookChanged(const reader::ReadingLook& look) override;
    void setReadPercentText(const QString& text) override;

private:
    TFormBook& form_;
    const BookFileAccess& files_;
    std::function<void()> editCard_;
};

} // namespace folianto::app
