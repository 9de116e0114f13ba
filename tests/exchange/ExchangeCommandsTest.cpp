// The save-as/export and DBF import commands driven through a fake window and scripted prompts.

#include "../dbf/DbfBytes.h"
#include "ExchangeFixtures.h"
#include "FakeExchangeHost.h"
#include "catalogue/CatalogueFixtures.h"
#include "engines/archive/Vzp.h"
#include "engines/codepage/CodePages.h"
#include "exchange/ExchangeCommands.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace folianto;
using exchange::ExchangeCommands;
using exchange::ImportDbfPage;
using test::Answer;
using test::RawField;

namespace {

// Every test starts from the three books that saveThreeBooks writes to `path`, opened in
// `host.cat` with row events on; if the catalogue cannot be opened, the ASSERT stops the test
// before its body runs.
class ExchangeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("books.bon");
        test::saveThreeBooks(path);
        ASSERT_TRUE(host.cat.SwitchCatalogue(path));
        // Tests that want an edit to stay out of the file switch row events off around the edit
        // and on again, as CatalogueIsWrittenBeforeTheExport does.
        host.cat.setRowEventsOn(true);
    }

    void filterNovels()
    {
        // With the three saved books, this filter keeps two rows, so a filtered export writes two
        // lines.
        host.cat.Ds().setFilterText("_Topic = 'Роман'");
        host.cat.Ds().setFiltered(true);
    }

    // Reads the catalogue file on disk rather than the open dataset, so it shows only what has
    // really been written.
    QStringList storedRows() { return test::bookRowsOfFile(path); }

    // Members are built in declaration order, so `installed` sees a constructed `ui`, and
    // `commands` gets `host.cat` and `host` after both exist.
    test::TempDir dir;
    test::ErrorCollector ui;
    test::InstalledInteraction installed{ui};
    test::FakeExchangeHost host;
    ExchangeCommands commands{host.cat, host};
    QString path;
};

} // namespace

TEST_F(ExchangeCommandsTest, TextExportAsksForTheDelimiterAndRemembersIt)
{
    // The cursor is moved to the last filtered row before the export; after the export the test
    // expects it on record 1.
    filterNovels();
    host.cat.Ds().last();
    const QString out = dir.file("novels.dbf"); // the type chosen wins over the extension
    // Type 2 is the delimited text type, which asks for a delimiter; it is used even though the
    // file name ends in .dbf.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), out, 2);
    // The answer "T" is used as the delimiter, and "t" is the value the prompt is expected to
    // offer on this first run.
    ui.expectInput(ExchangeCommands::delimiterCaption(), ExchangeCommands::delimiterPrompt(), QString("T"), QString("t"));
    commands.mSaveCatAsClick();
    // Only the two novels are written, numbered 1 and 2 and converted to CP1251, with fields
    // joined by the chosen "T" and lines ending in CRLF; an empty field shows as two delimiters
    // side by side, as in "РоманTTbesy.txt".
    EXPECT_EQ(test::TempDir::read(out),
              codepage::toCp1251(u"1TБесыTДостоевскийTРоманTTbesy.txtT1200\r\n2TВойнаTТолстойTРоманTTT7\r\n"));
    EXPECT_EQ(host.delimiter, QChar(u'T'));
    EXPECT_EQ(host.cat.Ds().recNo(), 1);
    // The progress bar is shown exactly once and is hidden again by the end.
    EXPECT_FALSE(host.progressShown);
    EXPECT_EQ(host.progressShows, 1);
    EXPECT_TRUE(ui.errors.isEmpty());
    // The first recorded prompt is the save dialog, and it must offer saveFilter.
    EXPECT_EQ(ui.prompts()[0].request.filter, ExchangeCommands::saveFilter());

    // Next time the prompt offers "T"; an empty answer ends the command without a file.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), dir.file("b.txt"), 2);
    // The offered value is now "T", which shows the delimiter was stored in the host; the empty
    // answer means b.txt is never created.
    ui.expectInput(ExchangeCommands::delimiterCaption(), ExchangeCommands::delimiterPrompt(), QString(), QString("T"));
    commands.mSaveCatAsClick();
    EXPECT_FALSE(QFileInfo::exists(dir.file("b.txt")));
}

