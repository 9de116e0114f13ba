// The outline a FictionBook gives while it is shown: titled sections with their nesting and
// where each title begins in the shown text, note texts by id, note references as links.
#include "engines/fb2/Fb2Document.h"

#include "Fb2Fixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace folianto;

namespace {

struct Rendered {
    outline::BookOutline outline;
    QString text;
};

// Builds a complete FictionBook around `body` with the fixture, adding `tail` such as a notes
// body. It reads the book as UTF-8 from a read-only buffer into `into` when one is given, and
// otherwise into a local document that lives only for this call. A caller passes its own document
// to inspect character formats after reading. The empty braces give the default options.
Rendered renderWithOutline(const QString& body, const QString& tail = QString(), QTextDocument* into = nullptr)
{
    QByteArray bytes = test::fb2Xml(body, QStringLiteral("utf-8"), tail).toUtf8();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextDocument local;
    QTextDocument& doc = into ? *into : local;
    Rendered r;
    fb2::readFb2Into(device, doc, {}, &r.outline);
    // The plain text is taken right after reading, so outline positions can be checked against
    // exactly what the document shows.
    r.text = doc.toPlainText();
    return r;
}

// Keeps only title and level, so cases compare those and leave positions to their own test.
struct Listed {
    QString title;
    int level;
};

std::vector<Listed> listed(const outline::BookOutline& o)
{
    std::vector<Listed> out;
    for (const outline::OutlineEntry& e : o.entries())
        out.push_back({e.title, e.level});
    return out;
}

// The size is asserted first so the loop never indexes past the shorter vector. `<< i` names the
// entry that failed, and converting to std::string makes gtest print the text readably.
void expectListed(const outline::BookOutline& o, const std::vector<Listed>& expected)
{
    const std::vector<Listed> got = listed(o);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].title.toStdString(), expected[i].title.toStdString()) << i;
        EXPECT_EQ(got[i].level, expected[i].level) << i;
    }
}

TEST(Fb2Outline, SectionsAreListedWithTheirNestingAndTitlesAsOneLine)
{
    struct Case {
        const char* name;
        QString body;
        std::vector<Listed> expected;
    };
    // Level 0 is the top. A title's paragraphs become one line joined by single spaces, with
    // emphasis flattened and surrounding whitespace dropped. An untitled section adds no level, so
    // its titled child still sits at 0.
    const Case cases[] = {
        {"flat chapters",
         QStringLiteral("<section><title><p>Глава 1</p></title><p>Раз.</p></section>"
                        "<section><title><p>Глава 2</p></title><p>Два.</p></section>"),
         {{QStringLiteral("Глава 1"), 0}, {QStringLiteral("Глава 2"), 0}}},
        {"parts and chapters",
         QStringLiteral("<section><title><p>Часть первая</p></title>"
                        "<section><title><p>Глава 1</p></title><p>Раз.</p></section>"
                        "<section><title><p>Глава 2</p></title><p>Два.</p></section></section>"
                        "<section><title><p>Часть вторая</p></title><p>Три.</p></section>"),
         {{QStringLiteral("Часть первая"), 0}, {QStringLiteral("Глава 1"), 1}, {QStringLiteral("Глава 2"), 1},
          {QStringLiteral("Часть вторая"), 0}}},
        {"a title of two lines with emphasis",
         QStringLiteral("<section><title><p>Глава <emphasis>первая</emphasis></p><p>\n  Начало\n</p></title>"
                        "<p>Текст.</p></section>"),
         {{QStringLiteral("Глава первая Начало"), 0}}},
        {"a section without a title is left out, its subsections count from above it",
         QStringLiteral("<section><p>Предисловие без заглавия.</p>"
                        "<section><title><p>Глава 1</p></title><p>Раз.</p></section></section>"),
         {{QStringLiteral("Глава 1"), 0}}},
        {"the body's own title and a poem's title are no sections",
         QStringLiteral("<title><p>Книга</p></title><section><title><p>Глава 1</p></title>"
                        "<poem><title><p>Стихи</p></title><stanza><v>Строка</v></stanza></poem></section>"),
         {{QStringLiteral("Глава 1"), 0}}},
        {"an empty title lists nothing",
         QStringLiteral("<section><title><empty-line/></title><p>Текст.</p></section>"), {}},
        {"no sections at all", QStringLiteral("<p>Просто текст.</p>"), {}},
    };
    // SCOPED_TRACE puts the case name on every failure reported inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectListed(renderWithOutline(c.body).outline, c.expected);
    }
}

