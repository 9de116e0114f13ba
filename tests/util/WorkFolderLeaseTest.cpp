// Each running copy unpacks into a folder of its own inside the private work folder; what dead
// copies left is cleared, and a link planted anywhere on the way is never followed.

#include "util/WorkFolderLease.h"
#include "util/FileSystem.h"

#include "FileSystemTestSupport.h"
#include "support/TempDirAsTmp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace folianto;
using folianto::test::TempDirAsTmp;

namespace {

// The process id as text; the lease folders are named after it.
QString pid()
{
    return QString::number(QCoreApplication::applicationPid());
}

// A copy that took its folder, filled it and died without letting go: its pid is returned.
qint64 deadCopyIn(const QString& root)
{
    // The child makes its lock and folder under its own pid and then leaves through _exit, so the
    // QLockFile is never released and its lock file is left behind for a pid that no longer runs.
    const pid_t child = ::fork();
    if (child == 0) {
        const QString name = QString::number(::getpid());
        QLockFile lock(QDir(root).filePath(name + QStringLiteral(".lock")));
        // tryLock(0) does not wait for a lock held by someone else.
        const bool ok = lock.tryLock(0) && QDir(root).mkdir(name);
        QFile book(QDir(root).filePath(name + QStringLiteral("/book.txt")));
        ::_exit(ok && book.open(QIODevice::WriteOnly) && book.write("text") == 4 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's pid is returned only when it reported success, otherwise -1, which ASSERT_GT
    // then catches.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? qint64(child) : -1;
}

} // namespace

TEST(WorkFolderLease, EachCopyHasItsOwnPrivateFolderGoneWhenItEnds)
{
    TempDirAsTmp tmp;
    // The root is the BOOKDATA folder inside the temporary path, which TempDirAsTmp moved into the
    // test's own folder.
    const QString root = util::TempPath() + QStringLiteral("BOOKDATA");
    QString first, second;
    {
        util::WorkFolderLease a;
        util::WorkFolderLease b; // a second window of the same process counts as another copy
        first = a.path();
        second = b.path();
        EXPECT_EQ(first, root + QStringLiteral("/") + pid());
        // A second lease in the same process gets the pid with "-1" appended.
        EXPECT_EQ(second, root + QStringLiteral("/") + pid() + QStringLiteral("-1"));
        // Only the owner may read, write or enter the root.
        EXPECT_EQ(test::modeOf(root), mode_t(0700));
        // The test makes the copy's folder itself and checks that it is owner-only as well.
        ASSERT_TRUE(util::MakePrivateFolder(first));
        EXPECT_EQ(test::modeOf(first), mode_t(0700));
        ASSERT_TRUE(QFile(first + QStringLiteral("/a.txt")).open(QIODevice::WriteOnly));
        // Each folder's lock file sits beside it, named after the folder plus ".lock".
        EXPECT_TRUE(QFileInfo::exists(first + QStringLiteral(".lock")));
    }
    // Once both leases are gone, the first folder and its a.txt are removed along with both lock
    // files.
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".lock")));
    EXPECT_FALSE(QFileInfo::exists(second + QStringLiteral(".lock")));
}

TEST(WorkFolderLease, ClearsWhatDeadCopiesLeftAndKeepsTheRunningOnes)
{
    TempDirAsTmp tmp;
    const QString root = util::WorkFolder();
    ASSERT_FALSE(root.isEmpty());
    const qint64 dead = deadCopyIn(root);
    ASSERT_GT(dead, 0);
    const QString deadFolder = root + QStringLiteral("/") + QString::number(dead);
    ASSERT_TRUE(QFileInfo::exists(deadFolder + QStringLiteral("/book.txt")));
    // A file directly inside BOOKDATA belongs to no copy; its path shows that the private
    // temporary folder is folianto-<effective uid> inside the temporary folder.
    const QString loose = tmp.dir.write(QStringLiteral("folianto-%1/BOOKDATA/old.txt").arg(::geteuid()), "x");

    util::WorkFolderLease running;
    ASSERT_TRUE(util::MakePrivateFolder(running.path()));
    const QString kept = running.path() + QStringLiteral("/open.txt");
    ASSERT_TRUE(QFile(kept).open(QIODevice::WriteOnly));

    // The checks come after this later lease; the running copy's folder is still locked, so its
    // open.txt must survive.
    util::WorkFolderLease next; // a later start
    EXPECT_FALSE(QFileInfo::exists(deadFolder));
    EXPECT_FALSE(QFileInfo::exists(deadFolder + QStringLiteral(".lock")));
    EXPECT_FALSE(QFileInfo::exists(loose));
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST(WorkFolderLease, ALinkPlantedOnTheWayIsNeverFollowed)
{
    const struct {
        const char* what;
        QString linkAt; // relative to the private temporary folder
    } cases[] = {
        {"BOOKDATA itself", QStringLiteral("BOOKDATA")},
        {"this copy's folder", QStringLiteral("BOOKDATA/") + pid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirAsTmp tmp;
        test::TempDir elsewhere;
        const QString precious = elsewhere.write(QStringLiteral("precious.txt"), "keep me");
        const QString temp = util::TempPath();
        ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("BOOKDATA")));
        // In the first case this removes the empty BOOKDATA so that the link can take its place;
        // in the second no folder of that name exists yet and the call fails harmlessly.
        QDir().rmdir(temp + c.linkAt);
        // Every planted link points at the folder that holds precious.txt.
        ASSERT_TRUE(test::makeLink(elsewhere.path(), temp + c.linkAt));

        {
            util::WorkFolderLease lease;
            const QString work = lease.path();
            // The lease may give an empty path when it refuses the route, so only a path it did
            // give is checked.
            if (!work.isEmpty()) {
                EXPECT_TRUE(util::MakePrivateFolder(work));
                EXPECT_FALSE(QFileInfo(work).isSymLink());
            }
            // Whatever is planted, clearing through it is refused.
            if (QFileInfo(temp + c.linkAt).isSymLink()) {
                EXPECT_FALSE(util::ClearFolder(temp + c.linkAt));
            }
        }
        // Whatever happened in between, nothing under the link's target was touched.
        EXPECT_TRUE(QFileInfo::exists(precious));
    }
}

TEST(WorkFolderLease, MakePrivateFolderRefusesAPathThroughALink)
{
    test::TempDir dir;
    test::TempDir elsewhere;
    const QString precious = elsewhere.write(QStringLiteral("precious.txt"), "keep me");
    // BOOKDATA is a link, so inside resolves into the other folder.
    ASSERT_TRUE(test::makeLink(elsewhere.path(), dir.file(QStringLiteral("BOOKDATA"))));
    const QString inside = dir.file(QStringLiteral("BOOKDATA/123"));
    EXPECT_FALSE(util::MakePrivateFolder(inside));
    // Nothing was created through the link.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/123")));
    // The folder is now made directly in the other place, so inside leads to a real folder that
    // holds a file.
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(QStringLiteral("123")));
    ASSERT_TRUE(QFile::copy(precious, elsewhere.path() + QStringLiteral("/123/b.txt")));
    // Even a path that leads to a real folder is not counted as private when it passes through a
    // link, and clearing it is refused.
    EXPECT_FALSE(util::IsPrivateFolder(inside));
    EXPECT_FALSE(util::ClearFolder(inside));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/123/b.txt")));
}
