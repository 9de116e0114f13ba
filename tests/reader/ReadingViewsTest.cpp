// The reading views: which one shows, the position restore with its top-line rule, and
// the caret text of the focused view.
#include "reader/ReadingViews.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using folianto::reader::ReadingViews;

namespace {

// Long paragraphs, so that the rich view wraps each into several screen lines.
QString wrappingText(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        text += QStringLiteral("Абзац %1.").arg(i);
        for (int w = 0; w < 40; ++w)
            text += QStringLiteral(" слово");
        text += QLatin1Char('\n');
    }
    return text;
}

// The start of the second screen line of a paragraph.
int secondScreenLineStart(const QTextEdit& view, int paragraph)
{
    const QTextBlock block = view.document()->findBlockByNumber(paragraph);
    view.document()->documentLayout()->blockBoundingRect(block);
    EXPECT_GT(block.layout()->lineCount(), 1);
    return block.position() + block.layout()->lineAt(1).textStart();
}

class ReadingViewsTest : public ::testing::Test {
protected:
    ReadingViewsTest()
    {
        views.resize(500, 300);
        views.show();
    }
    ReadingViews views;
};

} // namespace

TEST_F(ReadingViewsTest, ShowsOneViewAtATime)
{
    EXPECT_EQ(views.fastView().objectName(), QStringLiteral("ReFast"));
    EXPECT_EQ(views.richView().objectName(), QStringLiteral("ReRich"));
    views.showFastText(QStringLiteral("быстро"));
    EXPECT_TRUE(views.fastViewInUse());
    EXPECT_EQ(views.currentWidget(), &views.fastView());
    EXPECT_EQ(views.viewInUse(), &views.fastView());
    views.showRichText(QStringLiteral("богато"));
    EXPECT_FALSE(views.fastViewInUse());
    EXPECT_EQ(views.currentWidget(), &views.richView());
    EXPECT_TRUE(views.richView().isReadOnly());
    EXPECT_EQ(views.richView().lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(views.richView().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(views.richView().updatesEnabled());
    views.clearViews();
    EXPECT_TRUE(views.fastView().document()->isEmpty());
    EXPECT_TRUE(views.richView().document()->isEmpty());
}

TEST_F(ReadingViewsTest, RichRestoreBringsTheCaretLineToTheTop)
{
    views.showRichText(wrappingText(200));
    auto& rich = views.richView();

    // At the start of a screen line: the caret stays and that line is the first visible one.
    const int lineStart = secondScreenLineStart(rich, 120);
    views.restorePosition(lineStart);
    EXPECT_EQ(rich.caretPosition(), lineStart);
    EXPECT_EQ(rich.firstVisibleLinePosition(), lineStart);

    // Inside a screen line: its line goes to the top and the caret moves one character back.
    views.restorePosition(lineStart + 5);
    EXPECT_EQ(rich.caretPosition(), lineStart + 4);
    EXPECT_EQ(rich.firstVisibleLinePosition(), lineStart);

    // Back at the start.
    views.restorePosition(0);
    EXPECT_EQ(rich.caretPosition(), 0);
    EXPECT_EQ(rich.verticalScrollBar()->value(), 0);

    // Beyond the text: the caret goes to the end.
    views.restorePosition(rich.textLength() + 1000);
    EXPECT_EQ(rich.caretPosition(), rich.textLength());
}

TEST_F(ReadingViewsTest, AnEmptyViewIsNotPositioned)
{
    views.showFastText(QString());
    views.restorePosition(500);
    EXPECT_EQ(views.fastView().caretOffset(), 0);
    views.showRichText(QString());
    views.restorePosition(500);
    EXPECT_EQ(views.richView().caretPosition(), 0);
}

TEST_F(ReadingViewsTest, CaretTextComesFromTheFocusedViewOnly)
{
    QStringList shown;
    QObject::connect(&views, &ReadingViews::caretPositionShown, [&](const QString& t) { shown << t; });
    views.showRichText(wrappingText(10));
    views.showCaretPosition();
    EXPECT_TRUE(shown.isEmpty()) << "neither view has the focus";

    // Rich view: screen lines, so the second line of the first paragraph is line 2.
    const int start = secondScreenLineStart(views.richView(), 0);
    views.restorePosition(start + 3);
    views.focusViewInUse();
    views.showCaretPosition();
    EXPECT_EQ(shown, QStringList{QStringLiteral("2 : 3")});

    // Fast view: text lines.
    shown.clear();
    views.showFastText(QStringLiteral("один\r\nдва\r\nтри"));
    views.restorePosition(11);
    views.fastView().setCaretOffset(13);
    views.focusViewInUse();
    views.showCaretPosition();
    EXPECT_EQ(shown, QStringList{QStringLiteral("3 : 3")});
}

// A text without line breaks is shown in pieces, so that laying it out does not freeze the
// window; positions (offsets into the text as read) mean what they mean for any text.
TEST_F(ReadingViewsTest, AVeryLongLineIsShownInPiecesWithItsPositionsKept)
{
    QString text;
    for (int i = 0; text.size() < 1'000'000; ++i)
        text += QStringLiteral("буква%1").arg(i % 10); // no blank, no line break
    text += QStringLiteral("\r\nконец\r\n");
    const qint64 tail = text.indexOf(QStringLiteral("конец"));
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast view" : "rich view");
        if (fast)
            views.showFastText(text);
        else
            views.showRichText(text);
        const QTextDocument& doc = fast ? *views.fastView().document() : *views.richView().document();
        EXPECT_GT(doc.blockCount(), 900); // pieces of at most 1024 characters
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            ASSERT_LE(b.length() - 1, 1024);
        // Nothing of the text is lost or added: only the cuts are new line ends.
        EXPECT_EQ(doc.toPlainText().remove(u'\n'), QString(text).remove(QStringLiteral("\r\n")));
        // Positions inside the long line, on a piece's edge and after it come back as they were.
        for (const qint64 q : {qint64(0), qint64(1024), qint64(500'000), qint64(999'999), tail}) {
            SCOPED_TRACE(q);
            views.restorePosition(q);
            const qint64 back = views.selectionStartPosition();
            if (fast) {
                // The fast view puts the caret at the start of the (shown) line holding q.
                EXPECT_LE(back, q);
                EXPECT_GT(back + 1024, q);
            } else {
                EXPECT_TRUE(back == q || back == q - 1) << back;
            }
        }
        views.restorePosition(tail);
        EXPECT_EQ(views.selectionStartPosition(), tail);
    }
}

TEST(LineStartsCut, CutsOnlyRunsWithoutBlanksAndHugeLinesNeverSplittingAPair)
{
    using folianto::reader::LineStarts;
    struct Case {
        const char* name;
        QString text;
        QString shown;                  // with a line feed at each cut
        std::vector<qint64> starts;     // of the lines afterwards
    };
    const QString pair = QString::fromUcs4(U"\U0001F4D6"); // two UTF-16 units
    const Case cases[] = {
        {"short lines stay", QStringLiteral("abc\r\ndef"), QStringLiteral("abc\r\ndef"), {0, 5}},
        {"hard cut", QString(40, u'x'), QString(16, u'x') + u'\n' + QString(16, u'x') + u'\n' + QString(8, u'x'),
         {0, 16, 32}},
        {"a long line with blanks stays whole", QStringLiteral("aaaaaaaaaaaaaa bbbbbbbbb cccccccccc"),
         QStringLiteral("aaaaaaaaaaaaaa bbbbbbbbb cccccccccc"), {0}},
        {"a run without blanks is cut where it grows too long", QStringLiteral("ab ") + QString(20, u'x'),
         QStringLiteral("ab ") + QString(16, u'x') + u'\n' + QString(4, u'x'), {0, 19}},
        {"a line past 64 times the length is cut at a blank", QStringLiteral("wwwwwwwwww ").repeated(130),
         QStringLiteral("wwwwwwwwww ").repeated(93) + u'\n' + QStringLiteral("wwwwwwwwww ").repeated(37), {0, 1023}},
        {"not inside a surrogate pair", QString(15, u'x') + pair + QString(5, u'y'),
         QString(15, u'x') + u'\n' + pair + QString(5, u'y'), {0, 15}},
        {"the next line keeps its offset", QString(20, u'z') + QStringLiteral("\nend"),
         QString(16, u'z') + u'\n' + QString(4, u'z') + QStringLiteral("\nend"), {0, 16, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineStarts lines = LineStarts::ofText(c.text);
        QString text = c.text;
        lines.cutLongLines(text, 16);
        EXPECT_EQ(text, c.shown);
        ASSERT_EQ(lines.lineCount(), int(c.starts.size()));
        for (int i = 0; i < lines.lineCount(); ++i)
            EXPECT_EQ(lines.lineStart(i), c.starts[size_t(i)]) << i;
        EXPECT_EQ(lines.size(), c.text.size());
        EXPECT_EQ(lines.lineAt(c.text.size()), lines.lineCount() - 1);
    }
}
