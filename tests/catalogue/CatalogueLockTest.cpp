// One running copy per catalogue: an open catalogue is locked, a lock of a copy that ended is
// taken over, a catalogue another copy holds is refused, and what an interrupted write left
// beside the catalogue goes when it is next opened.

#include "CatalogueFixtures.h"
#include "FakeCatalogueHost.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/WriteLeftovers.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace folianto::test {
namespace {

namespace f = catalogue::field;
using catalogue::Catalogue;
using catalogue::CatalogueLock;

// Each test gets a temp directory, a scripted interaction and a catalogue on a fake host. Members
// are built in declaration order, so `installed` is wrapping `ui` before `cat` exists, and any
// prompt raised while opening goes to the script.
class CatalogueLocking : public ::testing::Test {
protected:
    QString catalogue(const QString& name, const QString& title)
    {
        // Writes a catalogue with a single row whose title is `title`, so a later read of the book
        // name shows which file was really opened.
        const QString path = dir.file(name);
        writeCatalogue(path, {{title, {}, {}}});
        return path;
    }
    // A program that locked `path`'s catalogue and ended without letting go.
    static bool lockedByADeadCopy(const QString& path)
    {
        // The lock is taken in a forked child, so it is recorded under a process ID other than
        // this one, and that process is gone once the child exits. `_exit` ends the child without
        // running destructors, so `lock` is never released and `<path>.lock` stays behind as a
        // stale lock.
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile lock(path + QStringLiteral(".lock"));
            ::_exit(lock.tryLock(0) ? 0 : 1);
        }
        // This is true only if the child was reaped and exited with 0, which means its tryLock
        // succeeded. Waiting also guarantees the recorded process has ended before the test reads
        // the lock.
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TempDir dir;
    ScriptedInteraction ui;
    InstalledInteraction installed{ui};
    FakeCatalogueHost host;
    // `cat` is declared last, so it is destroyed first, while the temp directory and the
    // interaction it may use still exist.
    Catalogue cat{host};
};

// The lock sits beside the catalogue as `<path>.lock`. holderOf gives this process's ID while the
// lock is held and nullopt once it is released. A switch to the empty name leaves nothing locked.
TEST_F(CatalogueLocking, AnOpenCatalogueIsLockedAndASwitchMovesTheLock)
{
    const QString first = catalogue(QStringLiteral("first.bon"), QStringLiteral("Первая"));
    const QString second = catalogue(QStringLiteral("second.bon"), QStringLiteral("Вторая"));
    ASSERT_TRUE(cat.SwitchCatalogue(first));
    EXPECT_TRUE(QFileInfo::exists(first + QStringLiteral(".lock")));
    EXPECT_EQ(CatalogueLock::holderOf(first), QCoreApplication::applicationPid());

    ASSERT_TRUE(cat.SwitchCatalogue(second));
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".lock")));
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral(".lock")));
    EXPECT_EQ(CatalogueLock::holderOf(first), std::nullopt);

    ASSERT_TRUE(cat.SwitchCatalogue({}));
    EXPECT_FALSE(QFileInfo::exists(second + QStringLiteral(".lock")));
    // With no prompts, none of these switches asked the user anything.
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(CatalogueLocking, TheLockOfACopyThatEndedIsTakenOver)
{
    const QString path = catalogue(QStringLiteral("books.bon"), QStringLiteral("Книга"));
    // The child has ended, but its lock file is still there. holderOf reports nullopt because the
    // process it names is no longer running.
    ASSERT_TRUE(lockedByADeadCopy(path));
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
    EXPECT_EQ(CatalogueLock::holderOf(path), std::nullopt);
    ASSERT_TRUE(cat.SwitchCatalogue(path));
    EXPECT_TRUE(cat.isOpen());
    // Reading the title proves the file itself was loaded, not only that the lock was taken.
    EXPECT_EQ(cat.Ds().asString(f::BookName), QStringLiteral("Книга"));
    EXPECT_EQ(CatalogueLock::holderOf(path), QCoreApplication::applicationPid());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(CatalogueLocking, ACatalogueHeldByAnotherCopyIsNotOpened)
{
    const QString held = catalogue(QStringLiteral("held.bon"), QStringLiteral("Чужая"));
    const QString mine = catalogue(QStringLiteral("mine.bon"), QStringLiteral("Своя"));
    FakeCatalogueHost otherHost;
    Catalogue other{otherHost}; // another copy: only the lock file tells them apart
    // `other` now holds held.bon's lock. Both catalogues run in this one process, so the lock
    // cannot look stale to `cat`.
    ASSERT_TRUE(other.SwitchCatalogue(held));

    // At start (nothing open), and as a switch from an open catalogue, which stays open.
    ui.expectMessage(QStringLiteral("Каталог ") + held + QStringLiteral(" открыт в другой копии программы !"));
    // Each expectMessage queues the message that the next refused open must show. The
    // verifyAllConsumed call below checks that both messages were shown.
    EXPECT_FALSE(cat.SwitchCatalogue(held));
    EXPECT_FALSE(cat.isOpen());
    ASSERT_TRUE(cat.SwitchCatalogue(mine));
    ui.expectMessage(QStringLiteral("Каталог ") + held + QStringLiteral(" открыт в другой копии программы !"));
    // The outcome of OpenCatalogue is seen only through the message and through `mine` staying
    // open.
    cat.OpenCatalogue(held);
    ui.verifyAllConsumed();
    EXPECT_EQ(cat.fileName(), mine);
    EXPECT_EQ(cat.Ds().asString(f::BookName), QStringLiteral("Своя"));
    EXPECT_TRUE(QFileInfo::exists(mine + QStringLiteral(".lock")));

    // Once the other copy lets go, it opens.
    ASSERT_TRUE(other.SwitchCatalogue({}));
    // Once the other copy releases the lock, the switch succeeds and gives up the lock on `mine`.
    ASSERT_TRUE(cat.SwitchCatalogue(held));
    EXPECT_EQ(cat.Ds().asString(f::BookName), QStringLiteral("Чужая"));
    EXPECT_FALSE(QFileInfo::exists(mine + QStringLiteral(".lock")));
}

// lockFileOf resolves the link to its target, so both names contend for books.bon.lock. The
// refusal message still names the file as it was asked for.
TEST_F(CatalogueLocking, TwoNamesOfOneFileShareTheLock)
{
    const QString path = catalogue(QStringLiteral("books.bon"), QStringLiteral("Книга"));
    const QString link = dir.file(QStringLiteral("link.bon"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(CatalogueLock::lockFileOf(link), path + QStringLiteral(".lock"));
    FakeCatalogueHost otherHost;
    Catalogue other{otherHost};
    ASSERT_TRUE(other.SwitchCatalogue(path));
    ui.expectMessage(QStringLiteral("Каталог ") + link + QStringLiteral(" открыт в другой копии программы !"));
    EXPECT_FALSE(cat.SwitchCatalogue(link));
}

// Reopening the catalogue this instance already holds, under another name, is not refused.
// fileName reports the link, while the lock on the target stays with this process.
TEST_F(CatalogueLocking, TheOpenCatalogueReopenedUnderAnotherNameKeepsItsLock)
{
    const QString path = catalogue(QStringLiteral("books.bon"), QStringLiteral("Книга"));
    const QString link = dir.file(QStringLiteral("link.bon"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(cat.SwitchCatalogue(path));
    ASSERT_TRUE(cat.SwitchCatalogue(link));
    EXPECT_TRUE(cat.isOpen());
    EXPECT_EQ(cat.fileName(), link);
    EXPECT_EQ(CatalogueLock::holderOf(path), QCoreApplication::applicationPid());
    EXPECT_TRUE(ui.prompts().empty());
}

// A leftover is removed only when its name is the catalogue's own name, a dot and exactly six
// letters or digits, and it is older than the program. Each kept file breaks exactly one of these
// rules.
TEST_F(CatalogueLocking, WriteLeftoversOfTheProgramsOwnPatternGoWhenTheCatalogueOpens)
{
    const QString path = catalogue(QStringLiteral("books.bon"), QStringLiteral("Книга"));
    // Every planted file holds the catalogue's full content, so only its name and time decide
    // whether it goes.
    const QByteArray whole = TempDir::read(path);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    auto plant = [&](const QString& name, const QDateTime& time) {
        const QString file = dir.write(name, whole);
        QFile f(file);
        // QFileDevice::setFileTime works only on an open file, so the file is opened read-write
        // before its time is set.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(time, QFileDevice::FileModificationTime);
        return file;
    };
    const QString leftover = plant(QStringLiteral("books.bon.a1B2c3"), hourAgo);
    const QStringList kept = {
        plant(QStringLiteral("books.bon.a1B2c"), hourAgo),       // five characters
        plant(QStringLiteral("books.bon.a1B2c3d"), hourAgo),     // seven
        plant(QStringLiteral("books.bon.a1-2c3"), hourAgo),      // not letters and digits
        plant(QStringLiteral("other.bon.a1B2c3"), hourAgo),      // another catalogue's
        plant(QStringLiteral("books.bon.Z9y8X7"), QDateTime::currentDateTime().addSecs(60)), // newer than the program
    };
    ASSERT_TRUE(cat.SwitchCatalogue(path));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    for (const QString& file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The catalogue itself survives the sweep and still opens with its content.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(cat.Ds().asString(f::BookName), QStringLiteral("Книга"));
}

// The sweep runs only after the lock is won. When the open is refused, an old matching file stays,
// because the copy holding the lock may still be writing it.
TEST_F(CatalogueLocking, NoLeftoverIsTouchedWhileAnotherCopyHoldsTheCatalogue)
{
    const QString path = catalogue(QStringLiteral("books.bon"), QStringLiteral("Книга"));
    const QString writing = dir.write(QStringLiteral("books.bon.q1W2e3"), TempDir::read(path));
    QFile f(writing);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    QLockFile held(path + QStringLiteral(".lock")); // a running copy that is writing it
    ASSERT_TRUE(held.tryLock(0));
    ui.expectMessage(QStringLiteral("Каталог ") + path + QStringLiteral(" открыт в другой копии программы !"));
    EXPECT_FALSE(cat.SwitchCatalogue(path));
    EXPECT_TRUE(QFileInfo::exists(writing));
}

} // namespace
} // namespace folianto::test
