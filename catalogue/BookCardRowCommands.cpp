/*
 * Deletes and duplicates the catalogue's current row. DeleteCurrentRow settles any pending edit,
 * asks, then hands over to RemoveCurrentRow, which closes the open book through the window before
 * removing the row and moving the cursor back. DuplicateCurrentRow copies the stored fields
 * through a second cursor and posts the copy with the controls suspended.
 */
#include "catalogue/BookCardRowCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueCommandsHost.h"
#include "catalogue/CatalogueRecord.h"
#include "util/Interaction.h"
#include "util/CommandHost.h"

namespace folianto::catalogue {

QString deleteRowQuestion() { return QStringLiteral("Удалить книгу из списка ?"); }

void DeleteCurrentRow(Catalogue& catalogue, util::CommandHost& window)
{
    table::Dataset& ds = catalogue.Ds();
    catalogue.finishPendingEdit();
    if (!catalogue.isOpen() || ds.recordCount() == 0)
        return;
    if (!util::interaction().confirm(deleteRowQuestion()))
        return;
    RemoveCurrentRow(catalogue, window);
}

void RemoveCurrentRow(Catalogue& catalogue, util::CommandHost& window)
{
    table::Dataset& ds = catalogue.Ds();
    const table::Bookmark row = ds.bookmark();
    window.closeOpenBook(); // whichever row goes
    ds.gotoBookmark(row); // the close may have moved the cursor
    const int n = ds.recNo();
    ds.remove();
    window.UpdateViewState();
    // n is the deleted row's number: n = 5 puts the cursor on row 4, while n = 1 or 2 goes to the
    // first row.
    if (n - 1 > 1)
        ds.setRecNo(n - 1);
    else
        ds.first();
}

void DuplicateCurrentRow(Catalogue& catalogue, CatalogueCommandsHost& host)
{
    if (!catalogue.finishEditOnRow())
        return;
    table::Dataset& ds = catalogue.Ds();
    auto source = ds.clone();
    ds.disableControls();
    try {
        // The clone is placed on the current row before append moves ds to the new one; calculated
        // fields are left to the table.
        source->gotoCursorOf(ds);
        ds.append();
        for (int f = 0; f < ds.fieldCount(); ++f)
            if (!ds.fieldDef(f).calculated)
                ds.setValue(f, source->value(f));
        ds.setNull(field::Cur);
        try {
            ds.post();
        } catch (const std::exception&) {
            ds.cancel();
        }
    } catch (const std::exception&) {
        // Reached when a step before the post throws; an insert left open is dropped.
        if (ds.isEditing())
            ds.cancel();
    }
    source.reset();
    ds.enableControls();
    host.UpdateViewState();
    catalogue.ShowRowPosition();
}

} // namespace folianto::catalogue
