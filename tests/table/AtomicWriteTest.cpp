/*
 * Tests writeFileAtomically and Dataset::close against a temporary folder. Each test first writes
 * a known old content, then calls the write and checks the resulting bytes, permissions and links,
 * and that no other file is left in the folder. When a write fails it must throw TableError, and
 * the old content must still be readable afterwards.
 */
#include "TableFixture.h"
#include "engines/table/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace folianto::table;
using namespace folianto::table::test;
using folianto::test::TempDir;

namespace {

// The content every test starts from; finding it again after a failed write shows that the file
// was left untouched.
const QByteArray kOld = "old contents";

QStringList folderEntries(const QString& path)
{
    // Hidden and system entries are listed too, so a leftover temporary with a leading dot would
    // also be seen; NoDotAndDotDot drops . and .., so a clean folder lists only the target.
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(AtomicWrite, ReplacesAndKeepsPermissions)
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("cat.bon"), kOld);
    // An unusual mix of owner and group bits; finding exactly these on the replacement shows that
    // they were carried over rather than set afresh.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                       | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, perms));
    writeFileAtomically(path, "new contents");
    EXPECT_EQ(TempDir::read(path), QByteArray("new contents"));
    EXPECT_EQ(QFileInfo(path).permissions(), perms);
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"cat.bon"})); // no temporary left over
}

TEST(AtomicWrite, WritesThroughSymbolicLinks)
{
    TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("real")));
    const QString target = dir.write(QStringLiteral("real/cat.bon"), kOld);
    const QString link = dir.file(QStringLiteral("link.bon"));
    const QString chain = dir.file(QStringLiteral("chain.bon"));
    // The link target is relative to the link's own folder, and chain adds a second hop: chain ->
    // link.bon -> real/cat.bon.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/cat.bon"), link)); // relative target
    ASSERT_TRUE(QFile::link(link, chain));
    writeFileAtomically(chain, "through");
    // Both links must still be links afterwards, since the write replaced only the file at the end
    // of the chain.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    EXPECT_EQ(TempDir::read(target), QByteArray("through"));

    const QString dangling = dir.file(QStringLiteral("dangling.bon"));
    // This link points at a file that does not exist yet, so the write has to create real/new.bon
    // at the far end.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real/new.bon")), dangling));
    writeFileAtomically(dangling, "created");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(TempDir::read(dir.file(QStringLiteral("real/new.bon"))), QByteArray("created"));
}

TEST(AtomicWrite, UnwritableFolderKeepsTheOldFile)
{
    // The super-user ignores folder permissions, so the write would succeed and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";
    TempDir dir;
    const QString sub = dir.file(QStringLiteral("ro"));
    QDir().mkpath(sub);
    const QString path = dir.write(QStringLiteral("ro/cat.bon"), kOld);
    // With read and enter rights only, no new entry can be made in the folder, so no replacement
    // can be put next to cat.bon.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(writeFileAtomically(path, "new"), TableError);
    // Write rights are given back so that the files inside can be removed again later.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(TempDir::read(path), kOld);
}

// A file-size limit makes the write fail the way a full disk does, also for the super-user.
// Small contents matter as much as large ones: a write held in a buffer must not be lost
// in the final rename.
TEST(AtomicWrite, FailedWriteKeepsTheOldFile)
{
    // Both sizes are above the 64-byte limit set below: 500 bytes can sit in a buffer until the
    // end, while 100000 fails during the writing.
    for (const int size : {500, 100000}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const QString path = dir.write(QStringLiteral("cat.bon"), kOld);
        bool threw = false;
        {
            // The limit lives only for this block, so it has ended before the checks below run.
            folianto::test::FileSizeLimit full(64);
            try {
                writeFileAtomically(path, QByteArray(size, 'x'));
            } catch (const TableError& e) {
                // Only a TableError that carries a message counts; an exception of any other type
                // escapes and fails the test.
                threw = !e.message().isEmpty();
            }
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(TempDir::read(path), kOld);
        EXPECT_EQ(folderEntries(dir.path()), QStringList({"cat.bon"}));
    }
}

TEST(AtomicWrite, MissingFolderFails)
{
    TempDir dir;
    // The parent folders are missing, so nothing can be created beside the target.
    EXPECT_THROW(writeFileAtomically(dir.file(QStringLiteral("no/such/cat.bon")), "x"), TableError);
}

TEST(AtomicWrite, CloseWritesNothingAndASaveBeforeItKeepsTheRows)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("cat.bon"));
    Dataset ds;
    fillNames(ds, {"a", "b"});
    ds.setFileName(file);
    // The rows were never saved, so close must not create the file even though a file name is set.
    ds.close();
    EXPECT_FALSE(ds.isActive());
    EXPECT_FALSE(QFileInfo::exists(file));

    fillNames(ds, {"a", "b"});
    ds.saveToFile(file);
    // The rows are saved first; a close that wrote to this path would have to fail, as
    // MissingFolderFails shows.
    ds.setFileName(dir.file(QStringLiteral("no/such/cat.bon")));
    EXPECT_NO_THROW(ds.close());
    EXPECT_FALSE(ds.isActive());
    ds.setFileName(file);
    // Reopening the saved file shows that the rows written before close are the ones on disk.
    ds.open();
    EXPECT_EQ(column(ds, QStringLiteral("name")), QStringList({"a", "b"}));
}

} // namespace
