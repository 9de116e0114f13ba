// An EPUB's contents from its navigation document or its NCX, resolved to where the shown text
// holds each target; notes found through the note references.
#include "engines/epub/EpubBook.h"
#include "engines/epub/EpubContents.h"

#include "support/EpubFixture.h"
#include "support/TempDir.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace folianto;

namespace {

// One expected outline entry. Level 0 is the top of the contents.
struct Listed {
    QString title;
    int level;
    QString startsWith; // what the shown text holds at the entry's position
};

// show() writes the spec, reads it with the outline attached and caches the plain text. Outline
// positions are offsets into that cached text.
class EpubContents : public ::testing::Test {
protected:
    test::TempDir dir;
    QTextDocument doc;
    outline::BookOutline outline;
    QString text;

    // Passing &outline asks the reader to fill both the contents and the notes. Limits stay at
    // their defaults.
    epub::EpubResult show(const test::EpubSpec& spec)
    {
        const QString path = dir.file(QStringLiteral("book.epub"));
        EXPECT_TRUE(test::writeEpub(path, spec));
        const epub::EpubResult result = epub::readEpubInto(path, doc, {}, {}, &outline);
        text = doc.toPlainText();
        return result;
    }

    // ASSERT returns only from this void helper and guards the indexing below. Each entry's text
    // is compared over the expected prefix's length; for example, startsWith "Глава 2" compares
    // text.mid(position, 7).
    void expectListed(const std::vector<Listed>& expected)
    {
        ASSERT_EQ(outline.entries().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const outline::OutlineEntry& e = outline.entries()[i];
            EXPECT_EQ(e.title.toStdString(), expected[i].title.toStdString()) << i;
            EXPECT_EQ(e.level, expected[i].level) << i;
            EXPECT_EQ(text.mid(e.position, expected[i].startsWith.size()).toStdString(),
                      expected[i].startsWith.toStdString())
                << i;
        }
    }
};

// Three chapters, the second with a section "s2" in its middle.
test::EpubSpec threeChapters()
{
    // Chapter 2 gains an h2 with id "s2" after its first paragraph, giving a target inside a
    // document rather than at its start.
    test::EpubSpec spec = test::simpleBook(3);
    spec.chapters[1].content = test::xhtml(QStringLiteral(
        "<h1>Глава 2</h1><p>Начало второй.</p><h2 id=\"s2\">Раздел 2.1</h2><p>Середина второй.</p>"));
    return spec;
}

// A landmarks nav linking to c3 comes first, so the reader must pick the nav marked "toc" rather
// than the first nav. The h1 inside it must not become an entry.
QByteArray navDocument(const QString& list)
{
    return test::xhtml(QStringLiteral("<nav epub:type=\"landmarks\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol>"
                                      "<li><a href=\"c3.xhtml\">Не оглавление</a></li></ol></nav>"
                                      "<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><h1>Содержание</h1>")
                       + list + QStringLiteral("</nav>"));
}

TEST_F(EpubContents, TheNavigationDocumentGivesNestedEntriesAtTheirAnchors)
{
    test::EpubSpec spec = threeChapters();
    // Markup inside link text ("Глава <b>1</b>") flattens to plain text. The item is declared with
    // media type and the "nav" property so the package knows it as the navigation document.
    spec.chapters.append({QStringLiteral("nav"), QStringLiteral("nav.xhtml"),
                          navDocument(QStringLiteral(
                              "<ol><li><a href=\"c1.xhtml\">Глава <b>1</b></a></li>"
                              "<li><a href=\"c2.xhtml\">Глава 2</a><ol>"
                              "<li><a href=\"c2.xhtml#s2\">Раздел 2.1</a></li></ol></li>"
                              "<li><span>Приложения</span><ol><li><a href=\"c3.xhtml\">Глава 3</a></li></ol></li>"
                              "<li><a href=\"missing.xhtml\">Нет такой</a></li>"
                              "<li><a href=\"http://example.org/\">Снаружи</a></li></ol>")),
                          QStringLiteral("application/xhtml+xml"), QStringLiteral("nav")});
    spec.spine = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}; // the nav is not read
    ASSERT_EQ(show(spec), epub::EpubResult::Shown);
    // An entry without a target ("Приложения") and the ones that point nowhere are left out;
    // the children of a dropped entry stay at their own level.
    expectListed({{QStringLiteral("Глава 1"), 0, QStringLiteral("Глава 1")},
                  {QStringLiteral("Глава 2"), 0, QStringLiteral("Глава 2")},
                  {QStringLiteral("Раздел 2.1"), 1, QStringLiteral("Раздел 2.1")},
                  {QStringLiteral("Глава 3"), 1, QStringLiteral("Глава 3")}});
}

