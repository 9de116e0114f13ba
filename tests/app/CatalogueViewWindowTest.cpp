// The catalogue view's commands as the window offers them: each through its item or the grid.

#include "FormBookFixture.h"
#include "catalogue/FilterCommands.h"
#include "catalogue/GridLook.h"
#include "catalogue/TablePage.h"
#include "catalogue/TopicCommands.h"
#include "util/TFormTopic.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace folianto::test {
namespace {

namespace f = catalogue::field;

// Runs the catalogue window's sort, filter, find, topic and table commands through their menu
// items, popup items, header clicks and dialogs on a three-row catalogue. SetUp writes the rows
// straight to a file with Dataset and starts the form on it. Two rows share the author Пушкин, and
// the topics "Проза" and "проза" differ only in case. selectColumn puts the grid's current cell on
// the current record, turning the one-based recNo into a zero-based model row. timerFires invokes
// the title-click timer's timeout directly instead of waiting for it.
class CatalogueViewWindow : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        const QString path = dir.file(QStringLiteral("w.bon"));
        table::Dataset file;
        file.setFieldDefs(catalogue::catalogueFieldDefs());
        file.createEmpty();
        const QStringList rows[] = {{QStringLiteral("Б"), QStringLiteral("Чехов"), QStringLiteral("Проза")},
                                    {QStringLiteral("А"), QStringLiteral("Пушкин"), QStringLiteral("Поэзия")},
                                    {QStringLiteral("В"), QStringLiteral("Пушкин"), QStringLiteral("проза")}};
        for (const QStringList& r : rows) {
            file.append();
            file.setValue(f::BookName, r[0]);
            file.setValue(f::Author, r[1]);
            file.setValue(f::Topic, r[2]);
            file.post();
        }
        file.saveToFile(path);
        ASSERT_TRUE(start({path}));
    }
    int column(const QString& field) { return ds().fieldIndex(field); }
    void selectColumn(const QString& field)
    {
        form->grid()->setCurrentIndex(form->grid()->model()->index(ds().recNo() - 1, column(field)));
    }
    void clickTitle(const QString& field) { Q_EMIT form->grid()->horizontalHeader()->sectionClicked(column(field)); }
    void timerFires() { QMetaObject::invokeMethod(form->titleClickTimer(), "timeout", Qt::DirectConnection); }
};

TEST_F(CatalogueViewWindow, TitleClickSortsOnceWithinTheGuardAndMarksTheTitle)
{
    clickTitle(f::Author);
    clickTitle(f::Author); // within the 500 ms
    EXPECT_EQ(form->settings().indexName, QStringLiteral("_Author"));
    // Before the timer fires, further clicks are ignored, so the index stays ascending. After it
    // fires, the same title switches to descending, shown by the d prefix and the header's title
    // colour.
    timerFires();
    clickTitle(f::Author);
    EXPECT_EQ(form->settings().indexName, QStringLiteral("d_Author"));
    auto* header = dynamic_cast<catalogue::GridHeader*>(form->grid()->horizontalHeader());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleTextColor(column(f::Author)), catalogue::colour::Descending);
}

TEST_F(CatalogueViewWindow, DoubleClickAfterATitleClickOpensNothing)
{
    clickTitle(f::Author);
    Q_EMIT form->grid()->doubleClicked(form->grid()->currentIndex()); // a book open would prompt
    EXPECT_FALSE(form->bookOpen());
}

TEST_F(CatalogueViewWindow, CellFilterThroughThePopupKeepsTheMainMenuInStep)
{
    ds().locate(f::BookName, QStringLiteral("А"));
    selectColumn(f::Author);
    triggerCommand(*form, "mpFilter");
    // Filtering on the author cell of row А keeps the two Пушкин rows. The popup's filter and the
    // main menu's item share one state, so switching it off through mFilter brings back all three
    // rows and unchecks mpFilter.
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_EQ(form->command(QStringLiteral("mFilter"))->text(), QStringLiteral("&Фильтр:Автор=Пушкин"));
    EXPECT_TRUE(form->command(QStringLiteral("mFilter"))->isChecked());
    triggerCommand(*form, "mFilter");
    EXPECT_EQ(ds().recordCount(), 3);
    EXPECT_FALSE(form->command(QStringLiteral("mpFilter"))->isChecked());
}

