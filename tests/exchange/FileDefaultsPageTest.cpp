// The page `ShDef`: the extension list and its buttons, and the settings in and out.

#include "exchange/FileDefaultsPage.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace folianto;
using namespace folianto::test;
using exchange::FileDefaults;
using exchange::FileDefaultsPage;

namespace {

// Each test builds the page on a plain widget, with scripted prompts installed for its whole
// lifetime.
class FileDefaultsPageTest : public ::testing::Test {
protected:
    QStringList entries() const
    {
        QStringList list;
        for (int i = 0; i < page.LbExt()->count(); ++i)
            list.append(page.LbExt()->item(i)->text());
        return list;
    }
    // Answers the extension prompt with `typed`; the empty fourth argument is the value the prompt
    // is expected to offer.
    void add(const QString& typed)
    {
        ui.expectInput(QStringLiteral("Маска файлов при пакетном и DragDrop добавлении"),
                       QStringLiteral("Введите расширение файла:"), typed, QString());
        page.ButAddExt()->click();
    }
    bool buttonsEnabled() const { return page.ButExtDel()->isEnabled() && page.ButExtClear()->isEnabled(); }

    ScriptedInteraction ui;
    InstalledInteraction installed{ui};
    QWidget widget;
    FileDefaultsPage page{&widget};
};

// With the list empty, both the delete and clear buttons start disabled.
TEST_F(FileDefaultsPageTest, AddingStoresLowerCaseWithoutDotsOnce)
{
    EXPECT_FALSE(page.ButExtDel()->isEnabled());
    EXPECT_FALSE(page.ButExtClear()->isEnabled());
    // Entries are stored in lower case with every dot removed, so ".TXT" becomes "txt" and "r.t.f"
    // becomes "rtf".
    add(QStringLiteral(".TXT"));
    add(QStringLiteral("r.t.f"));
    EXPECT_EQ(entries(), (QStringList{"txt", "rtf"}));
    EXPECT_TRUE(buttonsEnabled());

    // "Txt" matches "txt" regardless of case, so it is not added again; the message is shown and
    // the existing row 0 is selected.
    ui.expectInput(QStringLiteral("Маска файлов при пакетном и DragDrop добавлении"),
                   QStringLiteral("Введите расширение файла:"), QStringLiteral("Txt"));
    ui.expectMessage(QStringLiteral("Уже есть"));
    page.ButAddExt()->click();
    EXPECT_EQ(page.LbExt()->currentRow(), 0);

    // An empty answer, a cancelled prompt (std::nullopt), and "..", which is empty once its dots
    // are removed, all add nothing.
    add(QString()); // empty: nothing added
    ui.expectInput(QStringLiteral("Маска файлов при пакетном и DragDrop добавлении"),
                   QStringLiteral("Введите расширение файла:"), std::nullopt);
    page.ButAddExt()->click();
    add(QStringLiteral("..."));
    EXPECT_EQ(entries(), (QStringList{"txt", "rtf"}));
}

TEST_F(FileDefaultsPageTest, RemovingSelectsTheEntryBefore)
{
    page.setValues({.extMask = {"a", "b", "c", "d"}});
    // Removing "c" at row 2 selects "b", the entry before it.
    page.LbExt()->setCurrentRow(2);
    page.ButExtDel()->click();
    EXPECT_EQ(entries(), (QStringList{"a", "b", "d"}));
    EXPECT_EQ(page.LbExt()->currentItem()->text(), QStringLiteral("b"));

    // The Delete key and a double click remove too; the first removed selects the new first.
    page.LbExt()->setCurrentRow(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(page.LbExt(), &del);
    EXPECT_EQ(entries(), (QStringList{"b", "d"}));
    EXPECT_EQ(page.LbExt()->currentRow(), 0);
    // Emitting the signal directly skips the click's own selection, so the row is selected by hand
    // first.
    page.LbExt()->setCurrentRow(1); // a real double click selects the entry first
    Q_EMIT page.LbExt()->itemDoubleClicked(page.LbExt()->item(1));
    EXPECT_EQ(entries(), QStringList{"b"});

    // Nothing selected: nothing removed.
    page.LbExt()->clearSelection();
    page.ButExtDel()->click();
    EXPECT_EQ(entries(), QStringList{"b"});

    // Clear empties the list and turns both buttons off again.
    page.ButExtClear()->click();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(page.ButExtDel()->isEnabled());
    EXPECT_FALSE(page.ButExtClear()->isEnabled());
}

TEST_F(FileDefaultsPageTest, SettingsGoInAndComeBack)
{
    EXPECT_EQ(page.values(), FileDefaults{}); // ChImpFolder and ChFb2Desc on, the rest off
    // The positional values follow the field order of FileDefaults.
    const FileDefaults values{{"txt", "fb2"}, true, "Автор", "Тема", true, false, true, true, false, "/usr/bin/less", true};
    page.setValues(values);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(page.values(), values);

    // The program browser fills EdProg; a cancelled browse (empty path) keeps the earlier value.
    ui.expectOpenFile(QString(), QStringLiteral("/opt/reader"));
    page.ButProg()->click();
    EXPECT_EQ(page.EdProg()->text(), QStringLiteral("/opt/reader"));
    ui.expectOpenFile(QString(), QString());
    page.ButProg()->click();
    EXPECT_EQ(page.EdProg()->text(), QStringLiteral("/opt/reader"));
}

} // namespace