TEST_F(EpubContents, TheNcxServesAnEpub2Book)
{
    test::EpubSpec spec = threeChapters();
    // An EPUB 2 package whose spine toc attribute names the NCX manifest item.
    spec.version = QStringLiteral("2.0");
    spec.tocId = QStringLiteral("ncx");
    spec.chapters.append({QStringLiteral("ncx"), QStringLiteral("toc.ncx"), QByteArray(R"(<?xml version="1.0"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><docTitle><text>Книга</text></docTitle>
<navMap>
 <navPoint id="p1" playOrder="1"><navLabel><text>Глава 1</text></navLabel><content src="c1.xhtml"/></navPoint>
 <navPoint id="p2" playOrder="2"><navLabel><text>Глава
   2</text></navLabel><content src="c2.xhtml"/>
  <navPoint id="p3" playOrder="3"><navLabel><text>Раздел 2.1</text></navLabel><content src="c2.xhtml#s2"/></navPoint>
  <navPoint id="p4" playOrder="4"><navLabel><text>Потерянный раздел</text></navLabel><content src="c2.xhtml#nowhere"/></navPoint>
 </navPoint>
 <navPoint id="p5" playOrder="5"><navLabel><text>Глава 3</text></navLabel><content src="c3.xhtml"/></navPoint>
 <navPoint id="p6" playOrder="6"><navLabel><text>Пропавшая</text></navLabel><content src="gone.xhtml"/></navPoint>
</navMap>
<pageList><pageTarget id="pg1" type="normal" value="1"><navLabel><text>Стр. 1</text></navLabel><content src="c1.xhtml"/></pageTarget></pageList>
</ncx>)"),
                          QStringLiteral("application/x-dtbncx+xml")});
    // The label broken across lines ("Глава\n 2") comes back with one space. The entry for
    // gone.xhtml and the whole pageList give no entries.
    spec.spine = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
    ASSERT_EQ(show(spec), epub::EpubResult::Shown);
    // A fragment that is not in its document stands for the document's start.
    expectListed({{QStringLiteral("Глава 1"), 0, QStringLiteral("Глава 1")},
                  {QStringLiteral("Глава 2"), 0, QStringLiteral("Глава 2")},
                  {QStringLiteral("Раздел 2.1"), 1, QStringLiteral("Раздел 2.1")},
                  {QStringLiteral("Потерянный раздел"), 1, QStringLiteral("Глава 2")},
                  {QStringLiteral("Глава 3"), 0, QStringLiteral("Глава 3")}});
}

TEST_F(EpubContents, BrokenOrMissingContentsListNothingAndTheBookStillShows)
{
    // Each case pairs NCX bytes with the number of entries expected. A point cut off mid-label
    // drops while the complete one before it stays. Points lacking a label or a target drop, and
    // so do targets leaving the book or using a network scheme.
    const struct {
        const char* name;
        QByteArray ncx;
        size_t entries;
    } cases[] = {
        {"an NCX cut off in its second point",
         QByteArray("<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap><navPoint><navLabel><text>Глава 1</text>"
                    "</navLabel><content src=\"c1.xhtml\"/></navPoint><navPoint><navLabel><text>Глава"),
         1},
        {"an NCX that is not XML", QByteArray("<<<не xml>>> \x01\x02"), 0},
        {"points without content or label",
         QByteArray("<ncx><navMap><navPoint/><navPoint><navLabel><text>Без ссылки</text></navLabel></navPoint>"
                    "<navPoint><content src=\"c1.xhtml\"/></navPoint></navMap></ncx>"),
         0},
        {"every point aims outside the book",
         QByteArray("<ncx><navMap><navPoint><navLabel><text>Наружу</text></navLabel><content src=\"../../etc/passwd\"/>"
                    "</navPoint><navPoint><navLabel><text>Сеть</text></navLabel><content src=\"http://x/y\"/></navPoint>"
                    "</navMap></ncx>"),
         0},
    };
    // Each case rewrites book.epub and reuses the same outline, so the count check relies on each
    // read replacing the previous entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::EpubSpec spec = threeChapters();
        spec.tocId = QStringLiteral("ncx");
        spec.chapters.append({QStringLiteral("ncx"), QStringLiteral("toc.ncx"), c.ncx, QStringLiteral("application/x-dtbncx+xml")});
        spec.spine = {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
        EXPECT_EQ(show(spec), epub::EpubResult::Shown);
        EXPECT_EQ(outline.entries().size(), c.entries);
        // Whatever the NCX holds, the chapter text still shows in full.
        EXPECT_TRUE(text.contains(QStringLiteral("Середина второй.")));
    }
    // No contents at all.
    EXPECT_EQ(show(test::simpleBook(2)), epub::EpubResult::Shown);
    // Neither nav nor NCX gives an outline with no entries, and none are left over from the cases
    // above.
    EXPECT_FALSE(outline.hasEntries());
}