// Five chapters, each with two prose paragraphs and a closing line, so every title starts well
// past the previous one.
TEST(Fb2Outline, EachEntryPointsAtTheStartOfItsTitleInTheShownText)
{
    QString body;
    for (int i = 1; i <= 5; ++i)
        body += QStringLiteral("<section><title><p>Глава %1</p></title><p>%2</p><p>%3</p></section>")
                    .arg(i)
                    .arg(test::proseParagraphs(2).join(u' '), QStringLiteral("Конец главы %1.").arg(i));
    // A picture that is never found is taken out of the text after the titles were placed.
    body.prepend(QStringLiteral("<image l:href=\"#missing\"/>"));
    const Rendered r = renderWithOutline(body);
    ASSERT_EQ(r.outline.entries().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // `position` is a character offset into the shown plain text.
        const qint64 at = r.outline.entries()[size_t(i)].position;
        // "Глава N" is seven characters for single-digit N, so `left(7)` leaves the title whole.
        // The next check also requires the title to fill the whole line starting at that offset.
        EXPECT_EQ(r.text.mid(at, 7), QStringLiteral("Глава %1").arg(i + 1).left(7)) << i;
        EXPECT_EQ(r.text.mid(at).section(u'\n', 0, 0), QStringLiteral("Глава %1").arg(i + 1)) << i;
    }
}

// Only sections with an id in the notes body become notes, keyed by that id. The notes body's own
// title, and the section without an id, give neither notes nor entries.
TEST(Fb2Outline, TheNotesBodyGivesNotesNotEntries)
{
    const QString notes = QStringLiteral(
        "<body name=\"notes\"><title><p>Примечания</p></title>"
        "<section id=\"n1\"><title><p>1</p></title><p>Текст   первой\nсноски.</p><p>Второй абзац.</p></section>"
        "<section id=\"n2\"><title><p>2</p></title><p>Вторая.</p></section>"
        "<section><title><p>Без id</p></title><p>Не сноска.</p></section></body>");
    // One reference declares the xlink namespace inline, while the other uses the `l:` prefix.
    const Rendered r = renderWithOutline(
        QStringLiteral("<section><title><p>Глава</p></title><p>Слово<a xlink:href=\"#n1\" type=\"note\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\">[1]</a> и ещё<a l:href=\"#n2\" "
                       "type=\"note\">[2]</a>.</p></section>"),
        notes);
    expectListed(r.outline, {{QStringLiteral("Глава"), 0}});
    EXPECT_EQ(r.outline.noteCount(), 2);
    // A note's text is its title followed by its paragraphs, each on its own line, with whitespace
    // runs collapsed: "Текст   первой\nсноски." becomes "Текст первой сноски.".
    EXPECT_EQ(r.outline.note(QStringLiteral("n1")), QStringLiteral("1\nТекст первой сноски.\nВторой абзац."));
    EXPECT_EQ(r.outline.note(QStringLiteral("n2")), QStringLiteral("2\nВторая."));
    EXPECT_FALSE(r.outline.hasNote(QStringLiteral("n3")));
}