TEST_F(CatalogueViewWindow, AFilterChangeKeepsTheUsersColumn)
{
    ds().locate(f::BookName, QStringLiteral("А"));
    selectColumn(f::Author);
    triggerCommand(*form, "mpFilter"); // on and off: the grid's rows change both times
    EXPECT_EQ(form->grid()->currentIndex().column(), column(f::Author));
    triggerCommand(*form, "mFilter");
    EXPECT_EQ(form->grid()->currentIndex().column(), column(f::Author));
    // The next command acts on that column.
    ui.expectInput(QStringLiteral("Поиск по полю Автор"), QStringLiteral("Введите образец поиска:"), std::nullopt);
    triggerCommand(*form, "mpFind");
    ui.verifyAllConsumed();
}

TEST_F(CatalogueViewWindow, ComposedFilterHidingEveryRowCanBeSwitchedOff)
{
    form->settings().filterConditions = {QStringLiteral(" _Author='Гоголь'")};
    form->UpdateViewState();
    triggerCommand(*form, "mpFiltGroup");
    // No row has the author Гоголь, so the first trigger empties the grid, and the second must
    // still turn the filter off.
    EXPECT_EQ(ds().recordCount(), 0);
    triggerCommand(*form, "mpFiltGroup");
    EXPECT_EQ(ds().recordCount(), 3);
}

TEST_F(CatalogueViewWindow, FindThroughTheMenu)
{
    selectColumn(f::BookName);
    ui.expectInput(QStringLiteral("Поиск по полю Книга"), QStringLiteral("Введите образец поиска:"),
                   QStringLiteral("В"));
    // The pattern В is matched against the BookName column chosen above, and the cursor moves to
    // the matching row.
    triggerCommand(*form, "mFind");
    EXPECT_EQ(ds().asString(f::BookName), QStringLiteral("В"));
}

TEST_F(CatalogueViewWindow, SortListThroughTheExtendedMenu)
{
    form->settings().sortFields = {f::Author, f::BookName};
    form->UpdateViewState();
    triggerCommand(*form, "mpSortGroup");
    // The sort list becomes an index name made of the prefixed fields joined by a semicolon.
    // Sorted by author, then title, row А (Пушкин) comes first, ahead of В (Пушкин) and Б (Чехов).
    EXPECT_EQ(form->settings().indexName, QStringLiteral("_Author;_BookName"));
    ds().first();
    EXPECT_EQ(ds().asString(f::BookName), QStringLiteral("А"));
}

TEST_F(CatalogueViewWindow, TopicWindowRebuildsAStaleCacheWhenShown)
{
    ui.expectDialog(QStringLiteral("Темы, разделы, жанры..."), [](QDialog& d) {
        d.show(); // the page rebuilds the stale cache as it is shown
        auto* list = d.findChild<QListWidget*>(QStringLiteral("LbTopic"));
        ASSERT_TRUE(list);
        // There are only two topics although the rows hold three different strings, so "Проза" and
        // "проза" are counted as one entry.
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(d.width(), 320);
        EXPECT_GT(d.maximumHeight(), 287); // resizable
        d.findChild<QPushButton*>(QStringLiteral("ButFilterTopic"))->click();
    });
    triggerCommand(*form, "mpTopic");
    // After the dialog closes, the cache is no longer marked stale. The chosen topic becomes both
    // the dataset filter and the caption of the main filter item.
    EXPECT_FALSE(form->catalogueCommands().topicCacheStale());
    EXPECT_EQ(ds().filterText(), QStringLiteral("_Topic='Поэзия'"));
    EXPECT_EQ(form->command(QStringLiteral("mFilter"))->text(), QStringLiteral("&Фильтр:Тема=Поэзия"));
}

TEST_F(CatalogueViewWindow, TablePageStoresTheListsOnOkDroppingUnknownFields)
{
    form->settings().sortFields = {QStringLiteral("_Gone"), f::Author};
    ui.expectDialog(QStringLiteral("Работа с таблицей"), [](QDialog& d) {
        auto* filters = d.findChild<QListWidget*>(QStringLiteral("LbFilt"));
        ASSERT_TRUE(filters);
        filters->addItem(QStringLiteral(" _Author='Пушкин'"));
    });
    triggerCommand(*form, "mDefTable");
    // _Gone is not a catalogue field, so accepting the page drops it from the sort list. The added
    // filter condition is kept and enables the group filter command.
    EXPECT_EQ(form->settings().sortFields, QStringList{f::Author});
    EXPECT_EQ(form->settings().filterConditions, QStringList{QStringLiteral(" _Author='Пушкин'")});
    EXPECT_TRUE(enabled("mpFiltGroup"));
}

} // namespace
} // namespace folianto::test