TEST_F(EpubContents, NoteReferencesShowTheTextOfTheirTargets)
{
    test::EpubSpec spec = test::simpleBook(1);
    // Four links: a noteref into notes.xhtml, a noteref to an aside in this chapter, a noteref
    // whose target does not exist, and a plain link to the same note as the first.
    spec.chapters[0].content = test::xhtml(QStringLiteral(
        "<p>Слово<a epub:type=\"noteref\" xmlns:epub=\"http://www.idpf.org/2007/ops\" href=\"notes.xhtml#fn1\">1</a>"
        " и ещё<a epub:type=\"noteref\" xmlns:epub=\"http://www.idpf.org/2007/ops\" href=\"#fn2\">2</a>"
        " и пропавшая<a epub:type=\"noteref\" xmlns:epub=\"http://www.idpf.org/2007/ops\" href=\"notes.xhtml#fn9\">9</a>"
        " и простая <a href=\"notes.xhtml#fn1\">ссылка</a>.</p>"
        "<aside epub:type=\"footnote\" id=\"fn2\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><p>Сноска   в главе.</p></aside>"));
    // The note aside holds a back link and two paragraphs. The p with id "other" is not a note.
    spec.chapters.append({QStringLiteral("notes"), QStringLiteral("notes.xhtml"),
                          test::xhtml(QStringLiteral("<aside id=\"fn1\"><p><a href=\"c1.xhtml\">1</a> Первая сноска.</p>"
                                                     "<p>Её второй абзац.</p></aside><p id=\"other\">Не сноска.</p>"))});
    ASSERT_EQ(show(spec), epub::EpubResult::Shown);
    // Note keys use the anchor-name form, member path plus "#" plus fragment. The aside's
    // paragraphs join with "\n", and its back link keeps only its text "1".
    EXPECT_EQ(outline.note(QStringLiteral("notes.xhtml#fn1").prepend(QStringLiteral("OEBPS/"))),
              QStringLiteral("1 Первая сноска.\nЕё второй абзац."));
    // The spaces inside the aside collapse to one.
    EXPECT_EQ(outline.note(QStringLiteral("OEBPS/c1.xhtml#fn2")), QStringLiteral("Сноска в главе."));
    // fn9 has no target, and the plain link to fn1 adds no second note, so two notes remain.
    EXPECT_EQ(outline.noteCount(), 2);

    // QTextCursor::charFormat gives the format of the character before the cursor, so +1 reads the
    // needle's first character.
    auto hrefAt = [&](const QString& needle) {
        QTextCursor at(&doc);
        at.setPosition(int(text.indexOf(needle)) + 1);
        return at.charFormat().anchorHref();
    };
    EXPECT_EQ(hrefAt(QStringLiteral("Слово1")), QString()); // the word itself is no link
    QTextCursor ref(&doc);
    // "Слово" is five characters. Position +6 lies after the "1" that follows it, so this reads
    // the note reference itself.
    ref.setPosition(int(text.indexOf(QStringLiteral("Слово1"))) + 6);
    // A noteref's href uses the "note:" prefix plus the note key, while an ordinary link gets "#"
    // plus the same key.
    EXPECT_EQ(ref.charFormat().anchorHref(), QStringLiteral("note:OEBPS/notes.xhtml#fn1"));
    EXPECT_EQ(hrefAt(QStringLiteral("ссылка")), QStringLiteral("#OEBPS/notes.xhtml#fn1")); // an ordinary link
}

TEST(EpubContentsReading, NavListsOnlyTheTocNavAndKeepsItsLevels)
{
    const QByteArray nav = test::xhtml(QStringLiteral(
        "<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol>"
        "<li><a href=\"text/a.xhtml#x\">A</a><ol><li><a href=\"text/b.xhtml\">B</a><ol>"
        "<li><a href=\"../c.xhtml\">C</a></li></ol></li></ol></li><li><a href=\"d.xhtml\">D</a></li></ol></nav>"
        "<nav epub:type=\"page-list\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol><li><a href=\"p.xhtml\">P</a></li></ol></nav>"));
    // Hrefs resolve against the nav's own folder OEBPS/nav, so "../c.xhtml" becomes OEBPS/c.xhtml.
    // The page-list nav adds nothing, leaving four points whose levels follow their nesting depth.
    const std::vector<epub::ContentsPoint> points = epub::readNavContents(nav, QStringLiteral("OEBPS/nav/nav.xhtml"));
    ASSERT_EQ(points.size(), 4u);
    const struct {
        const char* title;
        const char* member;
        const char* fragment;
        int level;
    } expected[] = {{"A", "OEBPS/nav/text/a.xhtml", "x", 0}, {"B", "OEBPS/nav/text/b.xhtml", "", 1},
                    {"C", "OEBPS/c.xhtml", "", 2}, {"D", "OEBPS/nav/d.xhtml", "", 0}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(points[i].member, QString::fromUtf8(expected[i].member)) << i;
        EXPECT_EQ(points[i].fragment, QString::fromUtf8(expected[i].fragment)) << i;
        EXPECT_EQ(points[i].level, expected[i].level) << i;
    }
}

} // namespace
