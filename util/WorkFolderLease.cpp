#include "util/WorkFolderLease.h"

#include "util/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace folianto::util {

namespace {

const QString lockSuffix = QStringLiteral(".lock");

// A lock that is never taken over by age: only when its process has ended.
std::unique_ptr<QLockFile> takeLock(const QString& file)
{
    auto lock = std::make_unique<QLockFile>(file);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// Deletes a folder's tree without following links; refuses what is not a private folder.
void removeTree(const QString& folder)
{
    if (IsPrivateFolder(folder))
        QDir(folder).removeRecursively();
}

} // namespace

void ClearDeadCopies(const QString& root)
{
    if (!IsPrivateFolder(root))
        return;
    const QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        if (e.isDir() && !e.isSymLink()) {
            const auto lock = takeLock(dir.filePath(name + lockSuffix));
            if (lock) // no running copy holds it
                removeTree(e.absoluteFilePath());
            continue;
        }
        if (name.endsWith(lockSuffix)) {
            // A dead copy's lock without its folder: taking it and letting go removes it.
            if (!QFileInfo::exists(dir.filePath(name.chopped(lockSuffix.size()))))
                takeLock(e.absoluteFilePath());
            continue;
        }
        if (!name.contains(QStringLiteral(".lock")))
            QFile::remove(e.absoluteFilePath()); // loose files: unpacked by an older version
    }
}

WorkFolderLease::WorkFolderLease()
{
    const QString root = WorkFolder();
    if (root.isEmpty())
        return;
    ClearDeadCopies(root);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (int n = 0; n < 100 && !lock_; ++n) {
        const QString name = n == 0 ? pid : pid + QLatin1Char('-') + QString::number(n);
        const QString folder = QDir(root).filePath(name);
        lock_ = takeLock(folder + lockSuffix);
        if (!lock_)
            continue;
        removeTree(folder); // a leftover under a name that is free again
        if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink()) {
            lock_.reset(); // something that is not ours is in the way
            continue;
        }
        path_ = folder;
    }
}

WorkFolderLease::~WorkFolderLease()
{
    if (!path_.isEmpty())
        removeTree(path_);
    if (lock_)
        lock_->unlock();
}

} // namespace folianto::util
