// Find, the filter by a cell and the composed filter, through the catalogue view's commands.

#include "CatalogueFixtures.h"
#include "CatalogueViewFixture.h"
#include "catalogue/FilterCommands.h"

namespace folianto::test {
namespace {

namespace f = catalogue::field;
using catalogue::FilterCommands;

// Rows give title, author, topic, size and percent. Бета has no topic. Бета and Гамма differ only
// in the case of their author. Дельта has no percent.
class CatalogueFilter : public CatalogueViewTest {
protected:
    void SetUp() override
    {
        open({{QStringLiteral("Альфа"), QStringLiteral("O'Brien"), QStringLiteral("Проза"), 500, 100},
              {QStringLiteral("Бета"), QStringLiteral("Пушкин"), {}, 1500, 37},
              {QStringLiteral("Гамма"), QStringLiteral("ПУШКИН"), QStringLiteral("Поэзия"), 2000, 0},
              {QStringLiteral("Дельта"), QStringLiteral("Толстой"), QStringLiteral("Проза"), 700, {}}});
    }
};

TEST_F(CatalogueFilter, CellFilterQuotesTheValueAndShowsItInTheCaption)
{
    // The filter takes its value from the current row's cell in the selected column.
    ds().locate(f::BookName, QStringLiteral("Альфа"));
    selectColumn(f::Author);
    click(*mpFilter);
    // The apostrophe in O'Brien is doubled inside the quoted value. The caption below shows it as
    // plain text under the column title Автор.
    EXPECT_EQ(ds().filterText(), QStringLiteral("_Author='O''Brien'"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Альфа")});
    // The popup item and the main menu item stay in step, both checked and with the same caption.
    for (QAction* a : {mpFilter.get(), mFilter.get()}) {
        EXPECT_TRUE(a->isChecked());
        EXPECT_EQ(a->text(), QStringLiteral("&Фильтр:Автор=O'Brien"));
    }
    EXPECT_FALSE(mpFiltGroup->isChecked());
}

TEST_F(CatalogueFilter, EmptyCellFiltersByNullAndTheSameItemSwitchesItOffOnTheSameRow)
{
    ds().locate(f::BookName, QStringLiteral("Бета"));
    selectColumn(f::Topic);
    click(*mFilter); // the main menu's item works as the popup's
    // An empty cell becomes a null test rather than a comparison with an empty string. The caption
    // calls it "пусто".
    EXPECT_EQ(ds().filterText(), QStringLiteral("_Topic=null"));
    EXPECT_EQ(mpFilter->text(), QStringLiteral("&Фильтр:Тема=пусто"));
    EXPECT_TRUE(mpFilter->isChecked());

    // A second click on the same item switches the filter off, and the cursor stays on the row it
    // was on.
    click(*mpFilter);
    EXPECT_FALSE(ds().filtered());
    EXPECT_EQ(titles().size(), 4);
    EXPECT_EQ(current(), QStringLiteral("Бета"));
    for (QAction* a : {mpFilter.get(), mFilter.get()}) {
        EXPECT_FALSE(a->isChecked());
        EXPECT_EQ(a->text(), QStringLiteral("&Фильтр"));
    }
}

TEST_F(CatalogueFilter, CaseRuleDecidesWhetherOtherCasesPass)
{
    // Case-insensitive, Пушкин and ПУШКИН both pass, giving 2 rows. Case-sensitive, only Бета
    // passes. The second click switches the filter off, so each round starts unfiltered.
    for (const bool sensitive : {false, true}) {
        SCOPED_TRACE(sensitive);
        cat.setCaseSensitive(sensitive);
        ds().locate(f::BookName, QStringLiteral("Бета"));
        selectColumn(f::Author);
        click(*mpFilter);
        EXPECT_EQ(titles().size(), sensitive ? 1 : 2);
        click(*mpFilter);
    }
}

TEST_F(CatalogueFilter, CellFilterClosesAnOpenBookFirst)
{
    // The fake host reports an open book, so the filter must close it before filtering.
    host.open = true;
    selectColumn(f::Author);
    click(*mpFilter);
    EXPECT_EQ(host.bookCloses, 1);
    click(*mpFilter); // switching off closes nothing
    EXPECT_EQ(host.bookCloses, 1);
}

TEST_F(CatalogueFilter, ComposedFilterReplacesTheCellFilter)
{
    // Size above 1000 matches Бета and Гамма, and percent 100 matches Альфа. That gives three rows
    // in storage order, with Дельта left out.
    host.filterList = {QStringLiteral(" _Size > '1000'"), QStringLiteral("or _Percent = '100'")};
    selectColumn(f::Author);
    click(*mpFilter);
    // Switching on the composed filter unchecks both cell-filter items and resets their caption.
    click(*mpFiltGroup);
    EXPECT_TRUE(mpFiltGroup->isChecked());
    EXPECT_FALSE(mpFilter->isChecked());
    EXPECT_FALSE(mFilter->isChecked());
    EXPECT_EQ(mpFilter->text(), QStringLiteral("&Фильтр"));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")}));
}

TEST_F(CatalogueFilter, UnreadableComposedListIsReportedAndLeavesTheFilterOffAndTheListKept)
{
    // Each list fails in a different way: its syntax, an unknown field, or a value that does not
    // convert.
    const QStringList broken[] = {
        {QStringLiteral("( _Size > '1000'")},             // an unbalanced parenthesis
        {QStringLiteral(" _Gone='x'")},                    // a field the catalogue lacks
        {QStringLiteral(" _Size > 'много'")},              // not a number
    };
    for (const QStringList& list : broken) {
        SCOPED_TRACE(list.first().toStdString());
        host.filterList = list;
        ui.expectMessage(QStringLiteral("Фильтр некорректный!"));
        click(*mpFiltGroup);
        EXPECT_FALSE(ds().filtered());
        EXPECT_FALSE(mpFiltGroup->isChecked());
        EXPECT_EQ(titles().size(), 4);
        // The broken list is not cleared, so it can still be edited and retried.
        EXPECT_EQ(host.filterList, list);
    }
}

TEST_F(CatalogueFilter, FindGoesToTheFirstRowInTheActiveOrderAmongFilteredRows)
{
    cat.setCaseSensitive(false);
    // A descending title index makes the order Дельта, Гамма, Бета, Альфа, so the first match of
    // "пуш" in that order is Гамма, not Бета.
    ds().addIndex(QStringLiteral("d_BookName"), f::BookName, true);
    ds().setIndexName(QStringLiteral("d_BookName"));
    ds().locate(f::BookName, QStringLiteral("Альфа"));
    selectColumn(f::Author);
    ui.expectInput(QStringLiteral("Поиск по полю Автор"), QStringLiteral("Введите образец поиска:"),
                   QStringLiteral("пуш"), QStringLiteral("O'Brien"));
    commands.filter().mpFindClick();
    EXPECT_EQ(current(), QStringLiteral("Гамма")); // case ignored; descending order

    // Case-sensitive, the lowercase "пуш" matches neither Пушкин nor ПУШКИН. The search reports a
    // miss and the cursor stays on Гамма.
    cat.setCaseSensitive(true);
    ui.expectInput(QStringLiteral("Поиск по полю Автор"), QStringLiteral("Введите образец поиска:"),
                   QStringLiteral("пуш"));
    ui.expectMessage(QStringLiteral("Запись не найдена!"));
    commands.filter().mpFindClick();
    EXPECT_EQ(current(), QStringLiteral("Гамма")); // the cursor stays
}

TEST_F(CatalogueFilter, FindOnANumberColumnComparesNumbers)
{
    // The size column is titled Всего in the grid, and the prompt uses that title.
    selectColumn(f::Size);
    ui.expectInput(QStringLiteral("Поиск по полю Всего"), QStringLiteral("Введите образец поиска:"),
                   QStringLiteral("700"));
    commands.filter().mpFindClick();
    EXPECT_EQ(current(), QStringLiteral("Дельта"));

    // "70" finds nothing even though Дельта's size is 700. That shows a numeric equality test, not
    // a prefix match on text.
    ui.expectInput(QStringLiteral("Поиск по полю Всего"), QStringLiteral("Введите образец поиска:"),
                   QStringLiteral("70"));
    ui.expectMessage(QStringLiteral("Запись не найдена!"));
    commands.filter().mpFindClick();

    // A pattern that is no number reaches the error box.
    ErrorCollector errors;
    // The collector is installed over ui for the rest of the test, so the error box is caught with
    // its text instead of being scripted.
    InstalledInteraction collecting(errors);
    errors.expectInput(QStringLiteral("Поиск по полю Всего"), QStringLiteral("Введите образец поиска:"),
                       QStringLiteral("семь"));
    // A non-numeric pattern must be reported through the interaction, not thrown out of the click
    // handler.
    EXPECT_NO_THROW(commands.filter().mpFindClick());
    EXPECT_EQ(errors.errors.size(), 1);
    // It names the column as the grid shows it, not the field behind it.
    EXPECT_EQ(errors.errors.value(0), QStringLiteral("Значение \"семь\" не подходит для поля Всего"));
}

} // namespace
} // namespace folianto::test
