// The window as laid out: menus with their keys and checks, the status bar, the grid's columns,
// the toolbars, and the progress bar of a bulk change.

#include "FormBookFixture.h"
#include "app/GridColumns.h"
#include "catalogue/BulkChange.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>

namespace folianto::test {
namespace {

// Every test here starts on a window with nothing open.
class WindowLayout : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        ASSERT_TRUE(start());
    }
    // Looks up a command by its Latin-1 object name.
    QAction* item(const char* name) const { return form->command(QString::fromLatin1(name)); }
};

// The titles keep their "&" markers, so the accelerator letters are checked too.
TEST_F(WindowLayout, TheMenuBarHasItsFourMenusInOrder)
{
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        titles.append(a->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Книга"),
                                   QStringLiteral("&Настройки"), QStringLiteral("&Помощь")}));
}

// Keys are compared in the portable text form. An empty string means no shortcut, as for mExit and
// mCatalog. Some keys appear on two items, such as F2 on mpOpen and mpViewLibrary.
TEST_F(WindowLayout, ItemsCarryTheirKeys)
{
    struct Key {
        const char* item;
        const char* keys;
    };
    const Key keys[] = {
        {"mProperties", "Ctrl+F1"}, {"mTray", "F12"},         {"mpNew", "Ins"},
        {"mpEdit", "F5"},           {"mpDelete", "Ctrl+Del"}, {"mpFind", "Ctrl+F"},
        {"mpOpen", "F2"},           {"mp1CloseBook", "F9"},   {"mcFullScreen", "F11"},
        {"mpExit", "F10"},          {"mpViewLibrary", "F2"},  {"mpSearch", "Ctrl+F"},
        {"mpEditBook", "F5"},       {"pmSetMark", "F7"},      {"mpGoToMark", "F8"},
        {"mpCloseBook", "F9"},      {"mbFullScreen", "F11"},  {"mbExit", "F10"},
        {"mExit", ""},              {"mCatalog", ""},
    };
    for (const Key& k : keys)
        EXPECT_EQ(item(k.item)->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(k.keys)) << k.item;
}

// designed is built without start(), so it shows the checks as constructed. The items checked for
// being checkable but unchecked are read from the started form instead.
TEST_F(WindowLayout, ChecksHiddenItemsAndNestingAreAsDesigned)
{
    const app::TFormBook designed; // as built, before any setting is applied
    for (const char* on : {"mShowBar", "mShowStatus", "mConFile", "mCase", "mConfirm"})
        EXPECT_TRUE(designed.command(QString::fromLatin1(on))->isChecked()) << on;
    for (const char* off : {"mTestFile", "mFastRead", "mpFilter", "mFilter", "mpFiltGroup", "mcFullScreen"}) {
        EXPECT_TRUE(item(off)->isCheckable()) << off;
        EXPECT_FALSE(item(off)->isChecked()) << off;
    }
    for (const char* hidden : {"mPage", "mpPage", "mProperties"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;

    const auto& menus = form->menus();
    // menus().menu returns the submenu of the named item; each line checks that one item sits
    // inside it.
    EXPECT_TRUE(menus.menu(QStringLiteral("mImportData"))->actions().contains(item("mImportBBS")));
    EXPECT_TRUE(menus.menu(QStringLiteral("mpSetAsCurrent"))->actions().contains(item("mpSetOem")));
    EXPECT_TRUE(menus.menu(QStringLiteral("mpGroupOps"))->actions().contains(item("mpSetAsCurrent")));
    EXPECT_TRUE(menus.menu(QStringLiteral("mChecks"))->actions().contains(item("mConfirm")));
    EXPECT_TRUE(form->readingPopup()->actions().contains(item("mpCopyToBook")));
    EXPECT_TRUE(form->gridPopup()->actions().contains(item("mpExternal")));
    // The key is part of the caption text; it is not set as a shortcut.
    EXPECT_EQ(item("mpExternal")->text(), QStringLiteral("&Внешняя программа  (Ctrl+Enter)"));
    EXPECT_EQ(app::MenuSet::tag(item("mpExternal")), 21);
    EXPECT_EQ(app::MenuSet::tag(item("mbFullScreen")), 11);
    EXPECT_FALSE(form->bookOpen()); // "П&рервать чтение" starts disabled
}

// Panels are found by the object names SbPanel0 to SbPanel4. Each must have its fixed width, and
// panels 0 and 2 carry fixed labels.
TEST_F(WindowLayout, TheStatusBarHasFivePanels)
{
    const int widths[] = {85, 80, 120, 250, 100};
    for (int i = 0; i < 5; ++i) {
        auto* panel = form->findChild<QWidget*>(QStringLiteral("SbPanel%1").arg(i));
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_EQ(panel->width(), widths[i]) << i;
    }
    EXPECT_EQ(form->statusPanelText(0), QStringLiteral("В каталоге:"));
    EXPECT_EQ(form->statusPanelText(2), QStringLiteral("Открыта книга:"));
}

// Walks the header in visual order, maps each position to its logical column, and skips hidden
// ones. The result is the visible columns as the user sees them.
TEST_F(WindowLayout, TheGridShowsTheEightDefaultColumnsInFieldOrder)
{
    const QString path = dir.file(QStringLiteral("g.bon"));
    writeTitles(path, {QStringLiteral("Один")});
    ui.expectOpenFile(QStringLiteral("Выберите старый или создайте новый каталог"), path);
    triggerCommand(*form, "mCatalog");
    QTableView* grid = form->grid();
    QStringList shown;
    QList<int> widths;
    for (int v = 0; v < grid->horizontalHeader()->count(); ++v) {
        const int logical = grid->horizontalHeader()->logicalIndex(v);
        if (grid->isColumnHidden(logical))
            continue;
        shown.append(grid->model()->headerData(logical, Qt::Horizontal).toString());
        widths.append(grid->columnWidth(logical));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Книга"), QStringLiteral("Автор"), QStringLiteral("Тема"),
                                  QStringLiteral("Начало"), QStringLiteral("Послед"), QStringLiteral("Прочт%"),
                                  QStringLiteral("Всего"), QStringLiteral("Примечание")}));
    ASSERT_EQ(widths.size(), 8);
    // The widths are compared with each other and not with exact pixels, so the check does not
    // depend on the font.
    EXPECT_GT(widths[0], widths[1]); // 25 characters against 14
    EXPECT_GT(widths[1], widths[2]); // 14 against 10
    EXPECT_EQ(widths[3], widths[4]); // both dates
    // A date column must be wide enough for "00.00.0000" in the grid's font.
    EXPECT_GE(widths[3], grid->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")));
    EXPECT_EQ(widths[0], widths[7]); // both 25
}

// Cursor sync runs both ways. Selecting grid row 2 (counted from 0) makes the data set's recNo 3
// (counted from 1) and the counter "3/3". Moving the data set to its first record moves the grid
// to row 0.
TEST_F(WindowLayout, TheGridAndTheCatalogueCursorFollowEachOther)
{
    const QString path = dir.file(QStringLiteral("c.bon"));
    writeTitles(path, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
    ui.expectOpenFile(QStringLiteral("Выберите старый или создайте новый каталог"), path);
    triggerCommand(*form, "mCatalog");
    QTableView* grid = form->grid();
    grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ds().recNo(), 3);
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("3/3"));
    ds().first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("1/3"));
}

