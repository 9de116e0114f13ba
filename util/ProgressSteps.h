#pragma once
// Turns "rows done" into a percentage for a progress bar, calling back only when the
// percentage changes, so a loop over 100,000 rows does not repaint 100,000 times. Steps past
// the total stay at 100; with no total nothing is reported.

#include <algorithm>
#include <functional>
#include <utility>

namespace folianto::util {

using Progress = std::function<void(int percent)>;

class ProgressSteps {
public:
    // `shown` is the percentage the bar shows already (-1: none), which is not reported again.
    ProgressSteps(Progress progress, long long total, int shown = -1)
        : progress_(std::move(progress)), total_(total), last_(shown)
    {
    }
    // One more row done.
    void advance() { advanceTo(done_ + 1); }
    // `done` rows done in all (rows skipped on the way count as done).
    void advanceTo(long long done)
    {
        done_ = done;
        if (!progress_ || total_ <= 0)
            return;
        const int percent = int(std::min<long long>(100, done_ * 100 / total_));
        if (percent != last_) {
            last_ = percent;
            progress_(percent);
        }
    }

private:
    Progress progress_;
    long long total_;
    long long done_ = 0;
    int last_;
};

} // namespace folianto::util
