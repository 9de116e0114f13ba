// Packing the book card's file into a zip archive (`ButZip`), and ZipFile itself.

#include "FileOpsFixture.h"
#include "catalogue/BookCard.h"
#include "catalogue/BookCardPage.h"
#include "engines/archive/Vzp.h"
#include "fileops/ZipFile.h"
#include "reader/ArchiveExtract.h"
#include "support/FileSizeLimit.h"
#include "util/FileSystemTestSupport.h"
#include "util/Paths.h"

#include <QComboBox>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QToolButton>

namespace folianto::test {
namespace {

using catalogue::BookCard;
namespace field = catalogue::field;

// Lists an archive's entry paths through Vzp. If the directory cannot be read, the list is empty.
QStringList entriesOf(const QString& zip)
{
    archive::Vzp vzp;
    vzp.setArchiveName(zip);
    QStringList names;
    if (vzp.readDirectory())
        for (int i = 0; i < vzp.count(); ++i)
            names.append(vzp.entry(i).path);
    return names;
}

class CardPacking : public FileOps {
protected:
    // Opens the card on a catalogue whose one row links to `file`.
    void openCard(const QString& file)
    {
        open({file});
        catalogue::BookCardServices services;
        // Locates the row's file from its `_FileName` link and lists that file's archive entries,
        // using a work folder inside the temporary folder.
        services.listEntries = [this](table::Dataset& row) {
            catalogue::CardFileEntries out;
            out.found = reader::LocateBookFile(row, {}, row.asString(field::FileName));
            reader::ArchiveRequest request;
            request.workFolder = dir.file(QStringLiteral("work"));
            const reader::ArchiveEntries entries = reader::ListArchiveEntries(out.found, request);
            out.items = entries.items;
            out.selected = entries.selected;
            return out;
        };
        // Delegates to the real ZipFile, but records the progress bar it was handed so a test can
        // check the card passes its page's bar.
        services.zipFile = [this](const QString& source, const QString& archive, QProgressBar* bar) {
            barGiven = bar;
            return fileops::ZipFile(source, archive, bar);
        };
        // The card is built in place inside the optional, so a test can reset it and open another.
        // The zip button's visibility is updated only after the file has been located.
        card.emplace(page, window.cat.Ds(), services);
        card->beginEdit();
        card->locateFile();
        card->updateZipButton();
    }
    // Queues the answer to the save dialog and remembers the folder the dialog is expected to
    // propose.
    void expectPacking(const QString& proposed, const QString& answer)
    {
        ui.expectSaveFile(QStringLiteral("Упаковка файла в Zip-архив"), answer);
        expectedProposal = proposed;
    }
    // Requires every scripted prompt to have been used. The proposal is compared only when one was
    // set, and it is read from the first prompt.
    void click()
    {
        card->ButZipClick();
        ui.verifyAllConsumed();
        if (!expectedProposal.isEmpty()) {
            EXPECT_EQ(ui.prompts().front().request.directory.toStdString(), expectedProposal.toStdString());
        }
    }

