// The reading page in the window: hyphenation switched from the menus with the stored
// position unchanged, night mode, the font steps, the percentage read in the status bar, and
// reading without a hyphenation dictionary.

#include "OpenBookFixture.h"

#include "engines/table/AtomicFile.h"
#include "reader/ReadingPageCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

namespace folianto::test {
namespace {

namespace field = catalogue::field;

// U+00AD, the soft hyphen, which the rich view inserts into its document to draw line-end hyphens.
const QChar kSoft(0xAD);

// A FictionBook novel of five chapters of paragraphs with long Russian words.
QByteArray novel()
{
    // Five sections of 40 paragraphs, each starting with a unique "Абзац c.p:" tag. The colon
    // keeps "4.1:" from matching "4.17:".
    QString body;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        body += QStringLiteral("<section><title><p>Глава %1</p></title>").arg(chapter);
        for (int p = 1; p <= 40; ++p)
            body += QStringLiteral("<p>Абзац %1.%2: достопримечательности переосвидетельствование "
                                   "высокопревосходительство неудовлетворительно человеконенавистничество.</p>")
                        .arg(chapter)
                        .arg(p);
        body += QStringLiteral("</section>");
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
                          "<description><title-info><book-title>Роман</book-title></title-info></description>"
                          "<body>%1</body></FictionBook>\n")
        .arg(body)
        .toUtf8();
}

class ReadingPage : public OpenBookTest {
protected:
    void startWithNovel(const Adjust& adjust = {})
    {
        startWith({{QStringLiteral("Роман"), {}, book(QStringLiteral("novel.fb2"), novel())}}, adjust);
    }
    bool checked(const char* name) { return form->command(QString::fromLatin1(name))->isChecked(); }
    // Puts the paragraph's first line on top; its position in the shown text.
    qint64 showParagraph(const QString& tag)
    {
        // Looks up the shown text, which holds no drawn hyphens, so the offset returned is the
        // same with hyphenation on or off.
        const qint64 at = views().richView().shownText().indexOf(tag);
        EXPECT_GE(at, 0) << qPrintable(tag);
        views().restorePosition(at);
        return at;
    }
    // Checks the view's document rather than shownText, because only the document holds the drawn
    // soft hyphens.
    bool hyphensDrawn() { return views().richView().document()->toPlainText().contains(kSoft); }
    reader::ReadingPageCommands& page() { return form->readerCommands().page(); }
};

// The stored Pos is the shown-text offset of the top line. It must not move when hyphenation
// changes how many characters the document holds.
TEST_F(ReadingPage, TheSameTopLineStoresTheSamePositionWithHyphenationOnAndOff)
{
    startWithNovel();
    EXPECT_TRUE(checked("mHyphenation")) << "on at the first start";
    EXPECT_TRUE(checked("mpHyphenation"));
    open(QStringLiteral("Роман"));
    ASSERT_TRUE(form->bookOpen());
    EXPECT_TRUE(hyphensDrawn());
    const qint64 top = showParagraph(QStringLiteral("Абзац 4.17:"));
    trigger("TlBtClose");
    const QString stored = value(QStringLiteral("Роман"), field::Pos);
    EXPECT_EQ(stored, QString::number(top));

    // The menu and popup items share one state; switching one also unchecks the other.
    trigger("mHyphenation");
    EXPECT_FALSE(checked("mHyphenation"));
    EXPECT_FALSE(checked("mpHyphenation"));
    open(QStringLiteral("Роман"));
    EXPECT_FALSE(hyphensDrawn());
    EXPECT_EQ(views().topLinePosition(), top) << "reopened at the same line";
    showParagraph(QStringLiteral("Абзац 4.17:"));
    trigger("TlBtClose");
    EXPECT_EQ(value(QStringLiteral("Роман"), field::Pos), stored);

    // Switched while reading: the same line stays on top and is stored.
    open(QStringLiteral("Роман"));
    // Switching while the book is open redraws the text but must keep the same line on top.
    trigger("mpHyphenation");
    EXPECT_TRUE(hyphensDrawn());
    EXPECT_EQ(views().topLinePosition(), top);
    trigger("mHyphenation");
    EXPECT_FALSE(hyphensDrawn());
    EXPECT_EQ(views().topLinePosition(), top);
    // Hyphenation is switched back on before closing, so the settings saved at close record it as
    // on.
    trigger("mHyphenation");
    trigger("TlBtClose");
    EXPECT_EQ(value(QStringLiteral("Роман"), field::Pos), stored);

    form->close();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->hyphenation);
}

