// "Импорт из &INPX..." on an open catalogue, driven through the scripted prompts.

#include "ImportFixture.h"
#include "InpxFixtures.h"
#include "exchange/inpx/InpxCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

namespace field = catalogue::field;
using exchange::inpx::InpxCommands;

// Both scripted prompts are matched by title, and the file dialog and the page use the same text.
const QString kOpenTitle = QStringLiteral("Импорт из INPX-индекса");
const QString kPageCaption = QStringLiteral("Импорт из INPX-индекса");

// Based on ImportTest, so each command runs against an open catalogue with scripted prompts in
// place.
class InpxCommand : public ImportTest {
protected:
    // A library of two lists: three books found, one deleted, one missing member.
    QString makeLibrary(const QString& indexFolder, const QString& archiveFolder)
    {
        QDir().mkpath(indexFolder);
        QDir().mkpath(archiveFolder);
        InpBookLine deleted;
        deleted.file = "102";
        deleted.del = "1";
        InpBookLine missing;
        missing.file = "404";
        InpBookLine other;
        other.file = "7";
        other.title = "Другая";
        InpxSpec spec;
        // The first list has the default book, deleted 102 and missing 404. The second has book 7,
        // titled "Другая", in its own archive.
        spec.lists = {{"fb2-000001.inp", InpBookLine().line() + deleted.line() + missing.line()},
                      {"fb2-000002.inp", other.line("\n")}};
        const QString path = indexFolder + QStringLiteral("/lib.inpx");
        writeInpx(path, spec);
        writeArchive(archiveFolder + QStringLiteral("/fb2-000001.zip"), {"101.fb2", "102.fb2"});
        writeArchive(archiveFolder + QStringLiteral("/fb2-000002.zip"), {"7.fb2"});
        return path;
    }

    // Built on the same catalogue and host as the ImportTest fixture.
    InpxCommands inpx{host.cat, host};
};

TEST_F(InpxCommand, ImportsTheBooksAndTellsTheCounts)
{
    // The archives sit beside the index, so no library folder is asked for.
    const QString path = makeLibrary(dir.file(QStringLiteral("lib")), dir.file(QStringLiteral("lib")));
    ui.expectOpenFile(kOpenTitle, path);
    ui.expectDialog(kPageCaption, [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabCollection"))->text(), QStringLiteral("Тестовая библиотека"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabVersion"))->text(), QStringLiteral("20170131"));
        // The page counts every index line across both lists (four), including the deleted one.
        // Deleted books are left out by default.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabBooks"))->text(), QStringLiteral("4"));
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("ChDeleted"))->isChecked());
    });
    // The counts are joined with "\r". This run adds 2 books (the default book and book 7) and
    // skips the deleted one.
    ui.expectMessage(QStringLiteral("Добавлено книг: 2\rПропущено удалённых книг: 1\rНе найдено в архивах: 1"),
                     util::MessageKind::Information);
    inpx.mImportInpxClick();
    ui.verifyAllConsumed();
    EXPECT_EQ(column(field::BookName), QStringList({"Полдень, XXII век", "Другая"}));
    // The added rows are saved to disk, the topic cache is cleared, and no progress display is
    // left shown.
    EXPECT_EQ(rowsOnDisk(), 2);
    EXPECT_GT(host.window.topicCacheClears, 0);
    EXPECT_FALSE(host.window.progressShown);

    // Again, with the deleted books: only the deleted one is new.
    ui.expectOpenFile(kOpenTitle, path);
    ui.expectDialog(kPageCaption, [](QDialog& d) { d.findChild<QCheckBox*>(QStringLiteral("ChDeleted"))->setChecked(true); });
    // The "already in catalogue" line appears only here, because the first run found no book
    // already there.
    ui.expectMessage(QStringLiteral("Добавлено книг: 1\rПропущено удалённых книг: 0\rНе найдено в архивах: 1\r"
                                    "Уже были в каталоге: 2"));
    inpx.mImportInpxClick();
    ui.verifyAllConsumed();
    EXPECT_EQ(rowsOnDisk(), 3);
}

