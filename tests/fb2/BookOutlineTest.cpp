// The outline's own rules: titles as the list shows them, the current section, note texts
// kept within bounds, positions after characters were taken out.
#include "engines/outline/BookOutline.h"

#include <gtest/gtest.h>

using namespace folianto;
using outline::BookOutline;

namespace {

TEST(BookOutline, TitlesAreOneTrimmedLineCutWithAnEllipsis)
{
    // White space, including newline and tab, becomes one blank and the ends are trimmed. 200
    // characters pass unchanged. 201 become 199 plus an ellipsis, 200 in all. 198 letters plus two
    // emoji (four UTF-16 units) are cut before the first emoji rather than inside it.
    const struct {
        QString raw;
        QString shown;
    } cases[] = {
        {QStringLiteral("  Глава\n\tпервая  "), QStringLiteral("Глава первая")},
        {QString(200, u'а'), QString(200, u'а')},
        {QString(201, u'а'), QString(199, u'а') + QChar(0x2026)},
        {QString(), QString()},
        // A character outside the basic plane is never cut in half.
        {QString(198, u'а') + QStringLiteral("😀😀"), QString(198, u'а') + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outline::entryTitle(c.raw), c.shown) << c.raw.size();
}

TEST(BookOutline, TheCurrentSectionIsTheLastOneAtOrBeforeThePosition)
{
    BookOutline o;
    o.addEntry(u"Часть 1", 0, 10);
    o.addEntry(u"Глава 1", 1, 10);
    o.addEntry(u"Глава 2", 1, 500);
    o.addEntry(u"Часть 2", 0, 900);
    // Entries 0 and 1 both start at 10, and the later one wins, so position 10 gives 1. Positions
    // before 10 give -1.
    const struct {
        qint64 position;
        int current;
    } cases[] = {{0, -1}, {9, -1}, {10, 1}, {499, 1}, {500, 2}, {899, 2}, {900, 3}, {100000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(o.currentEntry(c.position), c.current) << c.position;
}

TEST(BookOutline, ContentsInAnyOrderStillFindTheNearestSectionBefore)
{
    BookOutline o; // an EPUB's contents need not follow the reading order
    o.addEntry(u"Эпилог", 0, 800);
    o.addEntry(u"Пролог", 0, 0);
    o.addEntry(u"Середина", 0, 400);
    // Entries keep the order they were added in. Position 500 picks the one at 400 (index 2), 900
    // picks the one at 800 (index 0), and 100 picks the one at 0 (index 1).
    EXPECT_EQ(o.currentEntry(500), 2);
    EXPECT_EQ(o.currentEntry(900), 0);
    EXPECT_EQ(o.currentEntry(100), 1);
}

TEST(BookOutline, NotesAreKeptWithinBoundsAndTheFirstTextStays)
{
    BookOutline o;
    // A repeated id keeps its first text. A text that is too long is cut to kLongestNote
    // characters ending in an ellipsis. An empty text is not stored. An unknown id gives an empty
    // string.
    o.addNote(QStringLiteral("n1"), QStringLiteral("Первая."));
    o.addNote(QStringLiteral("n1"), QStringLiteral("Вторая с тем же id."));
    o.addNote(QStringLiteral("n2"), QString(outline::kLongestNote + 50, u'х'));
    o.addNote(QStringLiteral("n3"), QString());
    EXPECT_EQ(o.note(QStringLiteral("n1")), QStringLiteral("Первая."));
    EXPECT_EQ(o.note(QStringLiteral("n2")).size(), outline::kLongestNote);
    EXPECT_TRUE(o.note(QStringLiteral("n2")).endsWith(QChar(0x2026)));
    EXPECT_FALSE(o.hasNote(QStringLiteral("n3")));
    EXPECT_EQ(o.note(QStringLiteral("missing")), QString());
}

TEST(BookOutline, EntriesMoveBackByTheCharactersTakenOutBeforeThem)
{
    BookOutline o;
    o.addEntry(u"A", 0, 0);
    o.addEntry(u"B", 0, 10);
    o.addEntry(u"C", 0, 20);
    // Characters at 0, 5, 10 and 30 are removed. B at 10 loses 0 and 5, giving 8. C at 20 loses 0,
    // 5 and 10, giving 17.
    o.dropCharacters({0, 5, 10, 30});
    EXPECT_EQ(o.entries()[0].position, 0);
    EXPECT_EQ(o.entries()[1].position, 8);  // 0 and 5 were before it; 10 is its own first character
    EXPECT_EQ(o.entries()[2].position, 17);
}

TEST(BookOutline, NoteLinksAreTellableFromOtherLinks)
{
    // noteHref and noteKeyOfHref give back the same key. A plain "#" link and an empty string are
    // not note links.
    EXPECT_EQ(outline::noteKeyOfHref(outline::noteHref(QStringLiteral("ch1.xhtml#fn1"))), QStringLiteral("ch1.xhtml#fn1"));
    EXPECT_EQ(outline::noteKeyOfHref(u"#ch1.xhtml#fn1"), QString());
    EXPECT_EQ(outline::noteKeyOfHref(u""), QString());
}

TEST(BookOutline, GatheredTextHasSingleBlanksAndLinesAndIsCut)
{
    // With a limit of 12, leading blanks go, each run of white space becomes one blank, two
    // newLine calls give one line break, and adding past the limit cuts the text to 11 characters
    // plus an ellipsis.
    outline::TextGatherer g(12);
    g.add(u"  один \n  два ");
    g.newLine();
    g.newLine();
    g.add(u"три");
    EXPECT_EQ(g.text(), QStringLiteral("один два\nтри"));
    g.add(u" четыре пять");
    EXPECT_EQ(g.text(), QStringLiteral("один два\nтр") + QChar(0x2026));
}

} // namespace
