/*
 * Tries a QLockFile beside a catalogue without waiting and records whether it was taken, held by a
 * running program, or impossible; holderOf probes the same lock file.
 */
#include "catalogue/CatalogueLock.h"

#include <QFileInfo>
#include <QLockFile>

namespace folianto::catalogue {

namespace {

std::unique_ptr<QLockFile> lockFor(const QString& catalogue)
{
    auto lock = std::make_unique<QLockFile>(CatalogueLock::lockFileOf(catalogue));
    lock->setStaleLockTime(0); // taken over only when its process has ended, never by age
    return lock;
}

} // namespace

CatalogueLock::CatalogueLock(const QString& catalogue) : lock_(lockFor(catalogue))
{
    if (lock_->tryLock(0)) {
        outcome_ = Outcome::Taken;
        return;
    }
    // Only LockFailedError means a holder; any other error counts as NotPossible, and the lock is
    // dropped.
    outcome_ = lock_->error() == QLockFile::LockFailedError ? Outcome::HeldByOther : Outcome::NotPossible;
    lock_.reset();
}

CatalogueLock::~CatalogueLock() = default; // QLockFile removes its file when it goes

QString CatalogueLock::lockFileOf(const QString& catalogue)
{
    const QFileInfo info(catalogue);
    // Empty when the file does not exist yet, so a new catalogue uses its absolute path.
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

std::optional<qint64> CatalogueLock::holderOf(const QString& catalogue)
{
    const auto probe = lockFor(catalogue);
    // A free lock is released at once, so the query itself holds nothing.
    if (probe->tryLock(0)) {
        probe->unlock();
        return std::nullopt;
    }
    qint64 pid = 0;
    QString host, application;
    // A pid is returned only when another program holds the lock and its info can be read.
    if (probe->error() != QLockFile::LockFailedError || !probe->getLockInfo(&pid, &host, &application))
        return std::nullopt;
    return pid;
}

} // namespace folianto::catalogue
