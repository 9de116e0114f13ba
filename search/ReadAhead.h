#pragma once
// Reads books on a thread of its own (files, archives, decoding, words and stems) and hands
// their parts, in the books' order, to the thread that writes the index, so that both run at
// once. A short queue between them keeps memory bounded; the reading thread never touches
// the database nor calls back into the program.

#include "search/IndexedParts.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace folianto::search {

class ReadAhead {
public:
    struct Job {
        const IndexedBook* source = nullptr;
        std::string stamp;
    };
    struct Item {
        bool done = false;   // false: `part` is the next part of the book
        IndexedPart part;
        TextResult result = TextResult::Failed; // when done
        QString why;         // when failed
    };

    // Starts reading the jobs (documents that need conversion come back as NeedsConversion).
    explicit ReadAhead(std::vector<Job> jobs);
    // Stops the reading and waits for the thread.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next item, in the jobs' order, waiting for it when need be; each book's parts end
    // with one item that is done.
    Item next();

private:
    struct Stopped {};
    void run();
    void push(Item&& item); // throws Stopped once stopping

    std::vector<Job> jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace folianto::search
