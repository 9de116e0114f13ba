// The import, export, group and file items of the window's menus reach their commands: each one,
// answered Cancel at its first prompt, asks that prompt and leaves the catalogue as it was.

#include "BookCardFixture.h"
#include "WindowTestSupport.h"
#include "catalogue/GroupCommands.h"
#include "exchange/DescriptionImportPage.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportCommands.h"
#include "exchange/ImportDbfPage.h"
#include "fileops/FileCommands.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

namespace folianto::test {
namespace {

using ExchangeAndFileItems = BookCardTest;

// One table drives every item: the expectation for its first prompt is set, the command is
// triggered, and then the test checks that the prompt was consumed and the row count is unchanged.
TEST_F(ExchangeAndFileItems, EachItemAsksItsFirstPromptAndCancelChangesNothing)
{
    // `item` is the command name and `expectFirstPrompt` registers the single prompt that item is
    // expected to raise first.
    struct Case {
        const char* item;
        std::function<void(ScriptedInteraction&)> expectFirstPrompt;
    };
    const Case cases[] = {
        {"mSaveCatAs", [](ScriptedInteraction& prompts) { prompts.expectSaveFile(QStringLiteral("Сохранение каталога"), {}); }},
        {"mImport", [](ScriptedInteraction& prompts) { prompts.expectOpenFile(QStringLiteral("Импорт из таблицы DBF"), {}); }},
        {"mImportFolders",
         [](ScriptedInteraction& prompts) {
             prompts.expectFolder(QStringLiteral("Выбор корневой директории для сканирования: "), {});
         }},
        {"mImportBon", [](ScriptedInteraction& prompts) { prompts.expectOpenFile(QStringLiteral("Вставка Bon-файла"), {}); }},
        {"mImportBBS",
         [](ScriptedInteraction& prompts) { prompts.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), {}); }},
        {"mpCopyFileGroup", [](ScriptedInteraction& prompts) { prompts.expectFolder(QStringLiteral("Выбор папки:"), {}); }},
        {"mpGroupDelete",
         [](ScriptedInteraction& prompts) { prompts.expectQuestion(QStringLiteral("Удалить все записи?"), Answer::Cancel); }},
        {"mpUnread",
         [](ScriptedInteraction& prompts) {
             prompts.expectQuestion(QStringLiteral("Удалить отметки о чтении (позицию, процент, даты) ?"), Answer::Cancel);
         }},
        {"mDefFiles",
         [](ScriptedInteraction& prompts) { prompts.expectDialog(QStringLiteral("Работа с файлами"), {}, QDialog::Rejected); }},
    };
    // Two rows are open, so a count other than 2 after any case means that case added or removed
    // rows.
    open({{QStringLiteral("Книга 1")}, {QStringLiteral("Книга 2")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The expectation must be registered before the trigger, because the scripted interaction
        // answers prompts as they are raised.
        c.expectFirstPrompt(ui);
        triggerCommand(*form, c.item);
        ui.verifyAllConsumed();
        EXPECT_EQ(ds().recordCount(), 2);
    }
}

TEST_F(ExchangeAndFileItems, DeletingTheRowsFileWithYesRemovesTheFileAndTheRow)
{
    const QString file = bookFile(QStringLiteral("a.txt"));
    open({{QStringLiteral("Книга 1"), {}, file}, {QStringLiteral("Книга 2")}});
    // The question shows the path with native separators, and \r separates its lines. Yes removes
    // both the file on disk and the row.
    ui.expectQuestion(
        QStringLiteral("Удалить файл ") + util::nativeSeparators(file)
            + QStringLiteral(
                " ?\rYes    - удалить ссылку в каталоге\rNo     - ничего не менять в каталоге\rCancel - отмена"),
        Answer::Yes, Question::YesNoCancel);
    triggerCommand(*form, "mpDeleteFile");
    ui.verifyAllConsumed();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ds().recordCount(), 1);
}

TEST_F(ExchangeAndFileItems, TheDescriptionImportPageCanBeResized)
{
    open({{QStringLiteral("Книга 1")}});
    // A one-line description file naming a.txt feeds the import that follows.
    const QString descriptions = dir.write(QStringLiteral("books/files.bbs"), "a.txt  A book about nothing\r\n");
    ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), descriptions);
    // The dialog is checked for a size grip and an unbounded maximum size, then rejected, so no
    // row is added.
    ui.expectDialog(
        QStringLiteral("Импорт из файла описаний"),
        [](QDialog& d) {
            EXPECT_TRUE(d.isSizeGripEnabled());
            EXPECT_EQ(d.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        },
        QDialog::Rejected);
    triggerCommand(*form, "mImportBBS");
    ui.verifyAllConsumed();
    EXPECT_EQ(ds().recordCount(), 1);
}

TEST_F(ExchangeAndFileItems, FilesDroppedOnTheGridBecomeRowsAfterTheQuestion)
{
    open({{QStringLiteral("Книга 1")}});
    const QStringList files{bookFile(QStringLiteral("a.txt")), bookFile(QStringLiteral("b.txt"))};
    form->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    QWidget* viewport = form->findChild<QTableView*>(QStringLiteral("DBG"))->viewport();
    // The drag-enter must be accepted; otherwise the drop that follows is not delivered.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());

    // The question counts the two dropped files. Yes stores full paths.
    ui.expectQuestion(QStringLiteral("Внимание! Уникальность файловых ссылок не отслеживается!\r"
                                     "В ваш каталог будет добавлено 2 строк\r"
                                     "Yes    - в каталог будет записан полный путь к файлу\r"
                                     "No     - в каталог будет записано только имя файла\r"
                                     "Cancel - отмена"),
                      Answer::Yes, Question::YesNoCancel);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    ui.verifyAllConsumed();
    // One row plus two dropped files gives 3.
    EXPECT_EQ(ds().recordCount(), 3);
}

} // namespace
} // namespace folianto::test