TEST_F(InpxCommand, AsksForTheLibraryFolderWhenTheArchivesAreNotBesideTheIndex)
{
    const QString books = dir.file(QStringLiteral("books"));
    const QString path = makeLibrary(dir.file(QStringLiteral("index")), books);
    ui.expectOpenFile(kOpenTitle, path);
    // Archives not beside the index make the command ask for the library folder. The page then
    // shows that folder with native separators.
    ui.expectFolder(QStringLiteral("Выберите папку библиотеки с архивами книг"), books);
    ui.expectDialog(kPageCaption, [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabLibrary"))->text(), QDir::toNativeSeparators(books));
    });
    ui.expectMessage(QStringLiteral("Добавлено книг: 2\rПропущено удалённых книг: 1\rНе найдено в архивах: 1"));
    inpx.mImportInpxClick();
    ui.verifyAllConsumed();
    // Each row links to the cleaned path of its archive in the chosen folder.
    EXPECT_EQ(column(field::FileName),
              QStringList({QDir::cleanPath(books + QStringLiteral("/fb2-000001.zip")),
                           QDir::cleanPath(books + QStringLiteral("/fb2-000002.zip"))}));
}

TEST_F(InpxCommand, CancelAnywhereOrABadIndexChangesNothing)
{
    const QString books = dir.file(QStringLiteral("books"));
    const QString path = makeLibrary(dir.file(QStringLiteral("index")), books);
    const QString bad = dir.write(QStringLiteral("bad.inpx"), "PK but not really a zip");

    // Four runs that stop early: the file dialog is cancelled, the folder dialog is cancelled, the
    // page is rejected, and the index is bad (error message).
    ui.expectOpenFile(kOpenTitle, QString());
    inpx.mImportInpxClick();
    ui.expectOpenFile(kOpenTitle, path);
    ui.expectFolder(QStringLiteral("Выберите папку библиотеки с архивами книг"), QString());
    inpx.mImportInpxClick();
    ui.expectOpenFile(kOpenTitle, path);
    ui.expectFolder(QStringLiteral("Выберите папку библиотеки с архивами книг"), books);
    ui.expectDialog(kPageCaption, {}, QDialog::Rejected);
    inpx.mImportInpxClick();
    ui.expectOpenFile(kOpenTitle, bad);
    ui.expectMessage(QStringLiteral("Файл bad.inpx не является INPX-индексом или повреждён!"), util::MessageKind::Error);
    inpx.mImportInpxClick();
    ui.verifyAllConsumed();
    EXPECT_EQ(ds().recordCount(), 0);
    // The catalogue file was never written, so rowsOnDisk finds no file and returns -1.
    EXPECT_EQ(rowsOnDisk(), -1);
}

TEST_F(InpxCommand, TheClosingMessageNamesWhatElseKeptBooksOut)
{
    // Counts set by hand check the static text builder without running an import.
    exchange::inpx::InpxCounts counts;
    counts.added = 5;
    counts.deletedSkipped = 1;
    counts.notFound = 2;
    counts.outsideLibrary = 3;
    counts.malformed = 4;
    counts.damagedArchives = {QStringLiteral("/lib/a.zip")};
    // Lines for books refused outside the library folder, malformed lines and each damaged archive
    // follow the three basic counts, in that order.
    EXPECT_EQ(InpxCommands::doneText(counts),
              QStringLiteral("Добавлено книг: 5\rПропущено удалённых книг: 1\rНе найдено в архивах: 2\r"
                             "Отвергнуто ссылок за пределы папки библиотеки: 3\rПропущено ошибочных строк: 4\r"
                             "Архив повреждён: /lib/a.zip"));
}

} // namespace
} // namespace folianto::test
