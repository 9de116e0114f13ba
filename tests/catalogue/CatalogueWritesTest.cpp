// Write-through of posted rows, the single write of a bulk change, and writes that fail.

#include "CatalogueFixtures.h"
#include "FakeCatalogueHost.h"
#include "catalogue/BulkChange.h"
#include "catalogue/Catalogue.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace folianto::test {
namespace {

namespace f = catalogue::field;
using catalogue::BulkChange;
using catalogue::Catalogue;

// Row events are turned on after the switch, so from then on every post writes the file straight
// away.
class CatalogueWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("w.bon"));
        std::vector<FixtureRow> rows;
        for (int i = 1; i <= 20; ++i)
            rows.push_back({QStringLiteral("Книга %1").arg(i, 2, 10, QLatin1Char('0'))});
        writeCatalogue(path, rows);
        ASSERT_TRUE(cat.SwitchCatalogue(path));
        cat.setRowEventsOn(true);
    }
    // The row is left in edit state, so a test can post it itself or leave that to a BulkChange.
    void rename(const QString& title)
    {
        cat.Ds().edit();
        cat.Ds().setValue(f::BookName, title);
    }
    // Each entry is "title|mark". "Новая|" means the row carries no mark.
    QStringList stored() const { return readTitlesAndMarks(path); }

    TempDir dir;
    // ErrorCollector records the errors that were shown, which lets a test count failed writes.
    ErrorCollector ui;
    InstalledInteraction installed{ui};
    FakeCatalogueHost host;
    Catalogue cat{host};
    QString path;
};

TEST_F(CatalogueWrites, EveryPostedRowIsWrittenAtOnce)
{
    rename(QStringLiteral("Новая"));
    cat.Ds().post();
    EXPECT_EQ(stored().first(), QStringLiteral("Новая|"));
    cat.Ds().next();
    // The removal is written at once too: 20 rows become 19.
    cat.Ds().remove();
    EXPECT_EQ(stored().size(), 19);
    EXPECT_EQ(ui.errors, QStringList());
}

// host.viewStateUpdates goes up after a post only while host.panelActive is true.
TEST_F(CatalogueWrites, PanelRefreshFollowsAPostOnlyWhileThePanelIsActive)
{
    const int before = host.viewStateUpdates;
    rename(QStringLiteral("А"));
    cat.Ds().post();
    EXPECT_EQ(host.viewStateUpdates, before);
    host.panelActive = true;
    rename(QStringLiteral("Б"));
    cat.Ds().post();
    EXPECT_EQ(host.viewStateUpdates, before + 1);
}

