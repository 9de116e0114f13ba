// The commands used while a book is shown: find in both views, the bookmark across books,
// saving, and pasting a selection into the book's row.

#include "OpenBookFixture.h"

#include "engines/codepage/CodePages.h"
#include "engines/table/AtomicFile.h"
#include "reader/FindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace folianto::test {
namespace {

namespace field = catalogue::field;

QByteArray windows1251(const QString& text)
{
    return codepage::toCp1251(text);
}

class ReadingCommands : public OpenBookTest {
protected:
    // One book with `text`, opened in the fast view or the rich view.
    void openText(const QString& text, bool fast, const QString& name = QStringLiteral("a.txt"))
    {
        // The view is chosen from mFastRead when the book opens, so the check has to be set before
        // open(); the last assertion confirms which view was actually used.
        startWith({{QStringLiteral("Книга"), {}, book(name, windows1251(text))}});
        setField(QStringLiteral("Книга"), field::Oem, catalogue::oem::Win); // short texts: no detection
        form->command(QStringLiteral("mFastRead"))->setChecked(fast);
        open(QStringLiteral("Книга"));
        ASSERT_TRUE(form->bookOpen());
        ASSERT_EQ(views().fastViewInUse(), fast);
    }
    reader::ReadingCommands& reading() { return form->readerCommands().reading(); }
    QTextCursor cursor()
    {
        // Asks each time which view is in use, so the same helpers work for both the fast and the
        // rich view without knowing which one openText picked.
        return views().fastViewInUse() ? views().fastView().textCursor() : views().richView().textCursor();
    }
    void setCursor(const QTextCursor& c)
    {
        if (views().fastViewInUse())
            views().fastView().setTextCursor(c);
        else
            views().richView().setTextCursor(c);
    }
    // Positions in the shown text: the rich view's hyphens drawn at line ends do not count.
    int documentIndex(int position)
    {
        return views().fastViewInUse() ? position : views().richView().documentIndexOfPosition(position);
    }
    // The inverse of documentIndex: it turns a view cursor position back into an offset in the
    // shown text, so expected offsets can be written against the plain string.
    int shownPosition(int index)
    {
        return views().fastViewInUse() ? index : views().richView().textPositionOfIndex(index);
    }
    void selectRange(int from, int to)
    {
        QTextCursor c = cursor();
        c.setPosition(documentIndex(from));
        c.setPosition(documentIndex(to), QTextCursor::KeepAnchor);
        setCursor(c);
    }
    // An empty selection: only the caret moves, and hasSelection() stays false.
    void placeCaret(int at) { selectRange(at, at); }
    reader::FindDialog& findDialog()
    {
        // Opens the dialog through the mSearch menu command, as a user would, and then takes the
        // dialog instance the reading commands keep.
        trigger("mSearch");
        reader::FindDialog* d = reading().findDialog();
        EXPECT_TRUE(d && d->isVisible());
        return *d;
    }
};

// --- find ------------------------------------------------------------------------------------

struct FindCase {
    const char* name;
    bool fast;
    bool down;
    bool wholeWord;
    bool matchCase;
    // The shown-text offset where the caret sits before the first Find Next.
    int caret;
    std::vector<int> matches; // the starts of the matches found in turn, then "Not found"
};

// Each case opens a fresh book, clicks Find Next once per expected start and checks a 3-character
// selection each time. One more click must report "Not found". In the fast-up case-sensitive case,
// "Кот" at 0 and "КОТ" at 19 are skipped, while "кот" inside "котлета" at 10 counts because whole
// word is off.
TEST_F(ReadingCommands, FindSelectsEachMatchInTurnByTheViewsRules)
{
    // Offsets:    0    5  8    13       22   27
    const QString text = QStringLiteral("Кот и кот котлета; КОТ. кот");
    const FindCase cases[] = {
        {"fast down, any case, part of words", true, true, false, false, 0, {0, 6, 10, 19, 24}},
        {"fast down, whole word, case", true, true, true, true, 0, {6, 24}},
        {"fast up from the end, whole word", true, false, true, false, 27, {24, 19, 6, 0}},
        {"fast up, case", true, false, false, true, 27, {24, 10, 6}},
        {"rich down ignores the caret", false, true, true, false, 20, {0, 6, 19, 24}},
        {"rich up from the caret", false, false, false, false, 12, {6, 0}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        openText(text, c.fast);
        placeCaret(c.caret);
        reader::FindDialog& dlg = findDialog();
        // The direction choice is expected to be visible only while the fast view is in use.
        EXPECT_EQ(dlg.directionShown(), c.fast);
        dlg.findEdit().setText(QStringLiteral("кот"));
        dlg.wholeWordBox().setChecked(c.wholeWord);
        dlg.matchCaseBox().setChecked(c.matchCase);
        (c.down ? dlg.downButton() : dlg.upButton()).setChecked(true);
        for (int start : c.matches) {
            dlg.findNextButton().click();
            EXPECT_EQ(shownPosition(cursor().selectionStart()), start);
            EXPECT_EQ(shownPosition(cursor().selectionEnd()), start + 3);
        }
        // The message is queued before the click that should raise it; verifyAllConsumed then
        // fails if it never came.
        ui.expectMessage(QStringLiteral("Not found"));
        dlg.findNextButton().click();
        ui.verifyAllConsumed();
        dlg.downButton().setChecked(true);
        dlg.hide();
        // The book is closed and the form destroyed, so the next case's openText builds a new
        // catalogue and form from scratch.
        trigger("TlBtClose");
        form.reset();
    }
}

TEST_F(ReadingCommands, TheSelectionBecomesTheFindTextAndTheRichViewStartsAgainAfterAClick)
{
    // Offsets: "один" at 0, 9 and 18.
    openText(QStringLiteral("один два один три один"), false);
    selectRange(9, 13); // "один"
    reader::FindDialog& dlg = findDialog();
    EXPECT_EQ(dlg.findEdit().text(), QStringLiteral("один"));
    // The search continues after the selected word at 9, so the next match is the one at 18, not
    // the one at 0.
    dlg.findNextButton().click();
    EXPECT_EQ(shownPosition(cursor().selectionStart()), 18);
    placeCaret(20); // a click: no selection
    dlg.findNextButton().click();
    // With no selection the rich view starts again at the top of the text, ignoring the caret at
    // 20.
    EXPECT_EQ(shownPosition(cursor().selectionStart()), 0);
}

// --- the bookmark ----------------------------------------------------------------------------

TEST_F(ReadingCommands, TheBookmarkPointsToTheSameOffsetInTheNextBook)
{
    // Each pass rebuilds the catalogue with startWith, so the bookmark must come from the pass's
    // own first book.
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast view" : "rich view");
        startWith({{QStringLiteral("Первая"), {}, book(QStringLiteral("one.txt"), bookLines(50, 40))},
                   {QStringLiteral("Вторая"), {}, book(QStringLiteral("two.txt"), bookLines(50, 30, 100))}});
        form->command(QStringLiteral("mFastRead"))->setChecked(fast);
        open(QStringLiteral("Первая"));
        if (fast)
            views().fastView().setCaretOffset(400); // line 10 of 40-byte lines
        else
            views().richView().setCaretPosition(390);
        trigger("pmSetMark");
        // The fast view records the byte offset it was given, the rich view its caret position, so
        // the two passes expect different numbers.
        const qint64 mark = reading().bookmarkPos();
        EXPECT_EQ(mark, fast ? 400 : 390);
        trigger("TlBtClose");
        // The bookmark outlives closing the first book. Going to it in the second book reuses the
        // same number, even though its lines have a different length.
        open(QStringLiteral("Вторая"));
        trigger("mpGoToMark");
        if (fast)
            EXPECT_EQ(views().fastView().selectionStartOffset(), 400); // line 13, column 10
        else
            EXPECT_EQ(views().richView().caretPosition(), 390);
        // Going to the mark places a bare caret; nothing is left selected.
        EXPECT_FALSE(cursor().hasSelection());
        trigger("TlBtClose");
        form.reset();
    }
}

// --- paste into the record -------------------------------------------------------------------

TEST_F(ReadingCommands, APastedSelectionIsOneLineOfWords)
{
    // The selection starts in the blanks after "x" and holds tabs, CR LF pairs and runs of spaces.
    // The expected field shows each run collapsed to one space and the ends trimmed.
    openText(QStringLiteral("x \t Война\r\n\r\n  и\t\tмир  \r\ny"), false);
    selectRange(1, 22);
    form->readingPopup()->popup(QPoint(0, 0));
    // With a selection, the popup's paste item is enabled; the later test checks the opposite with
    // only a caret.
    EXPECT_TRUE(form->command(QStringLiteral("mpCopyToBook"))->isEnabled());
    form->readingPopup()->hide();
    trigger("mpCopyToComment");
    EXPECT_EQ(value(QStringLiteral("Книга"), field::Comment), QStringLiteral("Война и мир"));
    // Both the row as seen and the stored value are checked, so the paste must reach storage as
    // well as the view.
    EXPECT_EQ(stored(QStringLiteral("Книга"), field::Comment), QStringLiteral("Война и мир"));
}

TEST_F(ReadingCommands, AnAuthorLongerThanItsFieldIsAskedForAndCut)
{
    struct Case {
        int length;
        std::optional<Answer> answer; // nothing asked when empty
        bool stored;
    };
    // 70 characters fit without a question. 71 asks: Yes stores the first 70, No stores nothing.
    for (const Case c : {Case{70, std::nullopt, true}, Case{71, Answer::Yes, true}, Case{71, Answer::No, false}}) {
        SCOPED_TRACE(c.length);
        const QString author = QString(c.length, u'Ж');
        openText(QStringLiteral("[") + author + QStringLiteral("]"), true);
        // Selects the author between the brackets, so the selection is exactly c.length
        // characters.
        selectRange(1, 1 + c.length);
        if (c.answer)
            ui.expectQuestion(QStringLiteral("Размер выбранного = 71 Размер автора = 70 Продолжить?"), *c.answer,
                              Question::YesNo);
        trigger("mpCopyToAuthor");
        ui.verifyAllConsumed();
        EXPECT_EQ(value(QStringLiteral("Книга"), field::Author), c.stored ? author.left(70) : QString());
        // Whether the value was stored or refused, the dataset must be back in Browse, with no
        // edit left open.
        EXPECT_EQ(ds().state(), table::DatasetState::Browse);
        trigger("TlBtClose");
        form.reset();
    }
}

TEST_F(ReadingCommands, ASelectionOfBlanksIsRefusedAndNoSelectionOffersNoPaste)
{
    openText(QStringLiteral("a \t \r\n  b"), true);
    placeCaret(0);
    form->readingPopup()->popup(QPoint(0, 0));
    // With only a caret, the paste item is disabled in the popup.
    EXPECT_FALSE(form->command(QStringLiteral("mpCopyToBook"))->isEnabled());
    form->readingPopup()->hide();
    // Offsets 1 to 7 hold only spaces, a tab and a line break, so there is nothing to paste once
    // blanks are dropped.
    selectRange(1, 7);
    ui.expectMessage(QStringLiteral("Надо что-то выделить!"));
    // Calls the handler directly, bypassing the menu, to show that it refuses on its own and
    // leaves the book name unchanged.
    reading().mpCopyToNameClick();
    EXPECT_EQ(value(QStringLiteral("Книга"), field::BookName), QStringLiteral("Книга"));
}

// --- save ------------------------------------------------------------------------------------

TEST_F(ReadingCommands, SavingWritesTheSelectionOrTheShownTextInWindows1251WithCrLf)
{
    const QString text = QStringLiteral("Первая строка\nвторая строка\nтретья");
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast view" : "rich view");
        openText(text, fast);
        const QString whole = dir.file(QStringLiteral("whole.txt"));
        ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), whole);
        trigger("mSaveas");
        // The view's LF line ends come out as CR LF, and the text is written as Windows-1251
        // bytes.
        EXPECT_EQ(table::readWholeFile(whole),
                  windows1251(QStringLiteral("Первая строка\r\nвторая строка\r\nтретья")));

        // Offsets 7 to 20 of "Первая строка\nвторая" are "строка", the line break at 13 and
        // "вторая" (14 to 19); the saved part gets CR LF in place of the break.
        selectRange(7, 20);
        const QString part = dir.file(QStringLiteral("part.txt"));
        ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), part);
        trigger("mpSaveAs");
        EXPECT_EQ(table::readWholeFile(part), windows1251(QStringLiteral("строка\r\nвторая")));
        trigger("TlBtClose");
        form.reset();
    }
}

