// "Поиск по &тексту книг..." in the main window: asked through the scripted prompts, the grid
// narrowed to the found rows best first, and "&Фильтр" undoing it.

#include "SearchWindowFixture.h"

#include <QAction>
#include <QStatusBar>

namespace folianto::test {
namespace {

// Adds an eighth book that names the whale once, among much text about rain. A query then matches
// two books, so their order in the grid can be checked.
class SearchWindowTest : public SearchWindowFixture {
protected:
    void SetUp() override
    {
        SearchWindowFixture::SetUp();
        books = writeSevenBooks(dir);
        // One mention followed by thirty repeats of unrelated text gives this book a far lower
        // share of the word than Кит, so it is expected second.
        const QString once = QStringLiteral("Кашалот мелькнул вдали один раз. ") +
                             QStringLiteral("Потом долго шёл дождь над морем и палубой. ").repeated(30);
        books.push_back({QStringLiteral("Редкий кашалот"), QStringLiteral("Лондон"),
                         dir.write(QStringLiteral("books/once.txt"), codepage::toCp1251(once))});
        writeCatalogue(cataloguePath, books);
        ASSERT_TRUE(start({cataloguePath}));
    }

    std::vector<CatalogueBook> books;
};

// The scripted prompt supplies the words. Afterwards only the two matching rows remain, in ranked
// order. The filter command is checked, and its popup caption names the query. The status bar
// gives the count and the progress bar is hidden. Triggering the popup filter entry clears the
// search and brings back all eight rows.
TEST_F(SearchWindowTest, NarrowsTheGridBestFirstAndFilterUndoesIt)
{
    ui.expectInput(kSearchCaption, kSearchPrompt, QStringLiteral("кашалоты"));
    triggerCommand(*form, "mSearchText");
    ui.verifyAllConsumed();
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("Кит"), QStringLiteral("Редкий кашалот")}));
    EXPECT_TRUE(form->command(QStringLiteral("mFilter"))->isChecked());
    EXPECT_EQ(form->command(QStringLiteral("mpFilter"))->text(), QStringLiteral("&Фильтр:Текст=кашалоты"));
    EXPECT_EQ(form->statusMessage(), QStringLiteral("Найдено книг: 2"));
    EXPECT_FALSE(form->progressBarShown());
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("home/.qttest/cache/Folianto"))).isEmpty());

    triggerCommand(*form, "mpFilter");
    EXPECT_EQ(ds().recordCount(), 8);
    EXPECT_FALSE(form->command(QStringLiteral("mFilter"))->isChecked());
    EXPECT_EQ(form->command(QStringLiteral("mFilter"))->text(), QStringLiteral("&Фильтр"));
}

// After the filter is switched off, the popup search offers the previous query as its default.
// Answering with nullopt gives no words, so the grid keeps all eight rows.
TEST_F(SearchWindowTest, FromTheGridPopupWithThePreviousWordsOffered)
{
    ui.expectInput(kSearchCaption, kSearchPrompt, QStringLiteral("\"ночной поезд\""));
    triggerCommand(*form, "mpSearchText");
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Поезд")});
    triggerCommand(*form, "mFilter");
    ui.expectInput(kSearchCaption, kSearchPrompt, std::nullopt, QStringLiteral("\"ночной поезд\""));
    triggerCommand(*form, "mpSearchText");
    EXPECT_EQ(ds().recordCount(), 8);
}

// Neither a stop-word query nor a query with no hits narrows the grid or checks the filter. Each
// one shows its own message instead.
TEST_F(SearchWindowTest, NothingFoundAndStopWordsLeaveTheGridAsItWas)
{
    ui.expectInput(kSearchCaption, kSearchPrompt, QStringLiteral("и в на"));
    ui.expectMessage(QStringLiteral("В запросе нет слов для поиска: одни служебные слова или знаки."));
    triggerCommand(*form, "mSearchText");
    ui.expectInput(kSearchCaption, kSearchPrompt, QStringLiteral("бегемот"));
    ui.expectMessage(QStringLiteral("Книги с такими словами не найдены."));
    triggerCommand(*form, "mSearchText");
    EXPECT_EQ(ds().recordCount(), 8);
    EXPECT_FALSE(form->command(QStringLiteral("mFilter"))->isChecked());
}

TEST_F(SearchWindowTest, UnreadableBooksAreCountedInTheStatusBar)
{
    // Cutting the zip to 10 bytes makes it unreadable. The search still finds Кот, and the status
    // message adds the number of books that could not be read.
    ASSERT_TRUE(QFile(books[6].file).resize(10)); // the zip is damaged
    ui.expectInput(kSearchCaption, kSearchPrompt, QStringLiteral("кот"));
    triggerCommand(*form, "mSearchText");
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Кот")});
    EXPECT_EQ(form->statusMessage(), QStringLiteral("Найдено книг: 1 (не прочитано книг: 1)"));
}

} // namespace
} // namespace folianto::test