TEST_F(ReadingPage, SavedAndCopiedTextHoldsNoneOfTheHyphensDrawn)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\b Extraordinarily} incomprehensible hyphenation characteristics\\par}";
    startWith({{QStringLiteral("Роман"), {}, book(QStringLiteral("novel.fb2"), novel())},
               {QStringLiteral("RTF"), {}, book(QStringLiteral("b.rtf"), rtf)}});
    open(QStringLiteral("Роман"));
    ASSERT_TRUE(hyphensDrawn());
    const QString whole = dir.file(QStringLiteral("whole.txt"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), whole);
    trigger("mSaveas");
    const QString savedText = QString::fromUtf8(table::readWholeFile(whole));
    EXPECT_FALSE(savedText.contains(kSoft));
    // The whole saved text must have no soft hyphens while the paragraph text itself stays
    // complete.
    EXPECT_TRUE(savedText.contains(QStringLiteral("Абзац 5.40: достопримечательности переосвидетельствование")));

    const qint64 from = views().richView().shownText().indexOf(QStringLiteral("Абзац 2.2:"));
    // Selects 120 characters of shown text starting at "Абзац 2.2:"; saved part and clipboard must
    // both equal that plain slice.
    views().richView().selectShownRange(int(from), int(from) + 120);
    const QString part = dir.file(QStringLiteral("part.txt"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), part);
    trigger("mpSaveAs");
    EXPECT_EQ(QString::fromUtf8(table::readWholeFile(part)), views().richView().shownText().mid(from, 120));
    trigger("ButCopyClip");
    EXPECT_EQ(QApplication::clipboard()->text(), views().richView().shownText().mid(from, 120));
    trigger("TlBtClose");

    open(QStringLiteral("RTF"));
    ASSERT_TRUE(hyphensDrawn());
    const QString out = dir.file(QStringLiteral("out.rtf"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), out);
    trigger("mSaveas");
    const QByteArray written = table::readWholeFile(out);
    EXPECT_TRUE(written.contains("incomprehensible hyphenation characteristics")) << written.constData();
    // None of the RTF forms of a soft hyphen may appear: the optional-hyphen control word, the
    // Unicode escape for 173, or the hex escape.
    EXPECT_FALSE(written.contains("\\-") || written.contains("\\u173") || written.contains("\\'ad")) << written.constData();
}

TEST_F(ReadingPage, NightModeDarkensBothViewsAndGivesTheStoredLookBack)
{
    startWithNovel([](settings::ProgramSettings& s) { s.background = settings::WinColor::fromQColor(QColor(250, 245, 230), s.background); });
    open(QStringLiteral("Роман"));
    const QColor day(250, 245, 230);
    EXPECT_EQ(views().richView().palette().color(QPalette::Base), day);
    trigger("mNight");
    EXPECT_TRUE(checked("mNight"));
    EXPECT_TRUE(checked("mpNight"));
    // Night mode darkens both views, not just the visible one: the base lightness must be below 60
    // and the text lightness above 150, on QColor's 0–255 scale.
    for (QWidget* view : {static_cast<QWidget*>(&views().richView()), static_cast<QWidget*>(&views().fastView())}) {
        EXPECT_LT(view->palette().color(QPalette::Base).lightness(), 60);
        EXPECT_GT(view->palette().color(QPalette::Text).lightness(), 150);
    }
    // Night mode only changes the palettes; the stored background colour keeps the day value.
    EXPECT_EQ(form->settings().background.toQColor(), day) << "the stored background is untouched";
    trigger("mpNight");
    EXPECT_FALSE(checked("mNight"));
    EXPECT_EQ(views().richView().palette().color(QPalette::Base), day);

    // Turned on again before closing, so the saved settings record night mode as on.
    trigger("mNight");
    form->close();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->nightMode);
    EXPECT_EQ(saved->background.toQColor(), day);

    // The next start applies it again.
    ASSERT_TRUE(start({catalogueFile}, {}, [&](settings::ProgramSettings& s) { s = *saved; }));
    EXPECT_TRUE(checked("mNight"));
    EXPECT_TRUE(views().nightMode());
    EXPECT_LT(views().richView().palette().color(QPalette::Base).lightness(), 60);
}