// BulkChange is scoped: the bar is shown while the object lives, and setProgress writes straight
// into the bar. When the object is destroyed, the bar is hidden and row events are back on.
TEST_F(WindowLayout, ABulkChangeShowsTheProgressBarOnlyWhileItRuns)
{
    const QString path = dir.file(QStringLiteral("b.bon"));
    writeTitles(path, {QStringLiteral("А")});
    ui.expectOpenFile(QStringLiteral("Выберите старый или создайте новый каталог"), path);
    triggerCommand(*form, "mCatalog");
    EXPECT_FALSE(form->progressBarShown());
    {
        catalogue::BulkChange bulk(form->catalogue(), form->commandHost());
        EXPECT_TRUE(form->progressBarShown());
        bulk.setProgress(40);
        EXPECT_EQ(form->progressBar()->value(), 40);
    }
    EXPECT_FALSE(form->progressBarShown());
    EXPECT_TRUE(form->catalogue().rowEventsOn());
}

// The timer is idle at start. Arming sets the guard and starts the 500 ms timer.
TEST_F(WindowLayout, TheTitleClickTimerClearsTheGuardAndStops)
{
    EXPECT_EQ(form->titleClickTimer()->interval(), 500);
    EXPECT_FALSE(form->titleClickTimer()->isActive());
    form->armTitleClickGuard();
    EXPECT_TRUE(form->titleClickGuard());
    EXPECT_TRUE(form->titleClickTimer()->isActive());
    // Emits timeout synchronously instead of waiting 500 ms. The handler must clear the guard and
    // stop the timer itself.
    QMetaObject::invokeMethod(form->titleClickTimer(), "timeout", Qt::DirectConnection); // the 500 ms are over
    EXPECT_FALSE(form->titleClickGuard());
    EXPECT_FALSE(form->titleClickTimer()->isActive());
    // The alarm timer has a 60000 ms interval and is not running at start.
    EXPECT_EQ(form->alarmTimer()->interval(), 60000);
    EXPECT_FALSE(form->alarmTimer()->isActive());
}

// mShowBar starts checked, so the first trigger hides both toolbars and the second shows them
// again.
TEST_F(WindowLayout, HidingTheButtonsHidesBothToolbars)
{
    auto* tbLib = form->findChild<QWidget*>(QStringLiteral("TbLib"));
    auto* tbBook = form->findChild<QWidget*>(QStringLiteral("TbBook"));
    item("mShowBar")->trigger();
    EXPECT_TRUE(tbLib->isHidden());
    EXPECT_TRUE(tbBook->isHidden());
    item("mShowBar")->trigger();
    EXPECT_FALSE(tbLib->isHidden());
}

} // namespace
} // namespace folianto::test
