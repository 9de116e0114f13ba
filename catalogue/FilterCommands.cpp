/*
 * Runs the find command and the three filters (by current cell, composed from the host's
 * conditions, by topic) over the catalogue's dataset. A filter command first works out which
 * filter kind should be on, then builds the filter text and applies it through setFilter. It then
 * tries to return the cursor to the row that was current, and finally sets the check marks and
 * captions of the three filter items so they show the filter that took effect. If the engine
 * rejects a filter, no filter is left on and the caption is the plain one. Each command ends by
 * asking the host to refresh the view state.
 */
#include "catalogue/FilterCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/CatalogueViewHost.h"
#include "catalogue/FilterForms.h"
#include "catalogue/WaitCursor.h"
#include "engines/table/ValueConvert.h"
#include "util/Interaction.h"
#include "util/LogCategories.h"

#include <QAction>
#include <QTableView>

namespace folianto::catalogue {

void returnTo(table::Dataset& ds, const table::Bookmark& row)
{
    // An empty bookmark, taken when there was no current row, means there is nothing to return to.
    if (!row.isValid())
        return;
    try {
        ds.gotoBookmark(row);
    } catch (const std::exception& e) {
        // The row may have left the view (filtered out, deleted): the cursor stays where the
        // view put it.
        qCInfo(util::lcCatalogue) << "row not returned to:" << e.what();
    }
}

namespace {
const QString kFilter = QStringLiteral("&Фильтр");

// Gives the table its filter, switched on or off; throws when the engine cannot read it.
void setFilter(table::Dataset& ds, const QString& text, bool on)
{
    // Switching on sets the text before filtering, and switching off stops filtering before the
    // text changes, so the filtered view is only built from the new text.
    if (on) {
        ds.setFilterText(text);
        ds.setFiltered(true);
    } else {
        ds.setFiltered(false);
        ds.setFilterText(text);
    }
}
} // namespace

QString columnTitleOf(const QString& field)
{
    const CatalogueField* f = catalogueField(field);
    // A field unknown to the catalogue, or one with an empty title, is shown by its own name.
    return f && !f->title.isEmpty() ? f->title : field;
}

QString FilterCommands::notFoundMessage() { return QStringLiteral("Запись не найдена!"); }
QString FilterCommands::badFilterMessage() { return QStringLiteral("Фильтр некорректный!"); }
QString FilterCommands::findCaption(const QString& title) { return QStringLiteral("Поиск по полю ") + title; }
QString FilterCommands::findPrompt() { return QStringLiteral("Введите образец поиска:"); }
QString FilterCommands::emptyShown() { return QStringLiteral("пусто"); }
QString FilterCommands::filterCaption(const QString& title, const QString& shown)
{
    return kFilter + u':' + title + u'=' + shown;
}

FilterCommands::FilterCommands(Catalogue& catalogue, QTableView& grid, FilterItems items, CatalogueViewHost& host)
    : catalogue_(catalogue), grid_(grid), items_(items), host_(host)
{
}

QString selectedFieldOf(const QTableView& grid, const table::Dataset& ds)
{
    const int column = grid.currentIndex().column();
    // With no current index the column is -1; that, or a column past the dataset's fields, falls
    // back to the book name field.
    if (column < 0 || column >= ds.fieldCount())
        return field::BookName;
    return ds.fieldDef(column).name;
}

QString FilterCommands::selectedField() const
{
    return selectedFieldOf(grid_, catalogue_.Ds());
}

void FilterCommands::mpFindClick()
{
    util::runCommand([this] {
        // An edit that cannot be finished on the current row cancels the find.
        if (!catalogue_.finishEditOnRow())
            return;
        table::Dataset& ds = catalogue_.Ds();
        const QString name = selectedField();
        const table::FieldDef& def = ds.fieldDef(ds.fieldIndex(name));
        // The prompt starts with the current row's value in that column.
        const std::optional<QString> pattern =
            util::interaction().inputText(findCaption(columnTitleOf(name)), findPrompt(), ds.asString(name));
        // Cancel (no value) and an empty pattern both end the find without a message.
        if (!pattern || pattern->isEmpty())
            return;
        bool found = false;
        if (isTextField(def.type)) {
            // Text columns are located with the dataset's own case setting; other types go through
            // the value conversion below.
            found = ds.locate(name, *pattern, {true, ds.caseInsensitive()});
        } else {
            // A date or a number is looked for as a value of its type; a pattern that is not
            // one reaches the error box.
            found = ds.locate(name, table::toFieldValue(def, *pattern));
        }
        if (!found)
            util::interaction().message(notFoundMessage());
    });
    // Refreshed after the command's body returns, also when it returned early.
    host_.UpdateViewState();
}

void FilterCommands::showOneValueFilter(bool on, const QString& caption)
{
    // The popup's and the main menu's items are kept identical in check and caption.
    for (QAction* item : {&items_.mpFilter, &items_.mFilter}) {
        item->setChecked(on);
        item->setText(caption);
    }
}

void FilterCommands::mpFilterClick() { switchFilter(items_.mpFilter, false); }
void FilterCommands::mFilterClick() { switchFilter(items_.mFilter, false); }
void FilterCommands::mpFiltGroupClick() { switchFilter(items_.mpFiltGroup, true); }

void FilterCommands::switchFilter(QAction& clicked, bool group)
{
    QAction* item = &clicked;
    table::Dataset& ds = catalogue_.Ds();
    // The item clicked has its new check already; the others are as they were.
    bool oneOn = group ? items_.mpFilter.isChecked() : !item->isChecked();
    bool groupOn = group ? !item->isChecked() : items_.mpFiltGroup.isChecked();
    // The pending edit is finished first so the bookmark and cell value below come from a posted
    // row.
    util::runCommand([&] { catalogue_.finishPendingEdit(); });
    const bool hasRow = catalogue_.isOpen() && ds.hasCurrentRow();
    // Nothing to filter by and no filter on: the check mark Qt flipped is put back and nothing
    // else happens.
    if (!hasRow && !oneOn && !groupOn && !ds.filtered()) {
        item->setChecked(!item->isChecked());
        return;
    }
    // Without a row this is an empty bookmark, which returnTo ignores.
    const table::Bookmark row = hasRow ? ds.bookmark() : table::Bookmark{};
    if (group) {
        // Only one kind is on at a time: the clicked kind is toggled and the other goes off, e.g.
        // group clicked while the cell filter is on gives oneOn false, groupOn true.
        oneOn = false;
        groupOn = !groupOn;
    } else {
        groupOn = false;
        // Without a current row the cell filter can only be switched off, so such a click turns
        // every filter off.
        oneOn = !oneOn && hasRow; // a cell filter needs a current cell
    }
    QString caption = kFilter;
    if ((oneOn || groupOn) && host_.bookOpen())
        host_.closeOpenBook();
    QString text;
    if (oneOn) {
        const QString name = selectedField();
        const QString value = ds.asString(name);
        text = cellFilter(name, value);
        // An empty cell value shows as emptyShown(), so the caption reads kFilter + ":" + title +
        // "=пусто".
        caption = filterCaption(columnTitleOf(name), value.isEmpty() ? emptyShown() : value);
    } else if (groupOn) {
        text = composedFilter(host_.filterConditions());
    }
    {
        WaitCursor wait;
        try {
            // Switching off goes through the same call, with empty text.
            setFilter(ds, text, oneOn || groupOn);
        } catch (const std::exception&) {
            caption = kFilter;
            // After a rejected filter both kinds count as off, and the filter is removed with
            // empty text.
            oneOn = groupOn = false;
            try {
                setFilter(ds, {}, false);
            } catch (const std::exception& e) {
                // The bad filter's message below is the one the user sees.
                qCInfo(util::lcCatalogue) << "filter not dropped after a bad one:" << e.what();
            }
            util::interaction().message(badFilterMessage(), util::MessageKind::Warning);
        }
        // Runs both after a successful switch and after a rejected one, still under the wait
        // cursor.
        returnTo(ds, row);
    }
    // The items are set only after the table's state is settled, so they show the filter actually
    // in force.
    showOneValueFilter(oneOn, caption);
    items_.mpFiltGroup.setChecked(groupOn);
    host_.UpdateViewState();
}

void FilterCommands::applyTopicFilter(const QString& topic, bool down)
{
    table::Dataset& ds = catalogue_.Ds();
    // Taken before filtering, while the row is still in the view.
    const table::Bookmark row = ds.hasCurrentRow() ? ds.bookmark() : table::Bookmark{};
    if (down && host_.bookOpen())
        host_.closeOpenBook();
    setFilter(ds, topicFilter(topic), down);
    // Only switching off returns to the remembered row; switching on leaves the cursor where the
    // filtered view puts it.
    if (!down)
        returnTo(ds, row);
    showOneValueFilter(down, down ? filterCaption(columnTitleOf(field::Topic), topic) : kFilter);
    // The topic filter replaces a composed one, so the group item is unchecked; the one-value
    // items were set just above.
    if (down)
        items_.mpFiltGroup.setChecked(false);
    host_.UpdateViewState();
}

} // namespace folianto::catalogue