TEST_F(ReadingPage, FontStepsGoThroughTheStandardSizesKeepThePlaceAndAreStored)
{
    const struct {
        int from, direction, to;
    } steps[] = {{10, +1, 11}, {12, +1, 14}, {13, +1, 14}, {13, -1, 12}, {8, -1, 8}, {72, +1, 72},
                 {36, -1, 28}, {100, -1, 72}, {6, +1, 8}};
    for (const auto& s : steps)
        EXPECT_EQ(reader::ReadingPageCommands::steppedFontSize(s.from, s.direction), s.to) << s.from << " " << s.direction;

    startWithNovel([](settings::ProgramSettings& s) { s.richFont.size = 10; });
    // mLarger answers both Ctrl+= and Ctrl++, so it works with or without Shift.
    EXPECT_EQ(form->command(QStringLiteral("mLarger"))->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+=")), QKeySequence(QStringLiteral("Ctrl++"))}));
    EXPECT_EQ(form->command(QStringLiteral("mSmaller"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+-")));
    open(QStringLiteral("Роман"));
    const qint64 top = showParagraph(QStringLiteral("Абзац 3.5:"));
    trigger("mLarger");
    EXPECT_EQ(views().richView().font().pointSize(), 11);
    EXPECT_EQ(form->settings().richFont.size, 11);
    EXPECT_EQ(views().topLinePosition(), top);
    // The popup item steps from 11 to 12, then the menu item goes on to 14, skipping 13.
    trigger("mpLarger");
    trigger("mLarger");
    EXPECT_EQ(views().richView().font().pointSize(), 14);
    trigger("mSmaller");
    EXPECT_EQ(views().richView().font().pointSize(), 12);
    EXPECT_EQ(form->settings().richFont.size, 12);
    EXPECT_EQ(views().topLinePosition(), top);
    trigger("TlBtClose");

    // The fast view steps its own font; the rich view's stays.
    form->command(QStringLiteral("mFastRead"))->setChecked(true);
    // Starts a new catalogue with fastRead on; the font sizes are seeded so the fast view's step
    // can be told apart from the rich one.
    startWith({{QStringLiteral("Книга"), {}, book(QStringLiteral("a.txt"), bookLines(400, 50))}},
              [](settings::ProgramSettings& s) {
                  s.fastFont.size = 14;
                  s.richFont.size = 12;
                  s.fastRead = true;
              });
    open(QStringLiteral("Книга"));
    ASSERT_TRUE(views().fastViewInUse());
    views().restorePosition(5000);
    trigger("mSmaller");
    EXPECT_EQ(views().fastView().font().pointSize(), 12);
    EXPECT_EQ(form->settings().fastFont.size, 12);
    EXPECT_EQ(form->settings().richFont.size, 12);
    EXPECT_EQ(views().topLinePosition(), 5000);
}

TEST_F(ReadingPage, TheStatusBarShowsThePercentageReadAsTheUserPages)
{
    // 400 lines of 50 bytes: line 200 starts at 10 000 of 20 000 bytes.
    startWith({{QStringLiteral("Книга"), {}, book(QStringLiteral("a.txt"), bookLines(400, 50))}});
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast view" : "rich view");
        form->command(QStringLiteral("mFastRead"))->setChecked(fast);
        open(QStringLiteral("Книга"));
        ASSERT_TRUE(form->bookOpen());
        EXPECT_EQ(form->statusPanelText(5), QStringLiteral("0%"));
        views().restorePosition(10000);
        EXPECT_EQ(form->statusPanelText(5), QStringLiteral("50%"));
        views().restorePosition(15000);
        EXPECT_EQ(form->statusPanelText(5), QStringLiteral("75%"));
        trigger("TlBtClose");
        // Closing the book clears the panel, and the last percentage is stored in the row as "75".
        EXPECT_EQ(form->statusPanelText(5), QString());
        EXPECT_EQ(value(QStringLiteral("Книга"), field::Percent), QStringLiteral("75"));
        // Resets the stored position, so the next pass opens at the top and starts from 0%.
        setField(QStringLiteral("Книга"), field::Pos, 0);
    }
}

TEST_F(ReadingPage, WithoutADictionaryHyphenationIsDisabledAndSaysWhyAndReadingWorks)
{
    const QString folder = dir.file(QStringLiteral("no-dictionaries"));
    // The folder does not exist. The variable is read while the form starts, so it can be unset
    // straight afterwards.
    qputenv("FOLIANTO_HYPHEN_DIR", folder.toLocal8Bit());
    startWithNovel();
    qunsetenv("FOLIANTO_HYPHEN_DIR");
    const QString why = QStringLiteral("Словарь переносов не найден: ") + folder
                        + QStringLiteral("/hyph_ru_RU.dic. Установите пакет hyphen-ru.");
    // Both the menu and the popup items are disabled and unchecked, and their tooltip names the
    // missing dictionary file.
    for (const char* item : {"mHyphenation", "mpHyphenation"}) {
        QAction* a = form->command(QString::fromLatin1(item));
        EXPECT_FALSE(a->isEnabled()) << item;
        EXPECT_FALSE(a->isChecked()) << item;
        EXPECT_EQ(a->toolTip(), why) << item;
    }
    open(QStringLiteral("Роман"));
    ASSERT_TRUE(form->bookOpen());
    // Without a dictionary the book still opens whole, just without drawn hyphens, and its
    // position is stored as usual.
    EXPECT_TRUE(views().richView().shownText().contains(QStringLiteral("Абзац 5.40:")));
    EXPECT_FALSE(hyphensDrawn());
    const qint64 top = showParagraph(QStringLiteral("Абзац 2.3:"));
    trigger("TlBtClose");
    EXPECT_EQ(value(QStringLiteral("Роман"), field::Pos), QString::number(top));
    form->close();
    ASSERT_TRUE(saved);
    // The setting saved at close keeps hyphenation on, even though the items were disabled.
    EXPECT_TRUE(saved->hyphenation) << "the wish is kept for when a dictionary is installed";
}

TEST_F(ReadingPage, TheItemsAreInTheBookMenuAndTheReadingPopup)
{
    startWithNovel();
    // The popup copies keep the menu captions but carry no shortcut; an empty string compares
    // equal to an empty QKeySequence.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool checkable;
    } items[] = {
        {"mHyphenation", "Перенос с&лов", "Ctrl+Shift+H", true},
        {"mpHyphenation", "Перенос с&лов", "", true},
        {"mNight", "&Ночной режим", "Ctrl+Shift+N", true},
        {"mpNight", "&Ночной режим", "", true},
        {"mLarger", "Крупнее", "Ctrl+=", false},
        {"mpLarger", "Крупнее", "", false},
        {"mSmaller", "Мельче", "Ctrl+-", false},
        {"mpSmaller", "Мельче", "", false},
    };
    for (const auto& i : items) {
        QAction* a = form->command(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.shortcut))) << i.name;
        EXPECT_EQ(a->isCheckable(), i.checkable) << i.name;
    }
}

} // namespace
} // namespace folianto::test