    catalogue::BookCardPage page;
    std::optional<BookCard> card;
    QProgressBar* barGiven = nullptr;
    QString expectedProposal;
};

TEST_F(CardPacking, PackedFileIsLinkedThroughItsArchive)
{
    // Each round first removes any previous archive. After packing, the link names the zip, the
    // archive list shows its single entry, the zip button is hidden and the progress bar is hidden
    // again.
    for (const Answer deleteSource : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(deleteSource == Answer::Yes ? "delete" : "keep");
        const QString src = book(QStringLiteral("книга.txt"), 50000);
        const QString zip = dir.file(QStringLiteral("книга.zip"));
        QFile::remove(zip);
        openCard(src);
        ASSERT_FALSE(page.ButZip->isHidden());
        expectPacking(zip, zip);
        ui.expectQuestion(QStringLiteral("Удалить файл ") + src + QStringLiteral(" ?"), deleteSource, Question::YesNo);
        click();
        EXPECT_EQ(entriesOf(zip), QStringList{QStringLiteral("книга.txt")});
        EXPECT_EQ(window.cat.Ds().asString(field::FileName), zip);
        EXPECT_EQ(page.CbArc->count(), 1);
        EXPECT_FALSE(page.CbArc->isHidden());
        EXPECT_TRUE(page.ButZip->isHidden());
        EXPECT_TRUE(page.fileFound());
        EXPECT_EQ(barGiven, page.Prb);
        EXPECT_TRUE(page.Prb->isHidden());
        // The source remains only when the user declined deleting it.
        EXPECT_EQ(exists(src), deleteSource == Answer::No);
        // A deleted file is never left linked, even when the card is cancelled afterwards.
        card->cancel();
        // After cancel, the stored link is the zip when the source was deleted and the original
        // file when it was kept.
        EXPECT_EQ(storedLinks(), QStringList{deleteSource == Answer::Yes ? zip : src});
        card.reset();
    }
}

// With a missing file the zip button stays hidden and the click opens no dialog, because no prompt
// is scripted. In the second part, an empty answer to the save dialog changes nothing.
TEST_F(CardPacking, NothingHappensWithoutAFileOrWhenCancelled)
{
    const QString missing = dir.file(QStringLiteral("gone.txt"));
    openCard(missing);
    EXPECT_TRUE(page.ButZip->isHidden());
    click(); // no dialog
    EXPECT_FALSE(page.fileFound());

    const QString src = book(QStringLiteral("a.txt"));
    card.reset();
    openCard(src);
    expectPacking(dir.file(QStringLiteral("a.zip")), {});
    click();
    EXPECT_EQ(window.cat.Ds().asString(field::FileName), src);
    EXPECT_FALSE(exists(dir.file(QStringLiteral("a.zip"))));
}

TEST_F(CardPacking, AFailedPackingKeepsTheLinkAndTheArchive)
{
    QByteArray noise(400000, Qt::Uninitialized);
    // Seed 7 fills 400,000 bytes as 100,000 random 32-bit words, which the archive cannot shrink
    // below the 100,000-byte limit.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString src = dir.write(QStringLiteral("a.txt"), noise); // does not shrink in a zip
    const QString zip = dir.file(QStringLiteral("old.zip"));
    ASSERT_TRUE(fileops::ZipFile(book(QStringLiteral("first.txt")), zip, nullptr));
    const QByteArray before = contentOf(zip);
    openCard(src);
    expectPacking(dir.file(QStringLiteral("a.zip")), zip);
    {
        // Only the click runs under the size limit. The failed write must leave the existing
        // archive byte-for-byte intact, and must keep the source and its link.
        FileSizeLimit disk(100000);
        click(); // no question about the source
    }
    EXPECT_EQ(contentOf(zip), before);
    EXPECT_EQ(window.cat.Ds().asString(field::FileName), src);
    EXPECT_TRUE(exists(src));
}

TEST_F(CardPacking, ASourceThatCannotBeDeletedIsReported)
{
    // /proc/version is a file that cannot be deleted. Packing still succeeds, and its entry takes
    // the file's base name, "version".
    const QString systemFile = QStringLiteral("/proc/version");
    if (!QFileInfo(systemFile).isFile())
        GTEST_SKIP() << "no /proc file system";
    const QString zip = dir.file(QStringLiteral("v.zip"));
    openCard(systemFile);
    ui.expectSaveFile(QStringLiteral("Упаковка файла в Zip-архив"), zip);
    ui.expectQuestion(QStringLiteral("Удалить файл ") + systemFile + QStringLiteral(" ?"), Answer::Yes);
    ui.expectMessage(QStringLiteral("Не могу удалить файл-источник!"));
    click();
    EXPECT_EQ(entriesOf(zip), QStringList{QStringLiteral("version")});
    EXPECT_EQ(window.cat.Ds().asString(field::FileName), zip);
}

TEST_F(CardPacking, AReadOnlySourceGetsNoProposedName)
{
    const QString src = book(QStringLiteral("ro/a.txt"));
    const QString folder = dir.file(QStringLiteral("ro"));
    // The folder gets mode 0500 (owner may read and enter but not write), so its file cannot be
    // removed. The dialog then proposes the folder joined with a warning text instead of an
    // archive name, and the empty answer cancels.
    ASSERT_TRUE(setMode(dir.path(), 0755));
    ASSERT_TRUE(setMode(folder, 0500));
    // Root may change every file, so none counts as read-only: a root run packs as "nobody".
    if (runningAsRoot()) {
        ASSERT_TRUE(giveTreeToNobody(folder));
    }
    openCard(src);
    // runAsUser yields the closure's result, here whether any check inside it failed.
    const std::optional<bool> passed = runAsUser([&] {
        expectPacking(util::joinPath(folder, QStringLiteral("Исходный файл только для чтения")), {});
        click();
        return !::testing::Test::HasFailure();
    });
    // The folder is made writable again before the outcome is checked.
    setMode(folder, 0700);
    EXPECT_EQ(passed, std::optional<bool>(true));
}

// A second call adds b.txt to the existing archive. A missing source, an empty archive name and a
// target that is no zip each return false, and the non-archive keeps its content.
TEST(ZipFile, AddsToAnExistingArchiveAndRefusesWhatIsNotThere)
{
    TempDir dir;
    const QString zip = dir.file(QStringLiteral("x.zip"));
    const QString a = dir.write(QStringLiteral("a.txt"), "a");
    const QString b = dir.write(QStringLiteral("b.txt"), "b");
    EXPECT_TRUE(fileops::ZipFile(a, zip, nullptr));
    EXPECT_TRUE(fileops::ZipFile(b, zip, nullptr));
    EXPECT_EQ(entriesOf(zip), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_FALSE(fileops::ZipFile(dir.file(QStringLiteral("none.txt")), zip, nullptr));
    EXPECT_FALSE(fileops::ZipFile(a, {}, nullptr));
    EXPECT_FALSE(fileops::ZipFile(a, b, nullptr)); // not an archive: left alone
    EXPECT_EQ(TempDir::read(b), QByteArray("b"));
}

} // namespace
} // namespace folianto::test
