#pragma once
// The commands of the reading page: "Перенос с&лов" (hyphens at line ends in the rich view),
// "&Ночной режим" (light text on a dark page), "Крупнее" and "Мельче" (the reading font of the
// view in use one standard size up or down), and the percentage read shown in the status bar
// while a book is read.
//
// The window hands over the menu items of each check (main menu and reading pop-up) so that
// their check marks, and the hyphenation item's state when no dictionary is found, follow the
// command's own state; the settings give both states at start-up and take them back at exit.

#include "reader/LoadBookText.h"
#include "reader/ReaderCommandsHost.h"
#include "reader/ReadingViews.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace folianto::reader {

struct ReadingPageItems {
    QList<QAction*> hyphenation; // "Перенос с&лов"
    QList<QAction*> night;       // "&Ночной режим"
    QList<QAction*> larger;      // "Крупнее": also Ctrl++ beside the menu's Ctrl+=
};

class ReadingPageCommands : public QObject {
    Q_OBJECT
public:
    ReadingPageCommands(ReadingViews& views, BookTextLoader& loader, ReaderCommandsHost& host);

    void setItems(const ReadingPageItems& items);

    void mHyphenationClick();
    void mNightClick();
    void mLargerClick();
    void mSmallerClick();

    // The states kept in the settings. Hyphenation stays wished for without a dictionary,
    // but nothing is hyphenated and the item says why.
    void setHyphenation(bool on);
    bool hyphenation() const { return hyphenation_; }
    void setNightMode(bool on);
    bool nightMode() const { return views_.nightMode(); }
    bool hyphenationAvailable() const;
    // Why hyphenation is unavailable; empty when it is available.
    QString hyphenationUnavailableReason() const;

    // The standard font sizes the steps go through, and the next one up (+1) or down (-1)
    // from a size; a size at either end stays.
    static const QList<int>& fontSizeSteps();
    static int steppedFontSize(int points, int direction);

    // "37%": the top line's position in the whole book; empty without a book shown.
    QString readPercentText() const;
    void showReadPercent();

private:
    void stepFont(int direction);
    bool bookShown() const; // the view in use holds a text
    void showChecks();

    ReadingViews& views_;
    BookTextLoader& loader_;
    ReaderCommandsHost& host_;
    bool hyphenation_ = false;
    ReadingPageItems items_;
};

} // namespace folianto::reader
