// "&Оглавление книги..." and notes in place, in the window: the contents of an FB2 of five
// chapters driven from the keyboard (Return goes to the chapter and its place is stored,
// Escape leaves the place), the current chapter selected, the command offered only for a
// book with contents; a note reference clicked or entered shows its note without moving the
// page, a reference to a missing note shows nothing.

#include "OpenBookFixture.h"
#include "fb2/Fb2Fixture.h"
#include "reader/ContentsCommands.h"
#include "support/EpubFixture.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

namespace folianto::test {
namespace {

namespace field = catalogue::field;

// Five chapters of thirty paragraphs each; chapter 2 has a reference to note 1 and one to a
// note that does not exist.
QByteArray fiveChapters()
{
    // Thirty prose paragraphs are shared by every chapter, so the five chapters differ only in
    // their title and in the note paragraph of chapter 2.
    const QStringList prose = proseParagraphs(30);
    QString body;
    for (int i = 1; i <= 5; ++i) {
        // Each chapter opens with the title "Глава N". The tests find chapters by this text, both
        // in the contents tree and in the shown text.
        body += QStringLiteral("<section><title><p>Глава %1</p></title>").arg(i);
        // Only chapter 2 carries references, so "[1]" and "[7]" each occur exactly once in the
        // shown text and textIndexOf finds that one place.
        if (i == 2)
            body += QStringLiteral("<p>Сказано<a l:href=\"#n1\" type=\"note\">[1]</a> и не сказано"
                                   "<a l:href=\"#n7\" type=\"note\">[7]</a>.</p>");
        for (const QString& p : prose)
            body += QStringLiteral("<p>%1</p>").arg(p);
        body += QStringLiteral("</section>");
    }
    // The third argument adds a second body named "notes" that holds only section n1. No n7
    // exists, and the missing-note case depends on that.
    return fb2Xml(body, QStringLiteral("utf-8"),
                  QStringLiteral("<body name=\"notes\"><section id=\"n1\"><title><p>1</p></title>"
                                 "<p>Текст первой сноски.</p></section></body>"))
        .toUtf8();
}

// Adds to the open-book fixture the means to drive the contents dialog, to turn shown-text
// positions into screen points, and to read the note popup.
class ContentsNotes : public OpenBookTest {
protected:
    // The rich view takes the focus so that keys sent later reach the reading view and not the
    // grid.
    void openFiveChapters()
    {
        startWith({{QStringLiteral("Пять глав"), {}, book(QStringLiteral("five.fb2"), fiveChapters())}});
        open(QStringLiteral("Пять глав"));
        ASSERT_TRUE(form->bookOpen());
        rich().setFocus();
    }
    reader::ContentsCommands& contents() { return form->readerCommands().contents(); }
    reader::RichReadingView& rich() { return views().richView(); }
    const outline::BookOutline& outline() { return session().loader().outline(); }
    // The chapter number is 1-based: chapterAt(4) reads outline entry 3. A number outside 1..5
    // throws from at().
    qint64 chapterAt(int n) { return outline().entries().at(size_t(n - 1)).position; }
    // Runs the contents for real; `keys` act on the list that has the focus.
    void runContents(const std::function<void(QTreeWidget&)>& keys)
    {
        // The expectation is registered before the trigger because the dialog is modal. The
        // handler runs inside it, checks that the tree has the focus, and then lets `keys` close
        // it.
        ui.expectModalDialog(QStringLiteral("Оглавление книги"), [&](QDialog& d) {
            auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("TvContents"));
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(QApplication::focusWidget(), tree); // the list owns the keyboard
            keys(*tree);
        });
        trigger("mContents");
        // This fails the test if the dialog never opened or the handler did not run.
        ui.verifyAllConsumed();
    }
    // Positions in the shown text: the hyphens drawn at line ends do not count.
    int textIndexOf(const QString& needle) { return int(rich().shownText().indexOf(needle)); }
    // The caret is placed after the character at `position`, through documentIndexOfPosition so
    // drawn hyphens are skipped. The point is then taken 2 pixels left of that caret, so it lands
    // on the character itself.
    QPoint pointOf(int position)
    {
        QTextCursor at(rich().document());
        at.setPosition(rich().documentIndexOfPosition(position + 1));
        return rich().cursorRect(at).center() - QPoint(2, 0);
    }
    // The popup may not exist before the first note is shown. A null popup counts as not showing,
    // and the text must match exactly.
    bool popupShows(const QString& text)
    {
        reader::NotePopup* popup = contents().notePopup();
        return popup && popup->isVisible() && popup->text() == text;
    }
};

TEST_F(ContentsNotes, ReturnGoesToTheChosenChapterAndItsPlaceIsStored)
{
    openFiveChapters();
    // Only the five sections of the main body become entries; the notes body adds none.
    ASSERT_EQ(outline().entries().size(), 5u);
    EXPECT_TRUE(form->command(QStringLiteral("mContents"))->isEnabled());
    EXPECT_EQ(form->command(QStringLiteral("mContents"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_TRUE(form->command(QStringLiteral("mpContents"))->isEnabled());

    runContents([](QTreeWidget& tree) {
        ASSERT_EQ(tree.topLevelItemCount(), 5);
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Глава 1")); // before any chapter: the first
        // Three Down presses from "Глава 1" land on "Глава 4".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&tree, Qt::Key_Down);
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Глава 4"));
        QTest::keyClick(&tree, Qt::Key_Return);
    });
    EXPECT_EQ(views().topLinePosition(), chapterAt(4));
    // The top position also indexes the shown text, so the text at that index must begin with the
    // chapter title.
    EXPECT_TRUE(rich().shownText().mid(int(views().topLinePosition())).startsWith(QStringLiteral("Глава 4")));

    // This is read before the close, because the outline empties with the book.
    const qint64 fourth = chapterAt(4);
    trigger("mCloseBook");
    EXPECT_EQ(value(QStringLiteral("Пять глав"), field::Pos).toLongLong(), fourth);
    EXPECT_FALSE(outline().hasEntries()); // gone with the book
    const int percent = value(QStringLiteral("Пять глав"), field::Percent).toInt();
    // Chapter 4 begins after three of five similar chapters, roughly 60% into the text, so the
    // stored percent is checked within a band rather than exactly.
    EXPECT_GE(percent, 60);
    EXPECT_LT(percent, 80);
}

TEST_F(ContentsNotes, EscapeLeavesThePlaceAndTheCurrentChapterIsSelected)
{
    openFiveChapters();
    const qint64 third = chapterAt(3);
    // The position is 200 characters past the start of chapter 3. The assert below only proves it
    // lies beyond that start.
    views().restorePosition(third + 200); // somewhere inside chapter 3
    const qint64 top = views().topLinePosition();
    // The scroll bar value is kept as well, so Escape is checked to restore the exact pixel offset
    // and not only the top line.
    const int scrolled = rich().verticalScrollBar()->value();
    ASSERT_GT(top, third);

    runContents([](QTreeWidget& tree) {
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Глава 3"));
        EXPECT_TRUE(tree.currentItem()->isSelected());
        // Down moves the selection to chapter 4, and Escape must discard it.
        QTest::keyClick(&tree, Qt::Key_Down);
        QTest::keyClick(&tree, Qt::Key_Escape);
    });
    EXPECT_EQ(views().topLinePosition(), top);
    EXPECT_EQ(rich().verticalScrollBar()->value(), scrolled);

    // A double click goes as Return does.
    runContents([](QTreeWidget& tree) {
        // Item 4 is "Глава 5". It is scrolled into view first so that its rectangle lies inside
        // the viewport where the clicks are sent.
        QTreeWidgetItem* fifth = tree.topLevelItem(4);
        tree.scrollToItem(fifth);
        const QRect at = tree.visualItemRect(fifth);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at.center());
    });
    EXPECT_EQ(views().topLinePosition(), chapterAt(5));
}

TEST_F(ContentsNotes, ABookWithoutSectionsOffersNoContents)
{
    // Neither book has sections: one is plain text, the other an FB2 with a single paragraph.
    startWith({{QStringLiteral("Текст"), {}, book(QStringLiteral("plain.txt"), bookLines(50, 40))},
               {QStringLiteral("Без глав"), {}, book(QStringLiteral("flat.fb2"),
                                                      fb2Xml(QStringLiteral("<p>Одна строка.</p>")).toUtf8())}});
    for (const QString& title : {QStringLiteral("Текст"), QStringLiteral("Без глав")}) {
        SCOPED_TRACE(title.toStdString());
        open(title);
        ASSERT_TRUE(form->bookOpen());
        EXPECT_FALSE(form->command(QStringLiteral("mContents"))->isEnabled());
        EXPECT_FALSE(form->command(QStringLiteral("mpContents"))->isEnabled());
        // Reached anyway, it says so and moves nothing.
        ui.expectMessage(QStringLiteral("В книге нет оглавления !"));
        // The handler is called directly, since the disabled command cannot be triggered.
        contents().mContentsClick();
        ui.verifyAllConsumed();
        // Each book is closed so the next one in the loop opens from the catalogue.
        trigger("mCloseBook");
    }
    EXPECT_FALSE(form->command(QStringLiteral("mContents"))->isEnabled());
}

TEST_F(ContentsNotes, ANoteShowsInPlaceWhenClickedOrEntered)
{
    openFiveChapters();
    // The index is found before scrolling; shown-text positions do not depend on the scroll.
    const int ref = textIndexOf(QStringLiteral("[1]"));
    ASSERT_GT(ref, 0);
    views().restorePosition(chapterAt(2));
    const int scrolled = rich().verticalScrollBar()->value();
    const qint64 top = views().topLinePosition();

    // Moving the mouse over the reference alone must change the cursor shape.
    QTest::mouseMove(rich().viewport(), pointOf(ref));
    EXPECT_EQ(rich().viewport()->cursor().shape(), Qt::PointingHandCursor) << "a reference looks clickable";
    QTest::mouseClick(rich().viewport(), Qt::LeftButton, {}, pointOf(ref));
    // The popup text is the note's title "1", a newline, then its paragraph.
    ASSERT_TRUE(popupShows(QStringLiteral("1\nТекст первой сноски."))) << "no popup for the clicked reference";
    EXPECT_EQ(rich().verticalScrollBar()->value(), scrolled); // the place does not move
    EXPECT_EQ(views().topLinePosition(), top);
    // Escape sent to the popup's memo hides the popup.
    QTest::keyClick(contents().notePopup()->memo(), Qt::Key_Escape);
    EXPECT_FALSE(contents().notePopup()->isVisible());

    // From the keyboard: Return with the caret on the reference.
    rich().setCaretPosition(ref + 1);
    QTest::keyClick(&rich(), Qt::Key_Return);
    EXPECT_TRUE(popupShows(QStringLiteral("1\nТекст первой сноски.")));
    contents().notePopup()->close();
    EXPECT_EQ(views().topLinePosition(), top);

    // A reference to a missing note: nothing shows, nothing is said.
    const int missing = textIndexOf(QStringLiteral("[7]"));
    QTest::mouseClick(rich().viewport(), Qt::LeftButton, {}, pointOf(missing));
    EXPECT_FALSE(contents().notePopup()->isVisible());
    rich().setCaretPosition(missing + 1);
    QTest::keyClick(&rich(), Qt::Key_Return);
    EXPECT_FALSE(contents().notePopup()->isVisible());
    // The return value is false for a position that is not on a reference.
    EXPECT_FALSE(contents().showNoteAt(textIndexOf(QStringLiteral("Сказано")))); // plain text is no reference
    EXPECT_EQ(views().topLinePosition(), top);
    // No message was expected, so any prompt raised by the missing note fails here.
    ui.verifyAllConsumed();
}

TEST_F(ContentsNotes, AnEpubNoteShowsItsAsideText)
{
    EpubSpec spec = simpleBook(1);
    spec.chapters[0].content = xhtml(QStringLiteral(
        "<h1>Глава</h1><p>Слово<a epub:type=\"noteref\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
        "href=\"#fn1\">*</a> дальше.</p><aside epub:type=\"footnote\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
        "id=\"fn1\"><p>Сноска из EPUB.</p></aside>"));
    const QString path = dir.file(QStringLiteral("notes.epub"));
    ASSERT_TRUE(writeEpub(path, spec));
    startWith({{QStringLiteral("EPUB"), {}, path}});
    open(QStringLiteral("EPUB"));
    ASSERT_TRUE(form->bookOpen());
    // The +5 skips the five letters of "Слово" and lands on the "*" reference.
    const int ref = textIndexOf(QStringLiteral("Слово*")) + 5;
    const qint64 top = views().topLinePosition();
    QTest::mouseClick(rich().viewport(), Qt::LeftButton, {}, pointOf(ref));
    EXPECT_TRUE(popupShows(QStringLiteral("Сноска из EPUB.")));
    EXPECT_EQ(views().topLinePosition(), top); // the link is not followed
}

TEST_F(ContentsNotes, AnEpubListsItsNavigationDocumentAndGoesToTheChosenChapter)
{
    EpubSpec spec = simpleBook(3);
    // The nav chapter lists four entries, and its last one points to c9.xhtml, which the book does
    // not have.
    spec.chapters.append({QStringLiteral("nav"), QStringLiteral("nav.xhtml"),
                          xhtml(QStringLiteral("<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol>"
                                               "<li><a href=\"c1.xhtml\">Первая</a></li><li><a href=\"c2.xhtml\">Вторая</a></li>"
                                               "<li><a href=\"c3.xhtml\">Третья</a></li><li><a href=\"c9.xhtml\">Нет её</a></li>"
                                               "</ol></nav>")),
                          QStringLiteral("application/xhtml+xml"), QStringLiteral("nav")});
    // The spine holds only c1..c3, so nav.xhtml is not read as a chapter.
    spec.spine = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
    const QString path = dir.file(QStringLiteral("contents.epub"));
    ASSERT_TRUE(writeEpub(path, spec));
    startWith({{QStringLiteral("EPUB"), {}, path}});
    open(QStringLiteral("EPUB"));
    ASSERT_TRUE(form->bookOpen());
    EXPECT_TRUE(form->command(QStringLiteral("mContents"))->isEnabled());
    runContents([](QTreeWidget& tree) {
        ASSERT_EQ(tree.topLevelItemCount(), 3); // the entry pointing nowhere is left out
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Первая"));
        QTest::keyClick(&tree, Qt::Key_Down);
        QTest::keyClick(&tree, Qt::Key_Return);
    });
    const QString shown = rich().shownText();
    // Choosing a chapter puts the selection start at that chapter's heading in the shown text.
    EXPECT_EQ(views().selectionStartPosition(), shown.indexOf(QStringLiteral("Глава 2")));
}

} // namespace
} // namespace folianto::test