TEST_F(ExchangeCommandsTest, CatalogueIsWrittenBeforeTheExport)
{
    // With row events off, the edit below stays in the dataset and is not yet in the file.
    host.cat.setRowEventsOn(false); // a change not yet in the file
    ASSERT_TRUE(host.cat.Ds().locate(catalogue::field::BookName, "Бесы"));
    table::editAndPost(host.cat.Ds(), [&] { host.cat.Ds().setValue(catalogue::field::BookName, "Бесы II"); });
    host.cat.setRowEventsOn(true);
    // Type 1 copies the catalogue file itself, so the edit has to be saved first for copy.bon to
    // contain it.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), dir.file("copy.bon"), 1);
    commands.mSaveCatAsClick();
    EXPECT_EQ(storedRows().first(), "Бесы II|Достоевский|Роман||besy.txt|1200");
    // The copy must match the catalogue file byte for byte, and the window must stay on its own
    // file rather than switch to the copy.
    EXPECT_EQ(test::TempDir::read(dir.file("copy.bon")), test::TempDir::read(path));
    EXPECT_EQ(host.cat.fileName(), path);
}

// Copying the catalogue onto its own path while the novel filter is on must not drop the third,
// filtered-out book.
TEST_F(ExchangeCommandsTest, FilteredCopyOntoItsOwnFileKeepsEveryRow)
{
    filterNovels();
    ui.expectSaveFile(ExchangeCommands::saveCaption(), path, 1);
    commands.mSaveCatAsClick();
    EXPECT_EQ(storedRows().size(), 3);
}

TEST_F(ExchangeCommandsTest, DbfTableAsksBeforeReplacingAnExistingOne)
{
    const QString out = dir.write("t.dbf", "old");
    ui.expectSaveFile(ExchangeCommands::saveCaption(), out, 3);
    // Type 3 writes a DBF table; because t.dbf already exists, the command asks first, and Cancel
    // leaves the old content untouched.
    ui.expectQuestion(ExchangeCommands::tableExistsText(), Answer::Cancel, util::Question::OkCancel);
    commands.mSaveCatAsClick();
    EXPECT_EQ(test::TempDir::read(out), "old");

    ui.expectSaveFile(ExchangeCommands::saveCaption(), out, 3);
    ui.expectQuestion(ExchangeCommands::tableExistsText(), Answer::Ok, util::Question::OkCancel);
    commands.mSaveCatAsClick();
    // After Ok the file is rewritten; its expected size grows by 626 bytes for each of the three
    // books.
    EXPECT_EQ(test::TempDir::read(out).size(), 225 + 3 * 626 + 1);
}

TEST_F(ExchangeCommandsTest, ZipAndCsvTypes)
{
    // Type 4 packs the catalogue into a zip whose single entry is books.bon.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), dir.file("a.zip"), 4);
    commands.mSaveCatAsClick();
    archive::Vzp zip;
    zip.setArchiveName(dir.file("a.zip"));
    ASSERT_TRUE(zip.readDirectory());
    ASSERT_EQ(zip.count(), 1);
    EXPECT_EQ(zip.entry(0).path, "books.bon");
    zip.release();

    // Type 5 writes UTF-8 CSV with all three rows, ignoring any filter, so Война is numbered 3
    // here but was numbered 2 in the filtered text export.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), dir.file("a.csv"), 5);
    commands.mSaveCatAsClick();
    EXPECT_TRUE(test::TempDir::read(dir.file("a.csv")).contains(QString("3,Война,Толстой,Роман,,,7\r\n").toUtf8()));
}

TEST_F(ExchangeCommandsTest, WriteErrorIsReportedAndNothingIsLeft)
{
    // The folder "missing" does not exist, so writing the file fails.
    const QString out = dir.file("missing/a.txt");
    ui.expectSaveFile(ExchangeCommands::saveCaption(), out, 2);
    ui.expectInput(ExchangeCommands::delimiterCaption(), ExchangeCommands::delimiterPrompt(), QString("t"));
    commands.mSaveCatAsClick();
    // Exactly one error is reported; no partial file remains, the progress bar is hidden again,
    // and the catalogue file still holds its three rows.
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_TRUE(ui.errors[0].startsWith("Не удалось записать файл")) << ui.errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(host.progressShown);
    EXPECT_EQ(storedRows().size(), 3);
}

TEST_F(ExchangeCommandsTest, NothingWithoutACatalogueOrOnCancel)
{
    // An empty save path is a cancel; after the catalogue is closed by switching to an empty name,
    // neither command prompts at all, so only this first dialog is recorded.
    ui.expectSaveFile(ExchangeCommands::saveCaption(), QString(), 1);
    commands.mSaveCatAsClick();
    host.cat.SwitchCatalogue({});
    commands.mSaveCatAsClick();
    commands.mImportClick();
    EXPECT_EQ(ui.prompts().size(), 1u);
}

