#pragma once
// This running copy's own unpack folder inside the private work folder BOOKDATA.

#include <QString>
#include <memory>

class QLockFile;

namespace folianto::util {

// Several copies of the program may run at once; each unpacks into its own folder
// BOOKDATA/<pid> (or <pid>-<n> when that name is taken), held by a lock file beside it so that
// no other copy clears it. Taking a lease first removes what copies that are no longer running
// left behind. The folder itself is made on demand (MakePrivateFolder); the lease's end clears
// it and releases the lock.
class WorkFolderLease {
public:
    WorkFolderLease();
    ~WorkFolderLease();
    WorkFolderLease(const WorkFolderLease&) = delete;
    WorkFolderLease& operator=(const WorkFolderLease&) = delete;

    // Empty when no safe work folder can be had (no private temporary folder, BOOKDATA a link).
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// Removes the folders of copies that are no longer running (their lock can be taken) and the
// loose files of the work folder `root`; the folders and locks of running copies stay.
void ClearDeadCopies(const QString& root);

} // namespace folianto::util
