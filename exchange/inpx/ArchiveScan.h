#pragma once
// The directories of a library's archives read ahead on a worker thread, in the order the
// import will ask for them, while the caller goes on (opening the catalogue, adding rows). A
// directory is the same whichever thread read it, so the import's rows and counts do not
// depend on the worker: an archive not read yet is waited for, one not on the list is read
// when asked for.

#include "exchange/inpx/LibraryArchive.h"

#include <QHash>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace folianto::exchange::inpx {

class ArchiveScan {
public:
    // Starts reading the archives of `paths`, in that order.
    explicit ArchiveScan(std::vector<QString> paths);
    // Stops the worker after the archive it is reading and waits for it.
    ~ArchiveScan();
    ArchiveScan(const ArchiveScan&) = delete;
    ArchiveScan& operator=(const ArchiveScan&) = delete;

    // The archive's directory: the one read ahead (waiting for it when need be), or read now
    // when the path is not on the list or was taken before.
    std::unique_ptr<LibraryArchive> take(const QString& path);

private:
    void run();

    const std::vector<QString> paths_;
    QHash<QString, size_t> first_; // each path's first place on the list
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::vector<std::unique_ptr<LibraryArchive>> read_; // guarded; filled in order
    size_t ready_ = 0;                                   // guarded: places read so far
    bool stop_ = false;                                  // guarded
    std::thread worker_;
};

} // namespace folianto::exchange::inpx
