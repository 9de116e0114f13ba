// Hyphenation in the rich view: break points from the installed dictionaries, soft hyphens
// drawn without moving any position the reader stores, and the text given back without them.
#include "engines/hyphen/Hyphenator.h"
#include "reader/ReadingViews.h"
#include "reader/SetPage.h"
#include "reader/TextFind.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace folianto;
using reader::ReadingViews;

namespace {

// U+00AD, the soft hyphen that marks a break point in the document.
const QChar kSoft(0xAD);

// The break points of a word written with '-' where the word may break.
QString dashed(hyphen::Hyphenator& h, const QString& word)
{
    QString out = word;
    const QList<int> breaks = h.breaksOfWord(word);
    // Breaks are inserted from the last one back, so each insertion leaves the earlier indexes
    // valid: breaks 6, 4 and 2 of переносы give пе-ре-но-сы.
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it)
        out.insert(*it, u'-');
    return out;
}

bool dictionariesInstalled()
{
    // Both default dictionary files must exist. Tests that need them are skipped otherwise.
    return QFile::exists(hyphen::defaultRussianDictionary()) && QFile::exists(hyphen::defaultEnglishDictionary());
}

// Paragraphs of long Russian words with an English word among them.
QString longWordsText(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        // The paragraph number keeps paragraphs distinct and lets a test find one by its opening
        // words.
        text += QStringLiteral("Абзац %1: достопримечательности переосвидетельствование "
                               "высокопревосходительство и hyphenation неудовлетворительно.")
                    .arg(i);
        // Every paragraph ends in '\n', so splitting the text leaves one empty piece after the
        // last paragraph.
        text += u'\n';
    }
    return text;
}

class HyphenationTest : public ::testing::Test {
protected:
    // Skips the whole test without dictionaries; otherwise the views are sized and shown before
    // each test runs.
    void SetUp() override
    {
        if (!dictionariesInstalled())
            GTEST_SKIP() << "hyphen-ru and hyphen-en-us are not installed";
        views.resize(420, 300);
        views.show();
    }
    ReadingViews views;
};

} // namespace

