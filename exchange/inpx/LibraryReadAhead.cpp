#include "exchange/inpx/LibraryReadAhead.h"

namespace folianto::exchange::inpx {

LibraryReadAhead::LibraryReadAhead(const QString& path, const InpxOptions& options)
    : worker_([this, path, options] {
          try {
              // The archives are read on their own worker from the moment the lists are named.
              index_ = InpxIndex::read(path, [&](const QStringList& lists) { scan_ = scanArchives(path, lists, options); });
          } catch (...) {
              index_.reset();
              scan_.reset();
              failure_ = std::current_exception();
          }
      })
{
}

LibraryReadAhead::~LibraryReadAhead()
{
    if (worker_.joinable())
        worker_.join();
}

const InpxIndex& LibraryReadAhead::index()
{
    if (worker_.joinable())
        worker_.join();
    if (failure_)
        std::rethrow_exception(failure_);
    return *index_;
}

} // namespace folianto::exchange::inpx
