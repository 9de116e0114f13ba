#pragma once
// The commands used while a book is shown: find, the bookmark, the views' font and
// background, saving the shown text or a selection to a file, copying it, and pasting a
// selection into the book's title, author or comment. Each acts on the view in use (the
// fast view when `FastViewInUse`, else the rich view).

#include "catalogue/Catalogue.h"
#include "reader/FindDialog.h"
#include "reader/LoadBookText.h"
#include "reader/ReaderCommandsHost.h"
#include "reader/ReadingViews.h"

#include <QObject>
#include <QPointer>

namespace folianto::reader {

class ReadingCommands : public QObject {
    Q_OBJECT
public:
    ReadingCommands(catalogue::Catalogue& catalogue, ReadingViews& views, BookTextLoader& loader,
                    ReaderCommandsHost& host);
    ~ReadingCommands() override;

    void mSearchClick();
    void FindDlgFind();
    void mSetbookmarkClick();
    void mGotobookmarkClick();
    void mFontClick();
    void mColorClick();
    void mSaveasClick();
    void ButCopyClipClick();
    // "&Вставить в свойства книги": the selection into the title, the author or the comment.
    void mpCopyToNameClick();
    void mpCopyToAuthorClick();
    void mpCopyToCommentClick();
    // `PmePopup`: "&Вставить в свойства книги" is offered exactly when this holds.
    bool hasSelection() const;

    qint64 bookmarkPos() const { return bookmarkPos_; } // `BookmarkPos`
    FindDialog* findDialog() const { return findDlg_; }  // null until the first search

private:
    QTextCursor cursorInUse() const;
    QString selectedText() const; // as shown, without the hyphens drawn at line ends
    QByteArray shownTextBytes() const;
    // The selection into the record's field `into`; `sizeName` names the field in the question
    // asked when the selection is longer than the field.
    void pasteClick(const QString& into, const char* sizeName);
    void pasteIntoRecord(const QString& into, const char* sizeName);

    catalogue::Catalogue& catalogue_;
    ReadingViews& views_;
    BookTextLoader& loader_;
    ReaderCommandsHost& host_;
    qint64 bookmarkPos_ = 0;
    QPointer<FindDialog> findDlg_;
};

} // namespace folianto::reader
