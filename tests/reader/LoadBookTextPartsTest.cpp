// Books read in parts: the division, the page list, reading one part from the file, the
// page change and the position restore inside a part.
#include "LoadBookTextFixture.h"

#include "reader/BookFileBytes.h"
#include "reader/BookParts.h"

#include <QAction>
#include <QComboBox>

using namespace folianto;
using folianto::test::LoadBookTextTest;
namespace field = catalogue::field;

namespace {

constexpr int kLineBytes = 50; // 48 characters and CR LF

// Windows-1251 text of `lines` lines of exactly kLineBytes bytes each.
QByteArray fixedLines(int lines)
{
    // The prose is used with its line breaks removed. Each line is the index, right-aligned in
    // five places, then a space and 42 prose characters: 48 characters. Encoding turns the line
    // end into CR LF, and each Cyrillic letter is one Windows-1251 byte, which the check below
    // confirms.
    const QString prose = test::russianProse(lines * 48).remove(QLatin1Char('\n'));
    QString text;
    for (int i = 0; i < lines; ++i)
        text += (QStringLiteral("%1 ").arg(i, 5) + prose.mid(i * 42, 42)) + QLatin1Char('\n');
    const QByteArray bytes = test::encoded(text, "windows-1251");
    EXPECT_EQ(bytes.size(), qsizetype(lines) * kLineBytes);
    return bytes;
}

} // namespace

// Parts are the size divided by the part size, rounded up, so 5001 / 1000 gives 6. A file equal to
// the part size, a part size of zero or less, or an RTF suffix means no division. The suffix is
// compared without case, and an empty one still divides.
TEST(BookParts, DivisionNeedsAFileBiggerThanThePartAndNotRtf)
{
    struct Case { qint64 size; int partSize; const char* suffix; bool divided; int parts; };
    const Case cases[] = {
        {1000, 1000, "txt", false, 1}, {1001, 1000, "txt", true, 2}, {999, 1000, "txt", false, 1},
        {5000, 1000, "txt", true, 5},  {5001, 1000, "TXT", true, 6}, {5000, 0, "txt", false, 1},
        {5000, -7, "txt", false, 1},   {5000, 1000, "RTF", false, 1}, {5000, 1000, "", true, 5},
    };
    for (const Case& c : cases) {
        const reader::BookDivision d = reader::divideBook(c.size, c.partSize, QString::fromLatin1(c.suffix));
        EXPECT_EQ(d.divided, c.divided) << c.size << " / " << c.partSize << " " << c.suffix;
        EXPECT_EQ(d.partCount, c.parts) << c.size << " / " << c.partSize << " " << c.suffix;
    }
    // The last part runs from its start only to the end of the file, so part 1 of 1001 bytes is
    // just one byte.
    const reader::ByteRange last = reader::partRange(1, 1000, 1001);
    EXPECT_EQ(last.offset, 1000);
    EXPECT_EQ(last.length, 1);
}

TEST(BookParts, APositionAtOrPastTheEndGivesTheLastPart)
{
    const reader::BookDivision d = reader::divideBook(3000, 1000, QStringLiteral("txt"));
    struct Case { qint64 position; int part; };
    // The part is the position divided by the part size, kept within 0 and the last part: -5 gives
    // 0, and 3000 gives 3, which is lowered to 2.
    for (const Case& c : {Case{0, 0}, Case{-5, 0}, Case{999, 0}, Case{1000, 1}, Case{2999, 2},
                          Case{3000, 2}, Case{1000000, 2}})
        EXPECT_EQ(d.partForPosition(c.position, 1000), c.part) << c.position;
}

