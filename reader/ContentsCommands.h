#pragma once
// The book's contents and notes while it is read: "&Оглавление книги..." lists the sections of
// the open book and goes to the one chosen; a note reference in the rich view, clicked or with
// the caret on it and Return pressed, shows the note's text in a popup without moving the
// reading place. Both use the outline the loader made of the shown book.

#include "reader/LoadBookText.h"
#include "reader/NotePopup.h"
#include "reader/ReadingViews.h"
#include "util/CommandHost.h"

#include <QObject>
#include <QPointer>

namespace folianto::reader {

class ContentsCommands : public QObject {
    Q_OBJECT
public:
    ContentsCommands(ReadingViews& views, BookTextLoader& loader, util::CommandHost& host);
    ~ContentsCommands() override;

    static QString noContentsMessage() { return QStringLiteral("В книге нет оглавления !"); }

    // "&Оглавление книги...": the contents with the current section selected; the section
    // chosen comes to the top of the view. A book without contents gets noContentsMessage().
    void mContentsClick();
    // True while a book with contents is open: the command is offered.
    bool contentsOffered() const;

    // The note of the reference at this index of the rich view's document, shown at it; false
    // (and nothing shown) when there is no reference there or its note is missing.
    bool showNoteAt(int documentIndex);
    // The same for the reference the caret stands on (at its left or right side).
    bool showNoteAtCaret();
    NotePopup* notePopup() const { return popup_; } // null until a note was shown

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString noteKeyAt(int documentIndex) const;
    void showNote(const QString& key, int documentIndex);

    ReadingViews& views_;
    BookTextLoader& loader_;
    util::CommandHost& host_;
    QPointer<NotePopup> popup_;
};

} // namespace folianto::reader
