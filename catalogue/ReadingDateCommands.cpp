/*
 * Sets or clears the first or last reading date of the current row through the date picker. It
 * starts an edit, or an append in an empty table, and leaves the row unposted for the user.
 */
#include "catalogue/ReadingDateCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/TFormDate.h"
#include "util/Clock.h"
#include "util/LogCategories.h"

namespace folianto::catalogue {

ReadingDateCommands::ReadingDateCommands(Catalogue& catalogue, std::function<void()> updateViewState)
    : catalogue_(catalogue), updateViewState_(std::move(updateViewState))
{
}

void ReadingDateCommands::ButFirstClick(int tag)
{
    // Only tags 1 and 2 are handled; any other tag, or a closed catalogue, does nothing.
    if (!catalogue_.isOpen() || (tag != 1 && tag != 2))
        return;
    table::Dataset& ds = catalogue_.Ds();
    const QString name = tag == 1 ? field::First : field::Last;
    // With no current row and no edit in progress, the picker starts as for an empty date.
    const QDate stored = ds.hasCurrentRow() || ds.isEditing() ? ds.asDate(name) : QDate();
    const PickedDate picked = PickDate(stored.isValid(), stored.isValid() ? stored : util::clock().today());
    if (picked.kind == PickedDate::Kind::Cancel)
        return;
    try {
        if (!ds.isEditing()) {
            if (ds.recordCount() == 0)
                ds.append();
            else
                ds.edit();
        }
        // A pick that is neither Cancel nor a date stores a null, clearing the date.
        ds.setValue(name, picked.kind == PickedDate::Kind::Date ? QVariant(picked.date) : QVariant());
    } catch (const std::exception& e) {
        // The row stays as it was; the picker has nothing to report.
        qCInfo(util::lcCatalogue) << "reading date not set:" << e.what();
    }
    if (updateViewState_)
        updateViewState_();
}

} // namespace folianto::catalogue
