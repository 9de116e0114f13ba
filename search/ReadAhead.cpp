/*
 * Runs book reading on its own thread, one producer feeding one consumer. The constructor starts
 * run only when there are jobs. run reads each job through a PartBuilder, pushing every part and
 * then one done item, and next pops items in that order. A queue of at most kQueued items is
 * shared under one mutex and condition variable. push blocks while the queue is full and throws
 * Stopped once the destructor sets stopping_, which ends run so the thread can be joined.
 */
#include "search/ReadAhead.h"

namespace folianto::search {

namespace {
constexpr size_t kQueued = 4; // parts waiting at most (each up to TextIndex::kPartLength characters)
}

ReadAhead::ReadAhead(std::vector<Job> jobs) : jobs_(std::move(jobs))
{
    // Without jobs no thread starts, and next would then wait forever, so next may be called only
    // for books handed in as jobs.
    if (!jobs_.empty())
        thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // This wakes a push that waits for room, so it sees stopping_ and throws instead of blocking
    // the join.
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

ReadAhead::Item ReadAhead::next()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queue_.empty(); });
    Item item = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // This frees a slot, so a push waiting on a full queue can go on.
    changed_.notify_all();
    return item;
}

void ReadAhead::push(Item&& item)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || queue_.size() < kQueued; });
    if (stopping_)
        throw Stopped{};
    queue_.push_back(std::move(item));
    lock.unlock();
    changed_.notify_all();
}

void ReadAhead::run()
{
    // These words are made on this thread and are separate from the writer's own WordTerms.
    WordTerms words; // this thread's own stemmer and stems
    try {
        for (const Job& job : jobs_) {
            Item done;
            done.done = true;
            // Each book has its own try: any error becomes a Failed done item and the next job
            // still runs, while Stopped is rethrown to end the thread.
            try {
                PartBuilder builder(words, *job.source, job.stamp, [this](IndexedPart&& part) {
                    Item item;
                    item.part = std::move(part);
                    push(std::move(item));
                });
                done.result = readBookText(job.source->source, [&builder](const QString& piece) { builder.add(piece); },
                                           &done.why);
                if (done.result == TextResult::Read)
                    builder.finish();
            } catch (const Stopped&) {
                throw;
            } catch (const Xapian::Error& e) {
                done.result = TextResult::Failed;
                done.why = QString::fromStdString(e.get_description());
            } catch (const std::exception& e) {
                done.result = TextResult::Failed;
                done.why = QString::fromLocal8Bit(e.what());
            } catch (...) {
                done.result = TextResult::Failed;
            }
            // The done item follows the book's parts even after a failure, so the consumer's loop
            // over next always ends for this book.
            push(std::move(done));
        }
    } catch (const Stopped&) {
        // The writer no longer waits for anything.
    }
}

} // namespace folianto::search
