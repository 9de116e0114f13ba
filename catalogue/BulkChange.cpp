/*
 * Holds the catalogue in bulk mode for the object's lifetime. The constructor records and turns
 * off per-row events, suspends the controls and shows progress; the destructor restores all of
 * that and refreshes the view. postRow counts posted and cancelled rows, and finish marks the
 * change done and writes the file once.
 */
#include "catalogue/BulkChange.h"

#include "catalogue/Catalogue.h"
#include "catalogue/WaitCursor.h"
#include "util/CommandHost.h"
#include "util/LogCategories.h"

namespace folianto::catalogue {

BulkChange::BulkChange(Catalogue& catalogue, util::CommandHost& window)
    : catalogue_(catalogue), window_(window), wait_(std::make_unique<WaitCursor>()),
      previousRowEvents_(catalogue.rowEventsOn())
{
    catalogue_.setRowEventsOn(false);
    catalogue_.Ds().disableControls();
    window_.setProgress(0);
    window_.setProgressVisible(true);
}

BulkChange::~BulkChange()
{
    // Without finish, the rows posted so far are still written; a failure of that write is only
    // logged.
    if (!finished_) {
        catalogue_.finishPendingEdit();
        try {
            catalogue_.WriteCatalogueFile();
        } catch (const std::exception& e) {
            // The error that ended the operation early is the one the user is told about.
            qCInfo(util::lcCatalogue) << "bulk change: write after an early end failed:" << e.what();
        }
    }
    catalogue_.setRowEventsOn(previousRowEvents_);
    catalogue_.Ds().enableControls();
    window_.setProgressVisible(false);
    window_.setProgress(0);
    wait_.reset();
    window_.UpdateViewState();
    catalogue_.ShowRowPosition();
}

bool postOrCancel(table::Dataset& ds)
{
    if (!ds.isEditing())
        return false;
    try {
        ds.post();
        return true;
    } catch (const std::exception&) {
        ds.cancel();
        return false;
    }
}

bool BulkChange::postRow()
{
    return postRow(catalogue_.Ds());
}

bool BulkChange::postRow(table::Dataset& ds)
{
    // Captured before posting: a row that was not in edit counts neither as posted nor as
    // cancelled.
    const bool editing = ds.isEditing();
    const bool posted = postOrCancel(ds);
    if (posted)
        ++posted_;
    else if (editing)
        ++cancelled_;
    return posted;
}

void BulkChange::setProgress(int percent)
{
    window_.setProgress(percent);
}

void BulkChange::finish()
{
    finished_ = true;
    catalogue_.finishPendingEdit();
    catalogue_.WriteCatalogueFile();
}

} // namespace folianto::catalogue
