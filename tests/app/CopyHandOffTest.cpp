// A second copy started on a catalogue that a running copy holds: the file is handed over to
// the running copy, or refused with a word when it cannot be; never opened twice.

#include "FormBookFixture.h"
#include "app/CopyHandOff.h"
#include "support/TempDirAsTmp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace folianto::test {
namespace {

// Another running program holding a catalogue's lock, until the object goes.
class HoldingCopy {
public:
    // The constructor forks a child that takes the catalogue's ".lock" file and reports through
    // the pipe whether it got it. The child then waits until it is killed. The parent blocks on
    // the read, so the lock is settled before the test goes on.
    explicit HoldingCopy(const QString& catalogue)
    {
        int ready[2];
        // If the pipe fails, pid_ stays -1 and holding_ false, so a test asserting holding()
        // fails.
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            QLockFile lock(catalogue + QStringLiteral(".lock"));
            // tryLock(0) does not wait: it is either free now or reported as not held.
            const char answer = lock.tryLock(0) ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        // The answer starts at '0', so a read that gets nothing counts as not holding.
        char answer = '0';
        (void)!::read(ready[0], &answer, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        holding_ = answer == '1';
    }
    // SIGKILL ends the child and waitpid reaps it; the lock goes with the process. A failed fork
    // leaves pid_ at -1, and then nothing is sent.
    ~HoldingCopy()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Copies are deleted so that only one object kills and reaps the child.
    HoldingCopy(const HoldingCopy&) = delete;
    HoldingCopy& operator=(const HoldingCopy&) = delete;
    bool holding() const { return holding_; }
    qint64 pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

class HandOff : public FormBookTest {
protected:
    QString makeCatalogue()
    {
        const QString path = dir.file(QStringLiteral("books.bon"));
        writeTitles(path, {QStringLiteral("Первая")});
        return path;
    }
    TempDirAsTmp tmp; // a private temporary folder of the test's own for the sockets
};

TEST_F(HandOff, ASecondStartHandsTheCatalogueToTheCopyHoldingIt)
{
    const QString path = makeCatalogue();
    HoldingCopy running(path);
    ASSERT_TRUE(running.holding());
    std::vector<std::pair<qint64, QString>> calls;
    // The recorder accepts the hand-over and keeps each call, so the test can check the holder's
    // pid and the path it was given.
    handOver = [&](qint64 pid, const QString& catalogue) {
        calls.emplace_back(pid, catalogue);
        return true;
    };
    // start returns false once the file is handed over: this copy does not go on.
    EXPECT_FALSE(start({path}));
    EXPECT_TRUE(form->handedOver());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, running.pid());
    EXPECT_EQ(calls[0].second, path);
    EXPECT_FALSE(form->catalogue().isOpen());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(HandOff, WhenTheRunningCopyDoesNotTakeItTheCatalogueIsRefused)
{
    const QString path = makeCatalogue();
    HoldingCopy running(path);
    ASSERT_TRUE(running.holding());
    handOver = [](qint64, const QString&) { return false; };
    ui.expectMessage(QStringLiteral("Каталог ") + path + QStringLiteral(" открыт в другой копии программы !"));
    // A refused hand-over still lets this copy start, but with no catalogue open.
    EXPECT_TRUE(start({path}));
    EXPECT_FALSE(form->handedOver());
    EXPECT_FALSE(form->catalogue().isOpen());
    ui.verifyAllConsumed();
    // The held catalogue's file is untouched by the refused copy's close.
    const QByteArray before = TempDir::read(path);
    // The file's bytes are compared around the close, so the close must not write to it.
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(TempDir::read(path), before);
}

TEST_F(HandOff, AHandedCatalogueIsOpenedByTheRunningWindow)
{
    const QString first = makeCatalogue();
    const QString second = dir.file(QStringLiteral("second.bon"));
    writeTitles(second, {QStringLiteral("Вторая")});
    ASSERT_TRUE(start({first}));
    form->show();
    form->takeHandedCatalogue(first); // already open: only to the front
    EXPECT_EQ(form->catalogue().fileName(), first);
    form->takeHandedCatalogue(second);
    EXPECT_EQ(form->catalogue().fileName(), second);
    EXPECT_EQ(ds().asString(catalogue::field::BookName), QStringLiteral("Вторая"));
    // Switching catalogues releases the first lock and takes the second.
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".lock")));
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral(".lock")));
}

TEST_F(HandOff, TheLocalSocketCarriesThePathToTheListeningCopy)
{
    QStringList taken;
    app::CopyServer server([&](const QString& path) { taken.append(path); });
    ASSERT_TRUE(server.listen());
    const QString path = QStringLiteral("/книги/каталог.bon");
    std::atomic<int> result{-1};
    // The hand-over runs on its own thread because it waits for a reply, while the server is
    // served by processEvents on this one.
    std::thread second([&] { result = app::handOverToRunningCopy(QCoreApplication::applicationPid(), path) ? 1 : 0; });
    QElapsedTimer waited;
    waited.start();
    // Events are pumped for up to 10 s, until both the result and the received path have arrived.
    while ((result < 0 || taken.isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(taken, QStringList{path});

    // Nobody listening for that process: nothing is handed over.
    EXPECT_FALSE(app::handOverToRunningCopy(QCoreApplication::applicationPid() + 100000, path, 500));
}

} // namespace
} // namespace folianto::test
