/*
 * ruleHolds judges one ViewRule against a ViewStateInput snapshot. viewStateRules pairs each rule
 * with the object names of the menu items and tool buttons it governs; the names must match those
 * set when the controls are built. propertiesPanelEnabled is a separate condition for the
 * properties panel.
 */
#include "app/ViewState.h"

namespace folianto::app {

bool ruleHolds(ViewRule rule, const ViewStateInput& in)
{
    switch (rule) {
    case ViewRule::CatalogueShown:
        return in.catalogueShown;
    case ViewRule::Listing:
        return in.listing();
    case ViewRule::ListingWithCurrentRow:
        return in.listing() && in.hasCurrentRow;
    case ViewRule::CatalogueOpen:
        return in.catalogueOpen;
    case ViewRule::HasRows:
        return in.hasRows();
    case ViewRule::Filter:
        // A checked filter stays usable so that it can always be switched off.
        return in.hasRows() || in.filterChecked;
    case ViewRule::GroupFilter:
        // A checked group filter stays usable; otherwise it needs rows and at least one filter
        // condition. For example, 5 rows with 0 conditions give false.
        return in.groupFilterChecked || (in.hasRows() && in.filterListEntries > 0);
    case ViewRule::GroupSort:
        return in.hasRows() && in.sortListEntries > 0;
    case ViewRule::BookOpen:
        return in.bookOpen;
    case ViewRule::NotBookOpen:
        return !in.bookOpen;
    case ViewRule::BookContents:
        // Contents need an open book that has contents, with the book view in front rather than
        // the catalogue.
        return in.bookOpen && !in.catalogueShown && in.bookHasContents;
    }
    // Reached only for a value that matches none of the cases above.
    return false;
}

const QList<ViewStateRule>& viewStateRules()
{
    // Built once on the first call and shared by every later call.
    static const QList<ViewStateRule> rules = {
        {ViewRule::CatalogueShown, {QStringLiteral("mFile")}},
        {ViewRule::Listing, {QStringLiteral("mNew"), QStringLiteral("mpNew"), QStringLiteral("TlBtNew")}},
        {ViewRule::ListingWithCurrentRow, {QStringLiteral("mSaveCatAs")}},
        {ViewRule::CatalogueOpen, {QStringLiteral("mImportData")}},
        {ViewRule::HasRows,
         {QStringLiteral("mOpenbook"), QStringLiteral("mpOpen"), QStringLiteral("TlBtOpen"),
          QStringLiteral("mFind"), QStringLiteral("mpFind"), QStringLiteral("mpFileOps"),
          QStringLiteral("mEdit"), QStringLiteral("mpEdit"), QStringLiteral("TlBtEdit"),
          QStringLiteral("mDelete"), QStringLiteral("mpDelete"), QStringLiteral("TlBtDel"),
          QStringLiteral("mpUnread"), QStringLiteral("mSave"), QStringLiteral("mpReplace"),
          QStringLiteral("mpTopic"), QStringLiteral("mpDef"), QStringLiteral("mpGroupOps"),
          QStringLiteral("mpClone"), QStringLiteral("mpExternal"), QStringLiteral("mSearchText"),
          QStringLiteral("mpSearchText")}},
        {ViewRule::Filter, {QStringLiteral("mFilter"), QStringLiteral("mpFilter")}},
        {ViewRule::GroupFilter, {QStringLiteral("mpFiltGroup")}},
        {ViewRule::GroupSort, {QStringLiteral("mpSortGroup")}},
        {ViewRule::BookOpen,
         {QStringLiteral("m1Closebook"), QStringLiteral("mp1CloseBook"), QStringLiteral("mpGoToBook")}},
        {ViewRule::NotBookOpen, {QStringLiteral("mPart"), QStringLiteral("mFastRead")}},
        {ViewRule::BookContents, {QStringLiteral("mContents"), QStringLiteral("mpContents")}},
    };
    return rules;
}

bool propertiesPanelEnabled(const ViewStateInput& in)
{
    // The panel is usable only with the catalogue in front and open and no book open.
    return in.catalogueShown && in.catalogueOpen && !in.bookOpen;
}

} // namespace folianto::app