TEST(Hyphenator, BreaksWordsByTheRussianAndEnglishPatterns)
{
    if (!dictionariesInstalled())
        GTEST_SKIP() << "hyphen-ru and hyphen-en-us are not installed";
    hyphen::Hyphenator h(hyphen::defaultRussianDictionary(), hyphen::defaultEnglishDictionary());
    ASSERT_TRUE(h.hasRussian());
    ASSERT_TRUE(h.hasEnglish());
    // Each word is written with '-' at its expected breaks. A word given unchanged is expected to
    // stay whole.
    const struct {
        const char* word;
        const char* dashed;
    } cases[] = {
        {"переносы", "пе-ре-но-сы"},
        {"библиотека", "биб-лио-тека"},
        {"объявление", "объяв-ле-ние"},
        {"Ёлочками", "Ёлоч-ками"},        // capitals keep their case
        {"книга", "книга"},               // short words stay whole
        {"hyphenation", "hy-phen-ation"},
        {"computer", "com-puter"},
        {"латиницаLatin", "латиницаLatin"}, // two scripts in one word: left whole
        {"кот", "кот"},                     // too short
        {"x2y", "x2y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dashed(h, QString::fromUtf8(c.word)), QString::fromUtf8(c.dashed)) << c.word;
    // Twice the same word: the remembered answer is the same.
    EXPECT_EQ(dashed(h, QStringLiteral("переносы")), QStringLiteral("пе-ре-но-сы"));
    // hyphenated() puts soft hyphens into running text; turning them into '-' makes them
    // comparable.
    EXPECT_EQ(h.hyphenated(QStringLiteral("Сложное предложение, containing words.")).replace(kSoft, u'-'),
              QStringLiteral("Слож-ное пред-ложе-ние, con-tain-ing words."));
}

TEST(Hyphenator, ABookLongBatchSharedWithASecondThreadBreaksAsTextByText)
{
    if (!dictionariesInstalled())
        GTEST_SKIP() << "hyphen-ru and hyphen-en-us are not installed";
    // Long enough to be shared out; each paragraph different so that both caches fill.
    std::vector<QString> texts;
    for (const QString& line : longWordsText(6000).split(u'\n'))
        texts.push_back(line + QStringLiteral(" переосвидетельствование%1").arg(texts.size() % 97 == 0 ? u"ся" : u""));
    hyphen::Hyphenator batch(hyphen::defaultRussianDictionary(), hyphen::defaultEnglishDictionary());
    hyphen::Hyphenator single(hyphen::defaultRussianDictionary(), hyphen::defaultEnglishDictionary());
    // One batch call over all texts must agree, text by text, with a second Hyphenator run on each
    // text alone.
    const std::vector<QList<int>> all = batch.breaksOfTexts(texts);
    ASSERT_EQ(all.size(), texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
        ASSERT_EQ(all[k], single.breaksOfText(texts[k])) << texts[k].toStdString();
    EXPECT_FALSE(all.front().isEmpty());
    EXPECT_FALSE(all.back().isEmpty()); // the second thread's share was hyphenated too
    // An empty batch gives an empty result.
    EXPECT_TRUE(batch.breaksOfTexts({}).empty());
}

TEST(Hyphenator, AMissingDictionaryLeavesItsScriptWhole)
{
    // The Russian dictionary path does not exist; the English one is the default.
    hyphen::Hyphenator h(QStringLiteral("/nonexistent/hyph_ru_RU.dic"), hyphen::defaultEnglishDictionary());
    EXPECT_FALSE(h.hasRussian());
    EXPECT_EQ(dashed(h, QStringLiteral("переносы")), QStringLiteral("переносы"));
    // English is checked only when its dictionary loaded.
    if (h.hasEnglish()) {
        EXPECT_EQ(dashed(h, QStringLiteral("hyphenation")), QStringLiteral("hy-phen-ation"));
    }
    // With no dictionaries at all, the text comes back unchanged.
    hyphen::Hyphenator none{QString(), QString()};
    EXPECT_TRUE(none.hyphenated(QStringLiteral("переносы hyphenation")) == QStringLiteral("переносы hyphenation"));
}

TEST(TextPositionMap, MapsEveryIndexBothWays)
{
    // Hyphens at document indexes 2, 3 and 7: text "abcdefgh" shown as "ab-·-cde-fgh".
    const std::vector<int> at = {2, 3, 7};
    // Text position t maps to t plus the hyphens before it. t=2 ('c') skips indexes 2 and 3 to
    // reach 4, t=5 ('f') also skips 7 to reach 8, and t=8, the end, maps to 11.
    const int expectedIndex[] = {0, 1, 4, 5, 6, 8, 9, 10, 11};
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(reader::documentIndexOf(at, t), expectedIndex[t]) << t;
        EXPECT_EQ(reader::textPositionOf(at, expectedIndex[t]), t) << t;
    }
    EXPECT_EQ(reader::withoutInserted(at, QStringLiteral("ab--cde-fgh")), QStringLiteral("abcdefgh"));
    // The third argument is the document index where the piece starts: "-cde-" from index 3 spans
    // 3 to 7, both hyphens, leaving "cde".
    EXPECT_EQ(reader::withoutInserted(at, QStringLiteral("-cde-"), 3), QStringLiteral("cde"));
    // With no hyphens, both mappings give back the same number.
    EXPECT_EQ(reader::documentIndexOf({}, 5), 5);
    EXPECT_EQ(reader::textPositionOf({}, 5), 5);
}

TEST_F(HyphenationTest, SoftHyphensAreDrawnWithoutChangingTheShownText)
{
    const QString text = longWordsText(30);
    views.showRichText(text);
    reader::RichReadingView& rich = views.richView();
    const int length = rich.textLength();
    // The hyphens go into the document itself, yet the text length and the shown text stay those
    // of the loaded text.
    views.setHyphenation(true);
    ASSERT_TRUE(rich.hyphenation());
    EXPECT_TRUE(rich.document()->toPlainText().contains(kSoft)) << "the hyphens are in the document";
    EXPECT_EQ(rich.textLength(), length);
    EXPECT_EQ(rich.shownText(), rich.document()->toPlainText().remove(kSoft));
    EXPECT_EQ(rich.shownText(), text);
    // Every position maps to the same character, both ways.
    const QString doc = rich.document()->toPlainText();
    const QString shown = rich.shownText();
    // Every seventh position: the document has the same character at the mapped index, and mapping
    // that index back gives t.
    for (int t = 0; t < length; t += 7) {
        const int index = rich.documentIndexOfPosition(t);
        ASSERT_EQ(doc[index], shown[t]) << t;
        EXPECT_EQ(rich.textPositionOfIndex(index), t);
    }
    views.setHyphenation(false);
    // Switching hyphenation off takes out every inserted hyphen.
    EXPECT_EQ(rich.document()->toPlainText(), shown) << "taken out again, the text is as loaded";
}

TEST_F(HyphenationTest, TheTopLineAndTheSelectionKeepTheirPositions)
{
    views.showRichText(longWordsText(200));
    reader::RichReadingView& rich = views.richView();
    views.setHyphenation(true);
    const qint64 wanted = rich.shownText().indexOf(QStringLiteral("Абзац 120:"));
    // Positions are counted in shown text, so the same value names the same line with hyphens on
    // or off.
    views.restorePosition(wanted);
    EXPECT_EQ(views.topLinePosition(), wanted);
    views.setHyphenation(false);
    EXPECT_EQ(views.topLinePosition(), wanted) << "the same line stays on top";
    views.setHyphenation(true);
    EXPECT_EQ(views.topLinePosition(), wanted);

    // A selection across hyphenated words: its start, its text and what is copied.
    const int from = int(wanted) + 10;
    // The range is given in shown positions. The document selection contains soft hyphens, but its
    // start and text are reported without them.
    rich.selectShownRange(from, from + 40);
    EXPECT_EQ(rich.selectionStart(), from);
    EXPECT_EQ(views.selectionStartPosition(), from);
    EXPECT_EQ(rich.selectedShownText(), rich.shownText().mid(from, 40));
    EXPECT_TRUE(rich.textCursor().selectedText().contains(kSoft));
    rich.copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The clipboard gets the shown text, and its HTML holds no soft hyphen either.
    EXPECT_EQ(copied->text(), rich.shownText().mid(from, 40));
    EXPECT_FALSE(copied->html().contains(kSoft));
}

TEST_F(HyphenationTest, LinksAndFormatsStayOnHyphenatedWords)
{
    // A linked, italic word and a plain word, then in a second block the link's target.
    views.showRichDocument([](QTextDocument& doc) {
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Смотрите "));
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("#note"));
        link.setFontItalic(true);
        c.insertText(QStringLiteral("примечание"), link);
        c.insertText(QStringLiteral(" переносы"), QTextCharFormat());
        c.insertBlock();
        QTextCharFormat target;
        target.setAnchor(true);
        target.setAnchorNames({QStringLiteral("note")});
        c.insertText(QStringLiteral("Достопримечательности"), target);
    });
    reader::RichReadingView& rich = views.richView();
    views.setHyphenation(true);
    QTextCursor linkWord = rich.document()->find(QStringLiteral("при"));
    ASSERT_FALSE(linkWord.isNull());
    // QTextCursor::charFormat gives the format of the character before the cursor, so position i+1
    // checks character i. Eleven characters from the word's start cover its letters and the soft
    // hyphens inside it.
    for (int i = linkWord.selectionStart(); i < linkWord.selectionStart() + 11; ++i) {
        QTextCursor c(rich.document());
        c.setPosition(i + 1);
        EXPECT_EQ(c.charFormat().anchorHref(), QStringLiteral("#note")) << i;
        EXPECT_TRUE(c.charFormat().fontItalic()) << i;
    }
    EXPECT_TRUE(rich.document()->toPlainText().contains(QStringLiteral("при\u00ADме")));
    // Following the link puts the caret on the target word, counted in shown positions.
    EXPECT_TRUE(rich.followLink(QStringLiteral("#note")));
    EXPECT_EQ(rich.caretPosition(), rich.shownText().indexOf(QStringLiteral("Достопримечательности")));
}

TEST_F(HyphenationTest, TheSetPageJustifiesBodyTextAndLeavesOwnAlignmentAlone)
{
    views.showRichDocument([](QTextDocument& doc) {
        QTextCursor c(&doc);
        QTextBlockFormat title;
        title.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(title);
        c.insertText(QStringLiteral("Глава первая"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("Текст абзаца."));
    });
    const QTextDocument& doc = *views.richView().document();
    // Body text is justified through the document's default option, while the centred title keeps
    // its alignment and gets no indent.
    EXPECT_EQ(doc.defaultTextOption().alignment(), Qt::AlignJustify);
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().blockFormat().textIndent(), 0);
    const QTextBlockFormat body = doc.begin().next().blockFormat();
    EXPECT_FALSE(body.hasProperty(QTextFormat::BlockAlignment)) << "justified through the document's default";
    EXPECT_GT(body.textIndent(), 0);
    // Body paragraphs get a first-line indent and a line height above 100.
    EXPECT_GT(body.lineHeight(), 100);

    // RTF keeps its own alignment: nothing is justified.
    views.showRichRtf("{\\rtf1\\ansi Plain paragraph.\\par}");
    // A document loaded from RTF gets neither the justified default nor an indent.
    EXPECT_NE(views.richView().document()->defaultTextOption().alignment(), Qt::AlignJustify);
    EXPECT_EQ(views.richView().document()->begin().blockFormat().textIndent(), 0);
}

TEST_F(HyphenationTest, AViewMarginKeepsALineReadableAndCentred)
{
    views.resize(1600, 400);
    views.showRichText(longWordsText(3));
    views.fastView().resize(1600, 400);
    reader::RichReadingView& rich = views.richView();
    const QRect page = rich.viewport()->geometry();
    // The measure is 70 average character widths. The page may be no wider than that plus both
    // document margins and 2 pixels.
    const qreal measure = 70 * QFontMetricsF(rich.font()).averageCharWidth();
    EXPECT_LE(page.width(), measure + 2 * rich.document()->documentMargin() + 2);
    // The page is centred: the left and right gaps differ by at most the scroll bar's width plus
    // 4.
    EXPECT_NEAR(page.left(), rich.width() - page.right(), rich.verticalScrollBar()->width() + 4);
    // The text is laid out to the width between the margins: nothing to scroll sideways.
    const auto fitsBetweenTheMargins = [&rich] {
        EXPECT_LE(rich.document()->documentLayout()->documentSize().width(), rich.viewport()->width() + 1);
        EXPECT_EQ(rich.horizontalScrollBar()->maximum(), 0);
    };
    fitsBetweenTheMargins();
    QFont larger = rich.font();
    larger.setPointSize(larger.pointSize() + 6);
    rich.setFont(larger);
    // The page width grows with the font, so a line holds the same number of characters.
    EXPECT_GT(rich.viewport()->width(), page.width()) << "a larger font, a wider line of the same characters";
    fitsBetweenTheMargins();
    views.resize(300, 400);
    EXPECT_GT(rich.viewport()->width(), 200) << "a narrow view keeps its width for the text";
    fitsBetweenTheMargins();
}

TEST_F(HyphenationTest, NightModeGivesTheLookBack)
{
    reader::ReadingLook look = views.look();
    look.background = QColor(250, 240, 220);
    look.richText = QColor(20, 20, 20);
    look.fastText = QColor(30, 30, 30);
    views.applyLook(look);
    // Night mode changes the palettes of both views but not the stored look.
    views.setNightMode(true);
    const QColor page = views.richView().palette().color(QPalette::Base);
    EXPECT_LT(page.lightness(), 60) << "a dark page";
    EXPECT_GT(views.richView().palette().color(QPalette::Text).lightness(), 150);
    EXPECT_LT(views.fastView().palette().color(QPalette::Base).lightness(), 60);
    EXPECT_EQ(views.look().background, look.background) << "the stored look is untouched";
    // A colour chosen meanwhile is kept for the day and night stays.
    look.background = QColor(240, 250, 240);
    // A look applied during night mode keeps the page dark, and its colours show once night mode
    // ends.
    views.applyLook(look);
    EXPECT_LT(views.richView().palette().color(QPalette::Base).lightness(), 60);
    views.setNightMode(false);
    EXPECT_EQ(views.richView().palette().color(QPalette::Base), QColor(240, 250, 240));
    EXPECT_EQ(views.richView().palette().color(QPalette::Text), QColor(20, 20, 20));
    EXPECT_EQ(views.fastView().palette().color(QPalette::Text), QColor(30, 30, 30));
}

TEST_F(HyphenationTest, FindMatchesWordsAcrossTheHyphensDrawn)
{
    views.showRichText(longWordsText(5));
    views.setHyphenation(true);
    reader::RichReadingView& rich = views.richView();
    // A plain document search fails, because soft hyphens sit inside the word in the document.
    ASSERT_TRUE(rich.document()->find(QStringLiteral("переосвидетельствование")).isNull());
    reader::FindRequest request{QStringLiteral("переосвидетельствование"), true, false, true};
    ASSERT_TRUE(reader::findInRichView(rich, request));
    const int first = rich.shownText().indexOf(request.text);
    // The match is selected at its shown position, with the word as its shown text.
    EXPECT_EQ(rich.selectionStart(), first);
    EXPECT_EQ(rich.selectedShownText(), request.text);
    ASSERT_TRUE(reader::findInRichView(rich, request));
    EXPECT_EQ(rich.selectionStart(), rich.shownText().indexOf(request.text, first + 1));
    // Searching backward from the second match returns to the first; there is no match before
    // that, so the next search fails.
    request.down = false;
    ASSERT_TRUE(reader::findInRichView(rich, request));
    EXPECT_EQ(rich.selectionStart(), first);
    EXPECT_FALSE(reader::findInRichView(rich, request));
}
