#pragma once
// An INPX index read on a worker thread, and its archives' directories on another from the
// moment the index names its lists, while the caller does its own part (the command-line
// import opens the catalogue meanwhile). What is read is the same as when it is read in turn:
// only the waiting moves.

#include "exchange/inpx/ArchiveScan.h"
#include "exchange/inpx/InpxImport.h"
#include "exchange/inpx/InpxIndex.h"

#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace folianto::exchange::inpx {

class LibraryReadAhead {
public:
    // Starts reading the index at `path`; the options say where its archives are.
    LibraryReadAhead(const QString& path, const InpxOptions& options);
    ~LibraryReadAhead();
    LibraryReadAhead(const LibraryReadAhead&) = delete;
    LibraryReadAhead& operator=(const LibraryReadAhead&) = delete;

    // The index, once read; throws what reading it threw (InpxError for a refused index).
    const InpxIndex& index();
    // The archives being read ahead for the import; call after index().
    ArchiveScan* scan() { return scan_.get(); }
    // The index's lists are not needed after the import: their memory goes.
    void dropIndex() { index_.reset(); }

private:
    std::optional<InpxIndex> index_;
    std::unique_ptr<ArchiveScan> scan_;
    std::exception_ptr failure_;
    std::thread worker_;
};

} // namespace folianto::exchange::inpx