namespace {

// Two character columns of 12 and one numeric column of 5, shared by the tables written in the DBF
// import tests.
const QList<RawField> kTableFields = {{"TITLE", 'C', 12}, {"WHO", 'C', 12}, {"PAGES", 'N', 5}};

} // namespace

class DbfImportCommand : public ExchangeCommandsTest {
protected:
    void SetUp() override
    {
        ExchangeCommandsTest::SetUp();
        host.catalogueHost.author = "Автор по умолчанию";
        host.catalogueHost.topic = "Разное";
        // CP866 text makes the first grid cell read differently until the page's ChDos box is
        // checked.
        const auto oem = [](const char16_t* t) { return codepage::toCp866(QStringView(t)); };
        table = dir.write("in.dbf", test::rawTable(0x03, kTableFields,
                                                   {test::rawRecord(kTableFields, {oem(u"Идиот"), oem(u"Ф.М."), "  300"}),
                                                    test::rawRecord(kTableFields, {"gone"}, true),
                                                    test::rawRecord(kTableFields, {oem(u"Нос"), "", "   20"})}));
    }

    // Throws rather than using ASSERT, because gtest ASSERT macros can only be used in functions
    // returning void.
    static ImportDbfPage& pageOf(QDialog& d)
    {
        auto* page = d.findChild<ImportDbfPage*>();
        if (!page)
            throw std::runtime_error("no import page");
        return *page;
    }

    // Selects target and column, then assigns as a double click on the grid would.
    static void assign(ImportDbfPage& page, int target, int column)
    {
        // The list row chooses the catalogue field, and the grid column at row 0 chooses the DBF
        // field.
        page.LbImportDbf->setCurrentRow(target);
        page.DBGTab->setCurrentIndex(page.DBGTab->model()->index(0, column));
        page.DBGTabDblClick();
    }

    QString table;
};

TEST_F(DbfImportCommand, MapsConfirmsAndAppendsWithOneWrite)
{
    // An assigned field replaces the default author even when it is blank; the topic keeps it.
    const int topicCacheClears = host.catalogueHost.topicCacheClears; // opening counted too
    ui.expectOpenFile(ImportDbfPage::caption(), table);
    ui.expectDialog(ImportDbfPage::caption(), [&](QDialog& d) {
        ImportDbfPage& page = pageOf(d);
        // Only two rows appear in the grid, because the deleted record is not shown.
        EXPECT_EQ(page.DBGTab->model()->rowCount(), 2);
        const QString before = page.DBGTab->model()->index(0, 0).data().toString();
        // Checking ChDos converts the grid from CP866, so the first cell turns into readable text.
        page.ChDos->click();
        EXPECT_NE(page.DBGTab->model()->index(0, 0).data().toString(), before);
        EXPECT_EQ(page.DBGTab->model()->index(0, 0).data().toString(), "Идиот");
        // List rows used here: 0 is Книга, 1 is Автор, 2 is Тема, 5 is Размер.
        assign(page, 0, 0); // Книга=TITLE
        // TITLE is already assigned to Книга, so this raises the first "Уже есть!" message
        // expected below.
        assign(page, 1, 0); // "Уже есть!"
        assign(page, 1, 1); // Автор=WHO
        assign(page, 5, 2); // Размер=PAGES
        // Double-clicking an unassigned target assigns the grid's current column, which is still
        // PAGES from the last assign, so this gives the second message.
        page.LbImportDbf->setCurrentRow(2);
        page.LbImportDbfDblClick(); // PAGES is taken: "Уже есть!"
        // Double-clicking an assigned target releases it, which lets PAGES be assigned to Размер
        // again.
        page.LbImportDbf->setCurrentRow(5);
        page.LbImportDbfDblClick(); // releases Размер
        assign(page, 5, 2);
        EXPECT_EQ(page.LbImportDbf->item(0)->text(), "Книга=TITLE");
        EXPECT_EQ(page.LbImportDbf->item(1)->text(), "Автор=WHO");
        EXPECT_EQ(page.LbImportDbf->item(2)->text(), "Тема");
        page.EdExt->setText("txt");
    });
    ui.expectMessage(ImportDbfPage::alreadyAssignedText());
    ui.expectMessage(ImportDbfPage::alreadyAssignedText());
    // The question counts three rows, deleted record included, even though only two rows are then
    // added.
    ui.expectQuestion(ExchangeCommands::importCountText(3), Answer::Ok, util::Question::OkCancel);
    commands.mImportClick();
    ui.verifyAllConsumed();
    // Нос has an empty WHO, so its author stays empty instead of the default; Тема is unassigned,
    // so both rows get "Разное"; the numeric "  300" becomes 300.
    EXPECT_EQ(storedRows().mid(3), (QStringList{"Идиот|Ф.М.|Разное|||300", "Нос||Разное|||20"}));
    EXPECT_EQ(host.catalogueHost.topicCacheClears, topicCacheClears + 1);
    EXPECT_TRUE(host.cat.rowEventsOn());
    EXPECT_FALSE(host.catalogueHost.progressShown);
    EXPECT_GE(host.catalogueHost.viewStateUpdates, 1);
    // The deleted record is no record to import: nothing was skipped.
    EXPECT_EQ(host.statusMessages, QStringList{QStringLiteral("Добавлено записей: 2, пропущено: 0")});
}