TEST(Fb2Outline, ANoteReferenceLinksToItsNoteWhateverTheLinkPrefix)
{
    QTextDocument doc;
    const Rendered r = renderWithOutline(
        QStringLiteral("<section><title><p>Глава</p></title><p>Слово<a xlink:href=\"#n1\" type=\"note\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\">[1]</a> и <a l:href=\"#n9\" "
                       "type=\"note\">[9]</a> и <a l:href=\"http://example.org\">ссылка</a>.</p></section>"),
        QStringLiteral("<body name=\"notes\"><section id=\"n1\"><p>Сноска.</p></section></body>"), &doc);
    // Places the cursor one character past the start of `needle`, because QTextCursor::charFormat
    // reports the format of the character before the cursor. This relies on plain-text offsets
    // matching document positions.
    auto hrefAt = [&](const QString& needle) {
        QTextCursor at(&doc);
        at.setPosition(int(r.text.indexOf(needle)) + 1);
        return at.charFormat().anchorHref();
    };
    // A note reference becomes "note:<id>" whichever prefix its href used. An ordinary web link
    // and plain text carry no anchor at all.
    EXPECT_EQ(hrefAt(QStringLiteral("[1]")), QStringLiteral("note:n1"));
    EXPECT_EQ(hrefAt(QStringLiteral("[9]")), QStringLiteral("note:n9")); // its note is missing: shown as nothing
    EXPECT_EQ(hrefAt(QStringLiteral("ссылка")), QString());
    EXPECT_EQ(hrefAt(QStringLiteral("Слово")), QString());
}

TEST(Fb2Outline, BadInputStaysBounded)
{
    // A title of 10,000 characters is cut in the list.
    const QString longTitle(10000, QChar(u'ж'));
    // A title of 10,000 characters must be shortened in the outline to exactly kLongestEntryTitle
    // characters, ending in an ellipsis (U+2026).
    Rendered r = renderWithOutline(QStringLiteral("<section><title><p>%1</p></title><p>Текст.</p></section>").arg(longTitle));
    ASSERT_EQ(r.outline.entries().size(), 1u);
    const QString shown = r.outline.entries()[0].title;
    EXPECT_EQ(shown.size(), outline::kLongestEntryTitle);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(r.text.contains(longTitle)); // the text itself keeps it whole

    // Sections nested 200 deep: every one listed, the deepest at the deepest level there is.
    QString deep;
    // Opens 200 nested titled sections and closes all of them after one paragraph. Entry 10 shows
    // that levels count normally below the cap, while the last entry is clamped to kDeepestLevel.
    for (int i = 0; i < 200; ++i)
        deep += QStringLiteral("<section><title><p>Уровень %1</p></title>").arg(i);
    deep += QStringLiteral("<p>Дно.</p>") + QStringLiteral("</section>").repeated(200);
    r = renderWithOutline(deep);
    ASSERT_EQ(r.outline.entries().size(), 200u);
    EXPECT_EQ(r.outline.entries()[10].level, 10);
    EXPECT_EQ(r.outline.entries().back().level, outline::kDeepestLevel);
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("Дно.")));

    // A file cut off inside a section keeps what was listed before the cut.
    QByteArray bytes = test::fb2Xml(QStringLiteral("<section><title><p>Глава 1</p></title><p>Раз.</p></section>"
                                                   "<section><title><p>Глава 2</p></title><p>Два"))
                           .toUtf8();
    // Cuts the bytes inside the second section's paragraph, so none of the closing tags follow.
    bytes.truncate(bytes.indexOf("Два") + 3);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextDocument doc;
    outline::BookOutline o;
    fb2::readFb2Into(device, doc, {}, &o);
    // Whether the unfinished second section is listed is left open; only the first entry is
    // required.
    EXPECT_GE(o.entries().size(), 1u);
    EXPECT_EQ(o.entries()[0].title, QStringLiteral("Глава 1"));
}

// The outline starts with a stale entry (level 0, position 5) and a stale note. Reading a book
// without sections must leave it with neither.
TEST(Fb2Outline, ARenderingStartsAFreshOutline)
{
    outline::BookOutline o;
    o.addEntry(u"Старая", 0, 5);
    o.addNote(QStringLiteral("x"), QStringLiteral("старая сноска"));
    QByteArray bytes = test::fb2Xml(QStringLiteral("<p>Без разделов.</p>")).toUtf8();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextDocument doc;
    fb2::readFb2Into(device, doc, {}, &o);
    EXPECT_FALSE(o.hasEntries());
    EXPECT_EQ(o.noteCount(), 0);
}

} // namespace
