/*
 * Changes or deletes the current row and writes the catalogue file at once, undoing the change in
 * memory when the write fails. Both functions snapshot the row's stored values first. They hold
 * the catalogue's row events off during the change and the write, so the only write is the one
 * made here. On failure the snapshot is restored: in place for a change, as a reinserted row for a
 * deletion.
 */
#include "catalogue/RowWrite.h"

#include "util/CommandHost.h"

#include "catalogue/BookCardRowCommands.h"
#include "catalogue/Catalogue.h"
#include "engines/table/Dataset.h"
#include "engines/table/TableError.h"

#include <memory>
#include <vector>

namespace folianto::catalogue {

namespace {

std::vector<QVariant> storedRow(const table::Dataset& ds)
{
    std::vector<QVariant> values;
    for (int i = 0; i < ds.fieldCount(); ++i)
        values.push_back(ds.fieldDef(i).calculated ? QVariant() : ds.value(i));
    return values;
}

void putRow(table::Dataset& ds, const std::vector<QVariant>& values)
{
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (!ds.fieldDef(i).calculated)
            ds.setValue(i, values[size_t(i)]);
}

// The row's own write-through is held back so that this code does the one write and sees
// how it went.
class WriteThroughHeld {
public:
    // The previous setting is restored on destruction, so an outer holder keeps its own state.
    explicit WriteThroughHeld(Catalogue& catalogue) : catalogue_(catalogue), was_(catalogue.rowEventsOn())
    {
        catalogue_.setRowEventsOn(false);
    }
    ~WriteThroughHeld() { catalogue_.setRowEventsOn(was_); }
    WriteThroughHeld(const WriteThroughHeld&) = delete;
    WriteThroughHeld& operator=(const WriteThroughHeld&) = delete;

private:
    Catalogue& catalogue_;
    bool was_;
};

std::optional<QString> write(Catalogue& catalogue)
{
    try {
        catalogue.WriteCatalogueFile();
    } catch (const table::TableError& e) {
        // Only TableError becomes a returned message; other exceptions pass to the caller.
        return e.message();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ChangeRowAndWrite(Catalogue& catalogue, const std::function<void()>& set)
{
    table::Dataset& ds = catalogue.Ds();
    const std::vector<QVariant> before = storedRow(ds);
    std::optional<QString> failure;
    {
        const WriteThroughHeld held(catalogue);
        table::editAndPost(ds, set);
        failure = write(catalogue);
        if (failure)
            table::editAndPost(ds, [&] { putRow(ds, before); });
    }
    catalogue.ShowRowPosition();
    return failure;
}

std::optional<QString> RemoveRowAndWrite(Catalogue& catalogue, util::CommandHost& window)
{
    table::Dataset& ds = catalogue.Ds();
    const std::vector<QVariant> before = storedRow(ds);
    // A second cursor in storage order remembers the row that follows, so that a row put back
    // takes its old place in the file.
    const std::unique_ptr<table::Dataset> place = ds.clone();
    // Placed on the same row and stepped once; at eof the removed row was the last, and the
    // restored row is appended instead.
    place->gotoCursorOf(ds);
    place->next();
    const std::optional<table::Bookmark> following =
        place->eof() ? std::nullopt : std::optional<table::Bookmark>(place->bookmark());
    std::optional<QString> failure;
    {
        const WriteThroughHeld held(catalogue);
        RemoveCurrentRow(catalogue, window);
        failure = write(catalogue);
        if (failure) {
            if (following) {
                place->gotoBookmark(*following);
                place->insert();
            } else {
                place->append();
            }
            try {
                putRow(*place, before);
                place->post();
            } catch (...) {
                // A row that cannot be restored is cancelled and the error leaves the function.
                place->cancel();
                throw;
            }
            // The restored row becomes current in the window's own cursor.
            ds.gotoCursorOf(*place);
        }
    }
    // Runs after the row events are switched back on.
    window.UpdateViewState();
    catalogue.ShowRowPosition();
    return failure;
}

} // namespace folianto::catalogue
