/*
 * Applies sort orders to the catalogue grid, from a column title click or from the host's sort
 * list. The resulting index name is remembered in the host, and the column titles are repainted.
 */
#include "catalogue/SortCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/CatalogueViewHost.h"
#include "catalogue/RememberedSort.h"
#include "catalogue/WaitCursor.h"
#include "util/LogCategories.h"

#include <QHeaderView>

namespace folianto::catalogue {

SortCommands::SortCommands(Catalogue& catalogue, QHeaderView& titles, CatalogueViewHost& host)
    : catalogue_(catalogue), titles_(titles), host_(host)
{
}

void SortCommands::ApplySort(const QString& sortFields, bool descending)
{
    WaitCursor wait;
    host_.setRememberedSort(applySortIndex(catalogue_.Ds(), sortFields, descending));
    titles_.viewport()->update();
}

void SortCommands::DBGTitleClick(int column)
{
    // The guard is armed before the checks below, so even a click ignored in an empty catalogue
    // blocks clicks until the timer clears it.
    if (host_.titleClickGuard())
        return;
    host_.armTitleClickGuard();
    table::Dataset& ds = catalogue_.Ds();
    const QList<CatalogueField>& fields = catalogueFields();
    if (!catalogue_.isOpen() || ds.recordCount() == 0 || column < 0 || column >= fields.size())
        return;
    const QString name = fields[column].def.name;
    // A click on the column the index already sorts by asks for descending; any other column sorts
    // ascending.
    util::runCommand([&] { ApplySort(name, ds.indexName() == name); });
}

void SortCommands::mpSortGroupClick()
{
    const QStringList list = host_.sortFields();
    if (list.isEmpty())
        return;
    try {
        // The field names are joined with ';' into a single sort list.
        ApplySort(list.join(u';'), false);
    } catch (const std::exception& e) {
        // A sort list that the table cannot take leaves the order as it was.
        qCInfo(util::lcCatalogue) << "sort list not applied:" << e.what();
    }
    // Refreshed whether or not the sort list was taken.
    host_.UpdateViewState();
}

} // namespace folianto::catalogue
