// Merging another catalogue file into the open one.

#include "ImportFixture.h"
#include "exchange/CatalogueMerge.h"
#include "support/CatalogueRows.h"

using namespace folianto;
using namespace folianto::test;
using exchange::ImportCommands;
namespace field = catalogue::field;

namespace {

// Uses the catalogue, the temporary folder, the ui expectations, the host and the commands that
// ImportTest makes available.
class CatalogueMergeTest : public ImportTest {
protected:
    // Three rows with reading state; marks that belong to the other catalogue.
    QString makeOther()
    {
        // The other catalogue is built in memory with the catalogue's table layout and then saved,
        // so the merge reads it from disk like any chosen file.
        table::Dataset other;
        newCatalogueTable(other);
        for (int i = 1; i <= 3; ++i) {
            other.append();
            other.setValue(field::BookName, QStringLiteral("Книга %1").arg(i));
            other.setValue(field::First, QDate(2020, 1, i));
            other.setValue(field::Last, QDate(2021, 2, i));
            other.setValue(field::Pos, 1000 * i);
            other.setValue(field::Percent, 10 * i);
            other.setValue(field::Comment, QStringLiteral("прим %1").arg(i));
            other.setValue(field::FileName, QStringLiteral("/книги/%1.txt").arg(i));
            other.setValue(field::Oem, QStringLiteral("Y"));
            // The first row holds OpenBook and the others LastCurrent, so both kinds of mark are
            // checked to be dropped.
            other.setValue(field::Cur, i == 1 ? catalogue::mark::OpenBook : catalogue::mark::LastCurrent);
            other.post();
        }
        const QString path = dir.file(QStringLiteral("other.bon"));
        other.saveToFile(path);
        return path;
    }

    void merge(const QString& path, int announced, Answer answer)
    {
        // Expectations follow the command's order: first the file dialog, then the question
        // announcing the row count, for example 3 for makeOther's file.
        ui.expectOpenFile(QStringLiteral("Вставка Bon-файла"), path);
        ui.expectQuestion(QStringLiteral("В ваш каталог будет добавлено %1 строк").arg(announced), answer,
                          Question::OkCancel);
        commands.mImportBonClick();
    }
};

TEST_F(CatalogueMergeTest, CopiesEveryStoredFieldButTheMarks)
{
    // The host's default author must not fill the empty Author field; the copied null wins.
    host.window.author = QStringLiteral("по умолчанию"); // overwritten by the empty author
    const QString other = makeOther();
    merge(other, 3, Answer::Ok);
    // ASSERT guards the loop below, which walks exactly three rows with first and next.
    ASSERT_EQ(ds().recordCount(), 3);
    EXPECT_EQ(host.statusMessages, QStringList{QStringLiteral("Добавлено записей: 3")});
    // rowsOnDisk counts the rows in the saved catalogue file, so 3 shows that the merge also wrote
    // the catalogue.
    EXPECT_EQ(rowsOnDisk(), 3);
    ds().first();
    for (int i = 1; i <= 3; ++i, ds().next()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ds().asString(field::BookName), QStringLiteral("Книга %1").arg(i));
        EXPECT_EQ(ds().asDate(field::First), QDate(2020, 1, i));
        EXPECT_EQ(ds().asDate(field::Last), QDate(2021, 2, i));
        EXPECT_EQ(ds().asInt(field::Pos), 1000 * i);
        EXPECT_EQ(ds().asInt(field::Percent), 10 * i);
        EXPECT_EQ(ds().asString(field::Comment), QStringLiteral("прим %1").arg(i));
        EXPECT_EQ(ds().asString(field::FileName), QStringLiteral("/книги/%1.txt").arg(i));
        EXPECT_EQ(ds().asString(field::Oem), QStringLiteral("Y"));
        EXPECT_TRUE(ds().isNull(field::Author));
        EXPECT_TRUE(ds().isNull(field::Cur));
    }

    // The open catalogue's own file: a copy of every saved row.
    merge(catalogueFile, 3, Answer::Ok);
    // Merging the open catalogue's own file adds its three saved rows again, which doubles the
    // count to six.
    EXPECT_EQ(ds().recordCount(), 6);
    EXPECT_EQ(rowsOnDisk(), 6);
}

TEST_F(CatalogueMergeTest, CancelDamagedAndEmpty)
{
    const QString other = makeOther();
    // Cancelling at the question adds nothing. rowsOnDisk gives -1 here but 0 after the empty
    // merge below, which tells a catalogue never written from one written with no rows.
    merge(other, 3, Answer::Cancel);
    EXPECT_EQ(ds().recordCount(), 0);
    EXPECT_EQ(rowsOnDisk(), -1);

    // A damaged file: cut in half, and garbage.
    QByteArray bytes = TempDir::read(other);
    // The first half of a valid file and 5000 bytes of 0x7f. Both must end in the error message,
    // with no question asked.
    const QString cut = dir.write(QStringLiteral("cut.bon"), bytes.left(bytes.size() / 2));
    const QString junk = dir.write(QStringLiteral("junk.bon"), QByteArray(5000, '\x7f'));
    // The open-file and message expectations are set again before each click.
    for (const QString& bad : {cut, junk}) {
        ui.expectOpenFile(QStringLiteral("Вставка Bon-файла"), bad);
        ui.expectMessage(QStringLiteral("Ошибка обращения к каталогу!"), MessageKind::Error);
        commands.mImportBonClick();
    }
    // No file chosen, or one that does not exist: nothing is asked.
    ui.expectOpenFile(QStringLiteral("Вставка Bon-файла"), QString());
    // An empty path stands for no file chosen; neither this nor the missing file leads to a
    // question.
    commands.mImportBonClick();
    ui.expectOpenFile(QStringLiteral("Вставка Bon-файла"), dir.file(QStringLiteral("none.bon")));
    commands.mImportBonClick();
    EXPECT_EQ(ds().recordCount(), 0);

    // An empty catalogue: 0 announced, nothing added, the catalogue still written.
    table::Dataset empty;
    // The empty catalogue has the catalogue's field definitions and no rows.
    empty.setFieldDefs(catalogue::catalogueFieldDefs());
    empty.createEmpty();
    const QString emptyPath = dir.file(QStringLiteral("empty.bon"));
    empty.saveToFile(emptyPath);
    // Zero rows are still announced and confirmed with Ok.
    merge(emptyPath, 0, Answer::Ok);
    EXPECT_EQ(rowsOnDisk(), 0);
}

} // namespace
