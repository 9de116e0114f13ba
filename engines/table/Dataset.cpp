/*
 * Implements the public cursor operations by driving the private state in Impl. Opening attaches a
 * shared RowStore, applies order and filter, rebuilds the CursorView, then fires data-changed,
 * after-open and a move, in that order. Navigation moves pos/cur through the view and sets the
 * bof/eof flags. Editing fills the buffer buf, and post hands it to the store, whose RowObserver
 * callbacks in Impl update the view. The quiet flag is raised around store calls this cursor makes
 * itself, so those callbacks do not report the move that the calling method reports afterwards.
 */
#include "engines/table/DatasetImpl.h"

namespace folianto::table {

// ---------------------------------------------------------------------------------------

Dataset::Dataset() : d(std::make_unique<Impl>()) {}
Dataset::~Dataset() = default;

void Dataset::setFieldDefs(const FieldDefs& defs)
{
    // The store and view were built from the current definitions, so they can only change while
    // inactive; checkFieldDefs runs before the assignment, so a rejected set leaves the old
    // definitions in place.
    if (d->active)
        throw TableError(QStringLiteral("Нельзя менять поля открытой таблицы"));
    checkFieldDefs(defs);
    d->defs = defs;
}

const FieldDefs& Dataset::fieldDefs() const { return d->defs; }
int Dataset::fieldCount() const { return int(d->defs.size()); }
int Dataset::findField(const QString& name) const { return d->fieldNumber(name); }

int Dataset::fieldIndex(const QString& name) const
{
    const int n = d->fieldNumber(name);
    if (n < 0)
        throw TableError(QStringLiteral("Нет поля %1").arg(name));
    return n;
}

const FieldDef& Dataset::fieldDef(int field) const
{
    // Checked here because requireWritable and putValue index defs without a range check.
    if (field < 0 || field >= d->defs.size())
        throw TableError(QStringLiteral("Нет поля с номером %1").arg(field));
    return d->defs[field];
}

void Dataset::createEmpty()
{
    // Closing first cancels any pending edit and tells listeners of the reset.
    if (d->active)
        close();
    // The check comes after close, so with no fields the dataset is left inactive.
    if (d->defs.isEmpty())
        throw TableError(QStringLiteral("Не заданы поля таблицы"));
    // attachStore sets defs, hasCalc and the calc vector from the store; applyOrder and the filter
    // read them afterwards.
    d->attachStore(std::make_shared<RowStore>(d->defs));
    d->active = true;
    d->st = DatasetState::Browse;
    d->applyOrder();
    d->applyFilterPredicate();
    // Without keeping a row, the cursor lands on the first row, or on none when the table is
    // empty.
    d->rebuildView(false);
    d->fireDataChanged();
    d->fire(d->ev.afterOpen);
    d->moved();
}

void Dataset::setFileName(const QString& path) { d->fileName = path; }
QString Dataset::fileName() const { return d->fileName; }

void Dataset::open()
{
    // Opening an active dataset does not reload the file.
    if (d->active)
        return;
    if (d->fileName.isEmpty())
        throw TableError(QStringLiteral("Не задано имя файла таблицы"));
    // Calculated fields are the program's, not the file's: those defined here are kept.
    std::shared_ptr<RowStore> store;
    {
        // The mapping lives only in this block, so it is unmapped once loadTable returns or
        // throws; on a throw nothing in d has changed yet and the dataset stays inactive.
        MappedFile file(d->fileName);
        store = loadTable(file.bytes(), d->defs, [&file](qsizetype at) { file.releaseBefore(at); });
    }
    // The loaded store decides the fields: the file's fields plus the calculated ones passed in.
    d->defs = store->defs();
    // Indexes over fields the file does not have cannot stay.
    QList<IndexDef> kept;
    for (const IndexDef& idx : d->indexes)
        if (std::all_of(idx.fields.begin(), idx.fields.end(), [&](const QString& f) { return d->fieldNumber(f) >= 0; }))
            kept.append(idx);
    d->indexes = kept;
    // The active index may have been dropped above; applyOrder dereferences findIndex(indexName),
    // so the name falls back to storage order.
    if (!d->findIndex(d->indexName))
        d->indexName.clear();
    d->attachStore(store);
    d->active = true;
    d->st = DatasetState::Browse;
    d->applyOrder();
    // The filter text is recompiled against the new fields; a text that no longer compiles turns
    // filtering off but is kept in filterText.
    d->filter.reset();
    if (d->filterOn) {
        try {
            d->filter = d->compileFilter(d->filterText);
        } catch (const TableError&) {
            d->filterOn = false;
        }
    }
    d->applyFilterPredicate();
    d->rebuildView(false);
    d->fireDataChanged();
    d->fire(d->ev.afterOpen);
    d->moved();
}

void Dataset::close()
{
    if (!d->active)
        return;
    // A pending edit or insert is discarded, not posted.
    if (d->st != DatasetState::Browse)
        cancel();
    // Listeners hear viewAboutToBeReset while the view still holds its rows, and viewReset only
    // after it is emptied.
    d->tell([](DatasetListener* l) { l->viewAboutToBeReset(); });
    d->detachStore();
    d->view.clear();
    d->cur = nullptr;
    d->pos = -1;
    d->eofFlag = d->bofFlag = true;
    d->active = false;
    d->st = DatasetState::Inactive;
    // Calculated values are reset to one null per field.
    d->calc.assign(size_t(d->defs.size()), QVariant());
    d->tell([](DatasetListener* l) { l->viewReset(); });
    d->fire(d->ev.afterClose);
    d->fireDataChanged();
}

void Dataset::saveToFile(const QString& path) const
{
    d->requireActive();
    // The suffix is compared case-insensitively: "data.XML" is written as XML, "data" or
    // "data.bon" as .bon.
    const bool xml = QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    writeFileAtomically(path, xml ? encodeXml(tableData(*d->store)) : encodeBon(*d->store));
}

void Dataset::emptyTable()
{
    d->requireActive();
    // A pending edit is cancelled first so buf and editRow refer to no row of the emptied store.
    if (d->st != DatasetState::Browse)
        cancel();
    d->store->clear();
}

bool Dataset::isActive() const { return d->active; }
DatasetState Dataset::state() const { return d->st; }

// --- navigation ---------------------------------------------------------------------------

void Dataset::first()
{
    d->requireBrowse();
    d->moveTo(0);
    // On an empty view moveTo leaves cur null and both flags become true; otherwise both are
    // cleared.
    d->bofFlag = d->eofFlag = d->cur == nullptr;
    d->moved();
}

void Dataset::last()
{
    d->requireBrowse();
    // With an empty view this passes -1, which moveTo handles before clamping.
    d->moveTo(d->view.size() - 1);
    d->bofFlag = d->eofFlag = d->cur == nullptr;
    d->moved();
}

void Dataset::next()
{
    d->requireBrowse();
    // At the last row next() only sets eof: the cursor stays, bof is left as it was and no
    // afterScroll fires.
    if (d->pos + 1 < d->view.size()) {
        d->moveTo(d->pos + 1);
        d->bofFlag = d->eofFlag = false;
        d->moved();
    } else {
        d->eofFlag = true;
    }
}

void Dataset::prior()
{
    d->requireBrowse();
    if (d->pos > 0) {
        d->moveTo(d->pos - 1);
        d->bofFlag = d->eofFlag = false;
        d->moved();
    } else {
        d->bofFlag = true;
    }
}

// An inactive dataset or an empty view always reads as both eof and bof, whatever the flags say.
bool Dataset::eof() const { return !d->active || d->eofFlag || d->view.size() == 0; }
bool Dataset::bof() const { return !d->active || d->bofFlag || d->view.size() == 0; }
int Dataset::recordCount() const { return d->active ? d->view.size() : 0; }
int Dataset::recNo() const { return d->active && d->cur ? d->pos + 1 : 0; }

void Dataset::setRecNo(int n)
{
    d->requireBrowse();
    // With no rows nothing changes, flags included.
    if (d->view.size() == 0)
        return;
    // moveTo clamps the index: with 5 rows, setRecNo(0) goes to row 1 and setRecNo(9) to row 5.
    d->moveTo(n - 1);
    d->bofFlag = d->eofFlag = false;
    d->moved();
}

bool Dataset::hasCurrentRow() const { return d->active && d->cur != nullptr; }

// --- editing ------------------------------------------------------------------------------

void Dataset::append()
{
    d->requireActive();
    // A pending edit is posted first; if post throws, the new row is not started.
    if (d->st != DatasetState::Browse)
        post();
    // The buffer starts with one null per field.
    d->buf.assign(size_t(d->defs.size()), QVariant());
    // A null storage place adds the row at the end; beforeInsert remembers the current row for
    // cancel.
    d->insertBefore = nullptr;
    d->beforeInsert = d->cur;
    d->st = DatasetState::Insert;
    // Calculated fields are computed for the empty buffer before newRecord runs; refreshCalc does
    // this in Insert state even with no current row.
    d->refreshCalc();
    d->fire(d->ev.newRecord);
}

void Dataset::insert()
{
    d->requireActive();
    if (d->st != DatasetState::Browse)
        post();
    d->buf.assign(size_t(d->defs.size()), QVariant());
    // With no current row insertBefore is null, so insert() behaves as append().
    d->insertBefore = d->cur;
    d->beforeInsert = d->cur;
    d->st = DatasetState::Insert;
    d->refreshCalc();
    d->fire(d->ev.newRecord);
}

void Dataset::edit()
{
    d->requireActive();
    // Already in Edit or Insert state, edit() does nothing.
    if (d->st != DatasetState::Browse)
        return;
    if (!d->cur)
        throw TableError(QStringLiteral("Нет текущей записи"));
    d->buf = d->store->format().values(d->cur);
    d->editRow = d->cur;
    d->st = DatasetState::Edit;
}

void Dataset::post()
{
    d->requireActive();
    if (d->st == DatasetState::Browse)
        return;
    if (d->st == DatasetState::Edit) {
        // editRow is cleared by rowRemoving when any cursor deletes the row being edited.
        if (!d->editRow)
            throw TableError(QStringLiteral("Запись удалена другим курсором"));
        Row* row = d->editRow;
        // The state returns to Browse before the store is told, so the rowChanged callback treats
        // the cursor as browsing and reads the stored row rather than buf.
        d->st = DatasetState::Browse;
        d->editRow = nullptr;
        d->store->update(row, d->buf);
    } else {
        const Row* before = d->insertBefore;
        d->st = DatasetState::Browse;
        d->insertBefore = d->beforeInsert = nullptr;
        // quiet keeps rowAdded from moving an empty cursor to the first row; the cursor is placed
        // on the new row just below.
        d->quiet = true;
        Row* row = d->store->add(d->buf, before);
        d->quiet = false;
        const int p = d->view.indexOf(row);
        // indexOf is -1 when this cursor's filter rejects the new row; the cursor then stays where
        // it was.
        if (p >= 0) {
            d->moveTo(p);
            d->bofFlag = d->eofFlag = false;
        }
    }
    d->buf.clear();
    d->refreshCalc();
    d->tell([](DatasetListener* l) { l->currentRowChanged(); });
    d->fire(d->ev.afterPost);
}

void Dataset::cancel()
{
    if (!d->active || d->st == DatasetState::Browse)
        return;
    const bool wasInsert = d->st == DatasetState::Insert;
    d->st = DatasetState::Browse;
    d->buf.clear();
    d->editRow = d->insertBefore = nullptr;
    // After a cancelled insert the cursor returns to the row it was on, if that row still exists
    // and passes the filter.
    if (wasInsert && d->beforeInsert) {
        const int p = d->view.indexOf(d->beforeInsert);
        if (p >= 0)
            d->moveTo(p);
    }
    d->beforeInsert = nullptr;
    // moved(false) refreshes calculated values and listeners without firing afterScroll.
    d->moved(false);
}

void Dataset::remove()
{
    d->requireActive();
    // A pending insert has stored nothing, so removing it only cancels it.
    if (d->st == DatasetState::Insert) {
        cancel();
        return;
    }
    if (d->st == DatasetState::Edit)
        cancel();
    if (!d->cur)
        throw TableError(QStringLiteral("Нет текущей записи"));
    // With quiet set, rowRemoving does not report the move; eraseFromView has already put the
    // cursor on the row that took the removed row's place, and the single moved() below reports it
    // after afterDelete.
    d->quiet = true;
    d->store->remove(d->cur);
    d->quiet = false;
    d->fire(d->ev.afterDelete);
    d->moved();
}

// --- fields -------------------------------------------------------------------------------

QVariant Dataset::value(int field) const { return d->read(field); }
QVariant Dataset::value(const QString& field) const { return d->read(fieldIndex(field)); }
bool Dataset::isNull(const QString& field) const { return !value(field).isValid(); }
QString Dataset::asString(const QString& field) const { return valueText(value(field)); }

int Dataset::asInt(const QString& field) const
{
    const QVariant v = value(field);
    if (!v.isValid())
        return 0;
    bool ok = false;
    // Text is trimmed before conversion: " 42 " gives 42, while "4x" throws.
    const int n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    if (!ok)
        throw TableError(QStringLiteral("Значение поля %1 не является числом").arg(field));
    return n;
}

QDate Dataset::asDate(const QString& field) const
{
    const QVariant v = value(field);
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Any non-date value is read as text and parsed after trimming.
    return parseDate(v.toString().trimmed());
}

bool Dataset::asBool(const QString& field) const
{
    const QVariant v = value(field);
    return v.isValid() && v.toBool();
}

void Dataset::setValue(int field, const QVariant& v)
{
    d->requireActive();
    // fieldDef runs first because it range-checks the number, and requireWritable indexes defs
    // unchecked.
    const FieldDef& def = fieldDef(field);
    d->requireWritable(field);
    d->putValue(field, toFieldValue(def, v));
}

void Dataset::setText(int field, QStringView text)
{
    d->requireActive();
    const FieldDef& def = fieldDef(field);
    d->requireWritable(field);
    d->putValue(field, toFieldValue(def, text));
}

void Dataset::setValue(const QString& field, const QVariant& v) { setValue(fieldIndex(field), v); }

void Dataset::setCalcValue(const QString& field, const QVariant& v)
{
    const int n = fieldIndex(field);
    // Allowed only while calcFields runs, which is when calcTarget points at the vector being
    // filled, and only for a calculated field.
    if (!d->calcTarget || !d->defs[n].calculated)
        throw TableError(QStringLiteral("Поле %1 нельзя вычислить здесь").arg(field));
    (*d->calcTarget)[size_t(n)] = toFieldValue(d->defs[n], v);
}


} // namespace folianto::table