TEST_F(CatalogueWrites, BulkChangeWritesOnceAtTheEndAndRestoresEverything)
{
    const QByteArray original = TempDir::read(path);
    const int positionsBefore = int(host.positions.size());
    {
        // While `bulk` lives, row events are off, controls are disabled and progress is shown.
        // postRow posts without writing, finish writes once, and destruction restores all of it.
        BulkChange bulk(cat, host);
        EXPECT_FALSE(cat.rowEventsOn());
        EXPECT_TRUE(cat.Ds().controlsDisabled());
        EXPECT_TRUE(host.progressShown);
        // Renamed rows move in the sorted view, so the rows are visited by bookmark.
        std::vector<table::Bookmark> rows;
        // All bookmarks are collected before any rename, because renaming moves rows within the
        // sorted order.
        for (int r = 0; r < cat.Ds().recordCount(); ++r)
            rows.push_back(cat.Ds().bookmarkAt(r));
        int n = 0;
        for (const table::Bookmark& b : rows) {
            cat.Ds().gotoBookmark(b);
            rename(QStringLiteral("Пачка %1").arg(++n, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(bulk.postRow());
            // With 20 rows the progress runs 5, 10 … 100.
            bulk.setProgress(n * 5);
        }
        EXPECT_EQ(TempDir::read(path), original); // nothing written yet
        // No cursor positions reach the host while the bulk change lasts. They resume after it, as
        // the later check shows.
        EXPECT_EQ(int(host.positions.size()), positionsBefore);
        bulk.finish();
        EXPECT_EQ(stored().first(), QStringLiteral("Пачка 01|"));
        // postedRows counts every row posted through the bulk change: all 20.
        EXPECT_EQ(bulk.postedRows(), 20);
    }
    EXPECT_TRUE(cat.rowEventsOn());
    EXPECT_FALSE(cat.Ds().controlsDisabled());
    EXPECT_FALSE(host.progressShown);
    EXPECT_GT(int(host.positions.size()), positionsBefore);
    EXPECT_EQ(stored().last(), QStringLiteral("Пачка 20|"));
}

TEST_F(CatalogueWrites, BulkChangeLeftByAnErrorStillRestoresAndKeepsWhatWasPosted)
{
    try {
        // The exception leaves the scope with the second row still in edit. Destroying `bulk`
        // posts that row and writes both.
        BulkChange bulk(cat, host);
        cat.Ds().first();
        rename(QStringLiteral("До ошибки"));
        bulk.postRow();
        cat.Ds().next();
        rename(QStringLiteral("Не дописана"));
        throw std::runtime_error("operation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(cat.rowEventsOn());
    EXPECT_FALSE(cat.Ds().controlsDisabled());
    EXPECT_FALSE(host.progressShown);
    const QStringList rows = stored();
    EXPECT_EQ(rows[0], QStringLiteral("До ошибки|"));
    EXPECT_EQ(rows[1], QStringLiteral("Не дописана|")); // a pending edit is finished too
}

TEST_F(CatalogueWrites, AFailedWriteIsReportedAndTheFileKeepsItsContent)
{
    const QByteArray original = TempDir::read(path);
    {
        // While `full` is in scope the write fails, as the single collected error shows, and the
        // file keeps its previous bytes.
        FileSizeLimit full(64);
        rename(QStringLiteral("Не поместится"));
        cat.Ds().post();
    }
    EXPECT_EQ(ui.errors.size(), 1);
    EXPECT_EQ(TempDir::read(path), original);
    // The change stays in memory; the next write that succeeds stores it.
    EXPECT_EQ(cat.Ds().asString(f::BookName), QStringLiteral("Не поместится"));
    // By now `full` is gone, so an explicit save writes the change that was kept in memory.
    cat.mSaveClick();
    EXPECT_EQ(stored().first(), QStringLiteral("Не поместится|"));
}

TEST_F(CatalogueWrites, AFailedBulkWriteThrowsAndStillRestores)
{
    const QByteArray original = TempDir::read(path);
    {
        BulkChange bulk(cat, host);
        rename(QStringLiteral("Х"));
        bulk.postRow();
        FileSizeLimit full(64);
        // finish reports the failed write as a TableError. Destroying `bulk` still restores row
        // events and hides the progress.
        EXPECT_THROW(bulk.finish(), table::TableError);
    }
    EXPECT_TRUE(cat.rowEventsOn());
    EXPECT_FALSE(host.progressShown);
    EXPECT_EQ(TempDir::read(path), original);
}

TEST_F(CatalogueWrites, ACatalogueThatCannotBeWrittenStaysOpenWithoutTheCloseMark)
{
    const QString other = dir.file(QStringLiteral("other.bon"));
    writeCatalogue(other, {{QStringLiteral("Другая")}});
    // Record 3 is selected, so the test can check that a failed switch leaves the cursor where it
    // was.
    cat.Ds().setRecNo(3);
    const QByteArray original = TempDir::read(path);
    {
        FileSizeLimit full(64);
        // The current catalogue must be written before it is closed. When that write fails, the
        // switch returns false and the old catalogue stays open with its position and content, and
        // without a close mark.
        EXPECT_FALSE(cat.SwitchCatalogue(other));
    }
    EXPECT_TRUE(cat.isOpen());
    EXPECT_EQ(cat.fileName(), path);
    EXPECT_FALSE(cat.lastCloseError().isEmpty());
    EXPECT_EQ(marksOf(cat.Ds()), QStringList());
    EXPECT_EQ(cat.Ds().recNo(), 3);
    EXPECT_EQ(TempDir::read(path), original);
    EXPECT_TRUE(cat.rowEventsOn());
}

} // namespace
} // namespace folianto::test