TEST_F(ReadingCommands, AShownRtfBookIsSavedAsRtfAndAUnicodeBookInUtf8)
{
    startWith({{QStringLiteral("RTF"), {}, book(QStringLiteral("b.rtf"), "{\\rtf1\\ansi{\\b Bold} words\\par}")},
               {QStringLiteral("UTF"), {}, book(QStringLiteral("u.txt"), QStringLiteral("Привет ≠ мир").toUtf8())}});
    open(QStringLiteral("RTF"));
    const QString rtf = dir.file(QStringLiteral("out.rtf"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), rtf);
    trigger("mSaveas");
    const QByteArray written = table::readWholeFile(rtf);
    // The bold group must survive, so an RTF book is written back as RTF rather than as plain
    // text.
    EXPECT_TRUE(written.startsWith("{\\rtf1")) << written.constData();
    EXPECT_TRUE(written.contains("\\b")) << written.constData();
    trigger("TlBtClose");

    open(QStringLiteral("UTF"));
    const QString utf = dir.file(QStringLiteral("out.txt"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), utf);
    trigger("mSaveas");
    // Read back as UTF-8, the text must round-trip unchanged.
    EXPECT_EQ(QString::fromUtf8(table::readWholeFile(utf)), QStringLiteral("Привет ≠ мир"));
}

TEST_F(ReadingCommands, AFailedSaveReachesTheUserAndChangesNothing)
{
    openText(QStringLiteral("текст"), true);
    // A plain file is used as if it were a directory, so creating the target under it fails.
    const QString blocker = dir.write(QStringLiteral("plain-file"), "x");
    const QString target = blocker + QStringLiteral("/saved.txt");
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), target);
    ui.expectMessage(QStringLiteral("Не удалось записать файл ") + target + QStringLiteral(": Not a directory"),
                     MessageKind::Error);
    trigger("mSaveas");
    ui.verifyAllConsumed();
    // The failed write must leave the existing file untouched and the book open.
    EXPECT_EQ(table::readWholeFile(blocker), QByteArray("x"));
    EXPECT_TRUE(form->bookOpen());
}

} // namespace
} // namespace folianto::test
