/*
 * Implements both import sinks: TableSink posts each row itself and counts the successes, while
 * BulkSink leaves posting, counting and the single write to a catalogue::BulkChange and feeds its
 * progress bar through ProgressSteps.
 */
#include "exchange/ImportSink.h"

#include "catalogue/BulkChange.h"
#include "catalogue/Catalogue.h"

namespace folianto::exchange {

bool TableSink::postRow()
{
    // postOrCancel cancels a row that fails, so posted_ counts only rows that reached the table.
    const bool posted = catalogue::postOrCancel(ds_);
    if (posted)
        ++posted_;
    return posted;
}

// The bar's maximum is steps − 1.
BulkSink::BulkSink(catalogue::Catalogue& catalogue, util::CommandHost& window, int steps)
    : catalogue_(catalogue), bulk_(std::make_unique<catalogue::BulkChange>(catalogue, window)),
      progress_([this](int percent) { bulk_->setProgress(percent); }), steps_(progress_, qMax(steps - 1, 1))
{
}

// Defined here, where BulkChange is a complete type, because the unique_ptr member needs one to
// delete it.
BulkSink::~BulkSink() = default;

table::Dataset& BulkSink::ds()
{
    return catalogue_.Ds();
}

bool BulkSink::postRow()
{
    return bulk_->postRow();
}

int BulkSink::posted() const
{
    return bulk_->postedRows();
}

void BulkSink::finish()
{
    bulk_->finish();
}

} // namespace folianto::exchange