TEST(BookFileBytes, ReadsOnlyTheRangeAndReportsUnreadableFiles)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("b.txt"), "0123456789");
    EXPECT_EQ(reader::readBookBytes(path, {3, 4}), QByteArray("3456"));
    // A range past the end returns only the bytes that exist.
    EXPECT_EQ(reader::readBookBytes(path, {8, 4}), QByteArray("89")); // shorter than asked
    EXPECT_EQ(reader::readBookBytes(path, {0, 10}), QByteArray("0123456789"));
    EXPECT_EQ(reader::bookFileSize(path), 10);
    // A folder or an empty path counts as size 0 and raises no error.
    EXPECT_EQ(reader::bookFileSize(dir.path()), 0);
    EXPECT_EQ(reader::bookFileSize(QString()), 0);
    // Only a file that cannot be opened raises BookReadError.
    EXPECT_THROW(reader::readBookBytes(dir.file(QStringLiteral("none")), {0, 1}), reader::BookReadError);
}

TEST_F(LoadBookTextTest, ABookOfExactlyOnePartIsReadWholeOneByteMoreGivesTwoParts)
{
    const QByteArray bytes = fixedLines(20); // 1000 bytes
    const QString whole = dir.write(QStringLiteral("whole.txt"), bytes);
    const QString two = dir.write(QStringLiteral("two.txt"), bytes + "!");
    loader.setPartSize(1000);
    loader.setFastRead(true);

    addBookRow(whole);
    ASSERT_TRUE(load(whole));
    // A book of exactly one part gets no page list at all.
    EXPECT_FALSE(pages.isShown());
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(views.fastView().toPlainText(), test::shownText(bytes));

    ASSERT_TRUE(load(two));
    // The one extra byte gives two pages. The first is selected and shows the same 1000 bytes as
    // the whole book did.
    EXPECT_TRUE(pages.isShown());
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.selected(), 0);
    EXPECT_EQ(views.fastView().toPlainText(), test::shownText(bytes));

    pages.pick(1);
    // Picking a page stores that part's start as the position and shows only its bytes.
    EXPECT_EQ(catalogue.asInt(field::Pos), 1000);
    EXPECT_EQ(views.fastView().toPlainText(), QStringLiteral("!"));
}

TEST_F(LoadBookTextTest, PageChangesStoreThePartStartAndShowThatPart)
{
    const QByteArray bytes = fixedLines(90); // 4500 bytes: five parts, the last one 500 bytes
    const QString path = dir.write(QStringLiteral("long.txt"), bytes);
    addBookRow(path);
    loader.setPartSize(1000);
    ASSERT_TRUE(load(path));
    ASSERT_EQ(pages.count(), 5);

    pages.pick(2); // part 3 of 5
    EXPECT_EQ(catalogue.asInt(field::Pos), 2000);
    EXPECT_EQ(pages.selected(), 2);
    EXPECT_EQ(views.richView().shownText(), test::shownText(bytes.mid(2000, 1000)));

    // Each page click moves to the next part and wraps after the last, so from part 2 it goes 3,
    // 4, 0, 1.
    const int expectedParts[] = {3, 4, 0, 1};
    for (int expected : expectedParts) {
        loader.mPageClick();
        EXPECT_EQ(pages.selected(), expected);
        EXPECT_EQ(catalogue.asInt(field::Pos), expected * 1000);
        EXPECT_EQ(views.richView().shownText(), test::shownText(bytes.mid(expected * 1000, 1000)));
    }

    // Closed book: the page change does nothing.
    state.bookOpen = false;
    pages.pick(3);
    // The position is still 1000 from the last page change, so a pick on a closed book changes
    // nothing.
    EXPECT_EQ(catalogue.asInt(field::Pos), 1000);
}

