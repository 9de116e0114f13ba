// The page `ShTab`: columns, the sort list and the composed-filter builder.

#include "CatalogueViewFixture.h"
#include "catalogue/TablePage.h"
#include "support/FixedClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace folianto::test {
namespace {

namespace f = catalogue::field;
using catalogue::TablePage;

class TablePageTest : public CatalogueViewTest {
protected:
    void SetUp() override
    {
        // Four books are given as title, author, an empty value, size and percent. В and Г have no
        // author, and Г has no percent.
        open({{QStringLiteral("А"), QStringLiteral("Пушкин"), {}, 500, 100},
              {QStringLiteral("Б"), QStringLiteral("Чехов"), {}, 1500, 37},
              {QStringLiteral("В"), {}, {}, 2000, 0},
              {QStringLiteral("Г"), {}, {}, 700, {}}});
    }
    QWidget sheet;
    // The page works on the catalogue's dataset and grid through TablePageServices.
    TablePage page{&sheet, catalogue::TablePageServices{&cat.Ds(), &grid, {}, {}}};

    void field(const QString& title)
    {
        // value(0) gives a null item when the title is not found, which leaves the list with no
        // current item.
        page.LbFld()->setCurrentItem(page.LbFld()->findItems(title, Qt::MatchExactly).value(0));
    }
    void add(const QString& title, const QString& op, const QString& value)
    {
        field(title);
        page.CbEq()->setCurrentText(op);
        page.EdVal()->setText(value);
        page.ButAddFiltClick();
    }
    QStringList conditions() const { return page.values().filterConditions; }
};

TEST_F(TablePageTest, FieldListAndValuesInAndOut)
{
    // The list holds eight fields, each by its display title; Книга is the title of _BookName.
    ASSERT_EQ(page.LbFld()->count(), 8);
    EXPECT_EQ(page.LbFld()->item(0)->text(), QStringLiteral("Книга"));
    // The unknown sort field _Gone is dropped. A filter condition that is present enables the test
    // button.
    page.setValues({{f::Author, QStringLiteral("_Gone"), f::BookName}, {QStringLiteral(" _Size > '1'")}});
    EXPECT_EQ(page.LbSort()->count(), 2);
    EXPECT_EQ(page.values().sortFields, (QStringList{f::Author, f::BookName})); // the unknown entry is gone
    EXPECT_TRUE(page.ButDelSort()->isEnabled());
    EXPECT_TRUE(page.ButTestFilt()->isEnabled());
}

TEST_F(TablePageTest, ColumnTitleAndVisibilityChangeAtOnceAndTheFieldListKeepsItsTitles)
{
    page.setValues({});
    field(QStringLiteral("Автор"));
    EXPECT_EQ(page.EdDisplay()->text(), QStringLiteral("Автор"));
    EXPECT_TRUE(page.ChVis()->isChecked());
    page.EdDisplay()->setText(QStringLiteral("Писатель"));
    // The column title and visibility are applied to the grid at once. An empty title is ignored,
    // and the field list keeps showing the original title.
    page.ButColumnClick();
    EXPECT_EQ(model.headerData(ds().fieldIndex(f::Author), Qt::Horizontal).toString(), QStringLiteral("Писатель"));
    page.ChVis()->click();
    EXPECT_TRUE(grid.isColumnHidden(ds().fieldIndex(f::Author)));
    page.EdDisplay()->clear(); // an empty title leaves it
    page.ButColumnClick();
    EXPECT_EQ(model.headerData(ds().fieldIndex(f::Author), Qt::Horizontal).toString(), QStringLiteral("Писатель"));
    EXPECT_EQ(page.LbFld()->item(1)->text(), QStringLiteral("Автор"));
}

TEST_F(TablePageTest, SortListRefusesAFieldTwice)
{
    page.setValues({});
    EXPECT_FALSE(page.ButDelSort()->isEnabled());
    field(QStringLiteral("Книга"));
    page.ButAddSortClick();
    field(QStringLiteral("Автор"));
    page.ButAddSortClick();
    field(QStringLiteral("Книга"));
    ui.expectMessage(QStringLiteral("Уже есть"));
    // A duplicate is refused with a message, and the selection moves to the existing entry at row
    // 0, so the delete that follows removes Книга.
    page.ButAddSortClick();
    EXPECT_EQ(page.LbSort()->currentRow(), 0);
    page.ButDelSortClick();
    EXPECT_EQ(page.values().sortFields, QStringList{f::Author});
}

TEST_F(TablePageTest, BuilderMakesTheFormsAndChecksNumbersAndDates)
{
    page.setValues({});
    // The value is trimmed, and "=" with * at both ends becomes a like with % at both ends. The
    // first condition gets a leading space instead of a connective. Ch1 adds an opening bracket,
    // Ch2 adds a closing one. "<>" with no value becomes a null test. An empty number and the date
    // 31.02 are rejected with a message and add nothing.
    add(QStringLiteral("Книга"), QStringLiteral("="), QStringLiteral("  *мир*  "));
    EXPECT_EQ(page.EdVal()->text(), QStringLiteral("*мир*"));
    ui.expectMessage(QStringLiteral("Неверное число!"));
    add(QStringLiteral("Всего"), QStringLiteral(">"), QString());
    page.RbOr()->setChecked(true);
    page.Ch2()->setChecked(true);
    add(QStringLiteral("Всего"), QStringLiteral(">"), QStringLiteral("700"));
    page.RbAnd()->setChecked(true);
    page.Ch1()->setChecked(true);
    page.Ch2()->setChecked(false);
    ui.expectMessage(QStringLiteral("Неверная дата!"));
    add(QStringLiteral("Начало"), QStringLiteral("="), QStringLiteral("31.02.2003"));
    add(QStringLiteral("Начало"), QStringLiteral("="), QStringLiteral("01.02.2003"));
    add(QStringLiteral("Начало"), QStringLiteral("<>"), QString());
    EXPECT_EQ(conditions(), (QStringList{QStringLiteral(" _BookName like '%мир%'"), QStringLiteral("or _Size > '700')"),
                                         QStringLiteral("and(_First = '01.02.2003'"),
                                         QStringLiteral("and(_First<> null")}));

    page.LbFilt()->setCurrentRow(0);
    // The condition that becomes first swaps its "or" for a leading space, and the selection stays
    // at row 0.
    page.ButDelFiltClick(); // the next one loses its connective
    EXPECT_EQ(conditions().first(), QStringLiteral(" _Size > '700')"));
    EXPECT_EQ(page.LbFilt()->currentRow(), 0);
}

TEST_F(TablePageTest, ValueBoxFollowsTheFieldKind)
{
    // With the clock fixed, a date field starts at today's date in dd.MM.yyyy form. A number field
    // starts at "0", and a text field starts empty with its tooltip.
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    InstalledClock installedClock(clock);
    page.setValues({});
    field(QStringLiteral("Начало"));
    EXPECT_EQ(page.EdVal()->text(), QStringLiteral("05.03.2024"));
    field(QStringLiteral("Всего"));
    EXPECT_EQ(page.EdVal()->text(), QStringLiteral("0"));
    field(QStringLiteral("Автор"));
    EXPECT_EQ(page.EdVal()->text(), QString());
    EXPECT_EQ(page.EdVal()->toolTip(), QStringLiteral("Если \"=\", то можно включить * с обоих концов"));
}

TEST_F(TablePageTest, TestCountsRowsOnASecondCursor)
{
    // The size condition keeps Б and В, and the percent condition adds А, for 3 rows. The count
    // runs on a second cursor, so the main dataset stays unfiltered with all four rows. An
    // unclosed bracket makes the test fail.
    page.setValues({{}, {QStringLiteral(" _Size > '1000'"), QStringLiteral("or _Percent = '100'")}});
    ui.expectMessage(QStringLiteral("Ok! Количество строк=3"));
    page.ButTestFiltClick();
    EXPECT_FALSE(ds().filtered());
    EXPECT_EQ(titles().size(), 4);

    page.setValues({{}, {QStringLiteral("( _Size > '1000'")}});
    ui.expectMessage(QStringLiteral("Неудачно!!!"));
    page.ButTestFiltClick();
}

} // namespace
} // namespace folianto::test
