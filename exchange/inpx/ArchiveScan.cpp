/*
 * A worker thread opens each listed archive in order into read_, advancing ready_ under mutex_ and
 * signalling readyChanged_. take() runs on the caller's thread: it waits until the worker has
 * passed the path's place, then hands over what was read or opens the archive itself.
 */
#include "exchange/inpx/ArchiveScan.h"

namespace folianto::exchange::inpx {

ArchiveScan::ArchiveScan(std::vector<QString> paths) : paths_(std::move(paths)), read_(paths_.size())
{
    // For a repeated path only its first place is kept, so a second take() of it reads the archive
    // anew.
    for (size_t i = 0; i < paths_.size(); ++i)
        if (!first_.contains(paths_[i]))
            first_.insert(paths_[i], i);
    // Started last, once paths_, read_ and first_ are set, since run() reads them at once.
    worker_ = std::thread([this] { run(); });
}

ArchiveScan::~ArchiveScan()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    worker_.join();
}

void ArchiveScan::run()
{
    for (size_t i = 0; i < paths_.size(); ++i) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                break;
        }
        std::unique_ptr<LibraryArchive> archive;
        try {
            archive = std::make_unique<LibraryArchive>(paths_[i]);
        } catch (...) {
            // Left empty: take() reads it again on the caller's thread, where a failure belongs.
        }
        const std::lock_guard lock(mutex_);
        read_[i] = std::move(archive);
        // Advanced even when the open failed, so a waiting take() wakes and opens the archive
        // itself.
        ready_ = i + 1;
        readyChanged_.notify_all();
    }
}

std::unique_ptr<LibraryArchive> ArchiveScan::take(const QString& path)
{
    const auto place = first_.constFind(path);
    if (place != first_.constEnd()) {
        const size_t i = *place;
        // Erased so a place in read_ is never taken twice; only the caller's thread uses first_,
        // so it needs no lock.
        first_.erase(place);
        std::unique_lock lock(mutex_);
        readyChanged_.wait(lock, [&] { return ready_ > i; });
        if (read_[i])
            return std::move(read_[i]);
    }
    return std::make_unique<LibraryArchive>(path);
}

} // namespace folianto::exchange::inpx