TEST_F(DbfImportCommand, TheStatusBarTellsWhatWasAddedAndWhatWasSkipped)
{
    // Two rows whose PAGES hold "   12" and "  1.5"; the status below expects one of them added
    // and one skipped.
    const QString broken = dir.write("sizes.dbf", test::rawTable(0x03, kTableFields,
                                                                  {test::rawRecord(kTableFields, {"A", "", "   12"}),
                                                                   test::rawRecord(kTableFields, {"B", "", "  1.5"})}));
    ui.expectOpenFile(ImportDbfPage::caption(), broken);
    ui.expectDialog(ImportDbfPage::caption(), [&](QDialog& d) {
        ImportDbfPage& page = pageOf(d);
        assign(page, 0, 0); // Книга=TITLE
        assign(page, 5, 2); // Размер=PAGES
    });
    // Spells out the count question in full, matching importCountText for two rows.
    ui.expectQuestion(QStringLiteral("В ваш каталог будет добавлено 2 строк"), Answer::Ok, util::Question::OkCancel);
    commands.mImportClick();
    ui.verifyAllConsumed();
    EXPECT_EQ(host.statusMessages, QStringList{QStringLiteral("Добавлено записей: 1, пропущено: 1")});
}

TEST_F(DbfImportCommand, CancelAtTheDialogOrTheCountAddsNothing)
{
    const QByteArray before = test::TempDir::read(path);
    ui.expectOpenFile(ImportDbfPage::caption(), table);
    // The first run is cancelled in the dialog; the second passes the dialog and is cancelled at
    // the count question.
    ui.expectDialog(ImportDbfPage::caption(), {}, QDialog::Rejected);
    commands.mImportClick();
    ui.expectOpenFile(ImportDbfPage::caption(), table);
    ui.expectDialog(ImportDbfPage::caption(), [&](QDialog& d) { assign(pageOf(d), 0, 0); });
    ui.expectQuestion(ExchangeCommands::importCountText(3), Answer::Cancel);
    commands.mImportClick();
    EXPECT_EQ(host.cat.Ds().recordCount(), 3);
    // Neither cancel may add a row or touch the catalogue file.
    EXPECT_EQ(test::TempDir::read(path), before);
}

TEST_F(DbfImportCommand, ATableThatCannotBeOpenedStopsSilently)
{
    // Neither a damaged table nor a missing file may show the dialog or a message; the script
    // expects only the open prompts.
    const QString bad = dir.write("bad.dbf", QByteArray("\x04not a table at all, not even close....."));
    ui.expectOpenFile(ImportDbfPage::caption(), bad);
    commands.mImportClick();
    ui.expectOpenFile(ImportDbfPage::caption(), dir.file("none.dbf"));
    commands.mImportClick();
    EXPECT_EQ(host.cat.Ds().recordCount(), 3);
}

TEST_F(DbfImportCommand, EnterKeysAssignInTheGridAndReleaseInTheList)
{
    ui.expectOpenFile(ImportDbfPage::caption(), table);
    ui.expectDialog(ImportDbfPage::caption(), [&](QDialog& d) {
        ImportDbfPage& page = pageOf(d);
        // Row 6 is Комментарий; the grid's current cell is in WHO.
        page.LbImportDbf->setCurrentRow(6);
        page.DBGTab->setCurrentIndex(page.DBGTab->model()->index(0, 1));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in the grid assigns the current column, just as a double click does.
        QCoreApplication::sendEvent(page.DBGTab, &enter);
        EXPECT_EQ(page.LbImportDbf->item(6)->text(), "Комментарий=WHO");
        // Return in the list releases the current target.
        QCoreApplication::sendEvent(page.LbImportDbf, &enter);
        EXPECT_EQ(page.LbImportDbf->item(6)->text(), "Комментарий");
    }, QDialog::Rejected);
    commands.mImportClick();
}