TEST_F(LoadBookTextTest, ThePositionIsRestoredInsideItsPartWithItsLineOnTop)
{
    // 700 lines of 50 bytes are 35000 bytes, which with parts of 10000 bytes (200 lines each)
    // gives four parts.
    const QByteArray bytes = fixedLines(700); // parts of 200 lines
    const QString path = dir.write(QStringLiteral("book.txt"), bytes);
    addBookRow(path, {}, 2 * 10000 + 120 * kLineBytes + 7);
    loader.setPartSize(10000);
    loader.setFastRead(true);
    ASSERT_TRUE(load(path));

    EXPECT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.selected(), 2);
    EXPECT_EQ(views.fastView().caretOffset(), 120 * kLineBytes);
    EXPECT_EQ(views.fastView().caretLineColumn(), (textview::LineColumn{120, 0}));
    EXPECT_EQ(views.fastView().topLine(), 120);
    // Restoring the position places the caret without selecting anything.
    EXPECT_EQ(views.fastView().textCursor().selectionStart(), views.fastView().textCursor().selectionEnd());

    // The position is a byte offset in the rich view too, whose own index counts a CR LF once.
    loader.setFastRead(false);
    catalogue.edit();
    catalogue.setValue(field::Pos, 1 * 10000 + 150 * kLineBytes);
    catalogue.post();
    ASSERT_TRUE(load(path));
    EXPECT_EQ(pages.selected(), 1);
    // The rich view counts CR LF as one character, so 150 lines of 49 give 7350.
    EXPECT_EQ(views.richView().caretPosition(), 150 * (kLineBytes - 1));
    EXPECT_EQ(views.richView().firstVisibleLinePosition(), 150 * (kLineBytes - 1));
}

TEST_F(LoadBookTextTest, APositionAtOrPastTheEndShowsTheLastPart)
{
    const QByteArray bytes = fixedLines(60); // three parts of exactly 1000 bytes
    const QString path = dir.write(QStringLiteral("done.txt"), bytes);
    // 3000 is the end of the last part's text; the other lies beyond it.
    struct Case { int pos; qint64 fastCaret; };
    // 3000 is exactly the end of the text, where the fast caret goes to the end of the last part's
    // 1000 bytes. 1002999 lies beyond the text, and the caret stays at 0.
    for (const auto [pos, fastCaret] : {Case{3000, 1000}, Case{2999 + 1000000, 0}}) {
        // "N" is stored by hand so the code page is not detected.
        addBookRow(path, QStringLiteral("N"), pos);
        loader.setPartSize(1000);
        loader.setFastRead(true);
        ASSERT_TRUE(load(path));
        EXPECT_EQ(pages.selected(), 2) << pos;
        EXPECT_EQ(views.fastView().toPlainText(), test::shownText(bytes.mid(2000)));
        // Beyond the text the caret stays where the load put it.
        EXPECT_EQ(views.fastView().caretOffset(), fastCaret) << pos;

        loader.setFastRead(false);
        ASSERT_TRUE(load(path));
        EXPECT_EQ(pages.selected(), 2);
        // In the rich view any position at or past the end puts the caret at the end of the text.
        EXPECT_EQ(views.richView().caretPosition(), views.richView().textLength()) << "the rich view goes to the end";
        catalogue.edit();
        catalogue.setNull(field::Cur);
        catalogue.post();
    }
}

TEST(PageList, TheComboBoxAndTheMenuItemsFollowTheList)
{
    reader::PageList pages;
    QComboBox combo;
    QAction mPage(QStringLiteral("Следующая страни&ца"));
    QAction mpPage(QStringLiteral("Следующая страни&ца"));
    reader::bindPageControls(pages, combo, {&mPage, &mpPage});
    // While the list is not shown, both menu items are hidden.
    EXPECT_FALSE(mPage.isVisible());
    EXPECT_FALSE(mpPage.isVisible());

    pages.refill(3);
    pages.setShown(true);
    ASSERT_EQ(combo.count(), 3);
    // Page labels are numbered from one, while indexes start at zero.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("3"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(mPage.isVisible());
    EXPECT_TRUE(mpPage.isVisible());

    pages.select(2);
    EXPECT_EQ(combo.currentIndex(), 2);
    // An index out of range clears the selection, to -1 in both the list and the combo box.
    pages.select(7);
    EXPECT_EQ(pages.selected(), -1);
    EXPECT_EQ(combo.currentIndex(), -1);

    QList<int> picked;
    QObject::connect(&pages, &reader::PageList::picked, [&](int i) { picked << i; });
    combo.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the test
    // emits it by hand.
    Q_EMIT combo.activated(1);
    EXPECT_EQ(picked, QList<int>{1});
    EXPECT_EQ(pages.selected(), 1);

    // Clearing the list empties the combo box and hides the menu items again.
    pages.clear();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(mPage.isVisible());
}
