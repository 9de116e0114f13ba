// "Импорт из &INPX..." sits in "И&мпорт данных" after the description import and reaches its
// command: a library's books come into the open catalogue, shown in the grid.

#include "../exchange/InpxFixtures.h"
#include "BookCardFixture.h"
#include "WindowTestSupport.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

using InpxWindow = BookCardTest;

TEST_F(InpxWindow, TheMenuItemImportsALibraryIntoTheOpenCatalogue)
{
    open({{QStringLiteral("Книга 1")}});
    const QList<QAction*> items = form->menus().menu(QStringLiteral("mImportData"))->actions();
    const qsizetype bbs = items.indexOf(form->command(QStringLiteral("mImportBBS")));
    ASSERT_GE(bbs, 0);
    ASSERT_LT(bbs + 1, items.size());
    EXPECT_EQ(items[bbs + 1]->objectName(), QStringLiteral("mImportInpx"));
    EXPECT_EQ(items[bbs + 1]->text(), QStringLiteral("Импорт из &INPX..."));

    InpxSpec spec;
    spec.lists = {{"fb2-000001.inp", InpBookLine().line()}};
    const QString index = dir.file(QStringLiteral("lib.inpx"));
    writeInpx(index, spec);
    writeArchive(dir.file(QStringLiteral("fb2-000001.zip")), {"101.fb2"});
    ui.expectOpenFile(QStringLiteral("Импорт из INPX-индекса"), index);
    ui.expectDialog(QStringLiteral("Импорт из INPX-индекса"));
    ui.expectMessage(QStringLiteral("Добавлено книг: 1\rПропущено удалённых книг: 0\rНе найдено в архивах: 0"));
    triggerCommand(*form, "mImportInpx");
    ui.verifyAllConsumed();
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_TRUE(goTo(QStringLiteral("Полдень, XXII век")));
}

} // namespace
} // namespace folianto::test
