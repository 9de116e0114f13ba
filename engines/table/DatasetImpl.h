/*
 * Holds one cursor's private state and the helpers Dataset's methods call. As a RowObserver
 * attached to the shared RowStore, it keeps this cursor's CursorView, position and pending edit in
 * step with rows added, changed, removed or reset. Listener calls go through tell, which, while
 * controls are disabled, only marks a reset as pending. Calculated fields are filled by running
 * calcFields with calcTarget pointing at the vector to fill and readOverride at the row value()
 * should read; both are restored afterwards. The view's predicate is either a set of kept row ids
 * or a compiled filter evaluated through RowAdapter.
 */
#pragma once
// The dataset's private state, shared by the files that implement `Dataset`.

#include "engines/table/Dataset.h"

#include "engines/table/AtomicFile.h"
#include "engines/table/Collation.h"
#include "engines/table/CursorView.h"
#include "engines/table/Filter.h"
#include "engines/table/MappedFile.h"
#include "engines/table/RowStore.h"
#include "engines/table/TableData.h"
#include "engines/table/ValueConvert.h"

#include <QFileInfo>
#include <algorithm>

namespace folianto::table {

inline QString notActiveMessage()
{
    return QStringLiteral("Таблица не открыта");
}

struct Dataset::Impl : RowObserver {
    // What the filter predicate reads of a row; calculated fields are computed on demand.
    struct RowAdapter : RowValues {
        const Impl* d;
        const Row* row;
        RowAdapter(const Impl* impl, const Row* values) : d(impl), row(values) {}
        // A calculated value runs the whole calcFields handler for this row on each read, so a
        // filter reading several calculated fields runs it several times per row.
        QVariant value(int field) const override
        {
            if (d->defs[field].calculated)
                return d->calcValuesFor(row)[size_t(field)];
            return d->store->format().value(row, field);
        }
        bool isNullInPlace(int field, bool& isNull) const override
        {
            // A calculated field has no stored value to read in place; false leaves isNull
            // untouched.
            if (d->defs[field].calculated)
                return false;
            isNull = d->store->format().isNull(row, field);
            return true;
        }
        bool textInPlace(int field, QStringView& text) const override
        {
            // In-place text is given only for stored text fields, and in-place scalars only for
            // stored non-text fields.
            if (d->defs[field].calculated || !d->store->format().isText(field))
                return false;
            text = d->store->format().text(row, field);
            return true;
        }
        bool scalarInPlace(int field, qint64& v) const override
        {
            if (d->defs[field].calculated || d->store->format().isText(field))
                return false;
            v = d->store->format().scalar(row, field);
            return true;
        }
    };

    FieldDefs defs;
    std::shared_ptr<RowStore> store;
    bool active = false;
    QString fileName;
    DatasetState st = DatasetState::Inactive;

    CursorView view;
    Row* cur = nullptr;
    // -1 exactly when cur is null; otherwise cur is view.at(pos).
    int pos = -1;
    bool eofFlag = true;
    bool bofFlag = true;

    RowValuesVector buf;          // the row being edited or inserted
    Row* editRow = nullptr;       // Edit: the stored row; null when it vanished meanwhile
    Row* insertBefore = nullptr;  // Insert: storage place (null = at the end)
    Row* beforeInsert = nullptr;  // Insert: the current row to return to on cancel

    RowValuesVector calc;               // calculated values of the current row
    RowValuesVector* calcTarget = nullptr; // where setCalcValue writes while calcFields runs
    const Row* readOverride = nullptr;  // the row value() reads while calculating for another row
    bool hasCalc = false;

    QString filterText;
    bool filterOn = false;
    bool caseInsensitive = false;
    std::shared_ptr<const CompiledFilter> filter;
    // setFilterRows: the rows kept, each with its place; rankOrder while that place orders them.
    std::shared_ptr<const CursorView::Ranks> rowRanks;
    // Set with rowRanks so the kept rows are shown in their given places ahead of the index keys.
    bool rankOrder = false;

    QList<IndexDef> indexes;
    QString indexName;

    // Nesting count of disableControls; while above zero tell reports nothing and sets
    // resetPending instead.
    int disabled = 0;
    bool resetPending = false;
    bool quiet = false;         // this cursor's own operation reports the move itself
    Events ev;
    // Not owned: listeners add and remove themselves.
    std::vector<DatasetListener*> listeners;

    // Detaching stops the store from calling back into a destroyed cursor.
    ~Impl() override { detachStore(); }

    // --- store ---------------------------------------------------------------------------
    void attachStore(std::shared_ptr<RowStore> s)
    {
        // The previous store, if any, stops notifying this cursor before the new one is attached.
        detachStore();
        store = std::move(s);
        store->attach(this);
        // The view keeps a pointer into the store's format, valid while store holds that store.
        view.setFormat(&store->format());
        defs = store->defs();
        // Lets refreshCalc skip the calcFields handler entirely for tables without calculated
        // fields.
        hasCalc = std::any_of(defs.begin(), defs.end(), [](const FieldDef& f) { return f.calculated; });
        calc.assign(size_t(defs.size()), QVariant());
    }
    void detachStore()
    {
        if (store)
            store->detach(this);
        store.reset();
    }

    void requireActive() const
    {
        if (!active)
            throw TableError(notActiveMessage());
    }
    void requireBrowse() const
    {
        requireActive();
        if (st != DatasetState::Browse)
            throw TableError(QStringLiteral("Запись редактируется"));
    }

    // --- listeners -----------------------------------------------------------------------
    template <typename F>
    void tell(F f)
    {
        // Individual changes are dropped while disabled; the pending flag stands for the one reset
        // that resuming sends.
        if (disabled > 0) {
            resetPending = true;
            return;
        }
        // A listener may remove itself while it is told.
        for (DatasetListener* l : QVarLengthArray<DatasetListener*, 8>(listeners.begin(), listeners.end()))
            f(l);
    }
    void fire(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    void fireDataChanged()
    {
        // Unlike tell, nothing is recorded here while controls are disabled.
        if (disabled == 0)
            fire(ev.dataChanged);
    }

    // --- calculated fields ---------------------------------------------------------------
    RowValuesVector calcValuesFor(const Row* row) const
    {
        // The method is const for its callers but must point readOverride and calcTarget at this
        // row while the handler runs.
        auto* self = const_cast<Impl*>(this);
        RowValuesVector values(size_t(defs.size()));
        // Without calculated fields or a handler every value is null.
        if (!hasCalc || !ev.calcFields)
            return values;
        // The previous pointers are saved so a nested computation, such as one running inside
        // refreshCalc, gives them back when it ends, on a throw as well.
        const Row* savedOverride = self->readOverride;
        RowValuesVector* savedTarget = self->calcTarget;
        self->readOverride = row;
        self->calcTarget = &values;
        try {
            ev.calcFields();
        } catch (...) {
            self->readOverride = savedOverride;
            self->calcTarget = savedTarget;
            throw;
        }
        self->readOverride = savedOverride;
        self->calcTarget = savedTarget;
        return values;
    }
    void refreshCalc()
    {
        if (!hasCalc)
            return;
        calc.assign(size_t(defs.size()), QVariant());
        // While browsing with no current row nothing is computed; in Insert state the handler runs
        // on the buffer even when no row is current.
        if (!ev.calcFields || (!cur && st == DatasetState::Browse))
            return;
        calcTarget = &calc;
        // value() must read the current row or buffer, not a row left by calcValuesFor.
        readOverride = nullptr;
        try {
            ev.calcFields();
        } catch (...) {
            calcTarget = nullptr;
            throw;
        }
        calcTarget = nullptr;
    }

    // A blank filter text passes every row.
    std::shared_ptr<const CompiledFilter> compileFilter(const QString& text) const
    {
        // Whitespace-only text gives no filter, so applyFilterPredicate accepts every row.
        if (text.trimmed().isEmpty())
            return nullptr;
        return CompiledFilter::compile(text, defs, caseInsensitive);
    }

    // --- view ----------------------------------------------------------------------------
    void dropFilterRows()
    {
        rowRanks.reset();
        rankOrder = false;
        view.setRanks(nullptr);
    }
    void applyFilterPredicate()
    {
        // Kept row ids take precedence over the compiled filter while filtering is on.
        if (filterOn && rowRanks) {
            view.setAccept([this](const Row* r) { return rowRanks->contains(r->id); });
        } else if (filterOn && filter) {
            view.setAccept([this](const Row* r) { return filter->matches(RowAdapter(this, r)); });
        } else {
            // An empty predicate accepts every row.
            view.setAccept({});
        }
    }
    void applyOrder()
    {
        std::vector<SortKey> keys;
        bool descending = false;
        if (!indexName.isEmpty()) {
            // Needs indexName to name an existing index; open clears it when its index was
            // dropped.
            const IndexDef& def = *findIndex(indexName);
            descending = def.descending;
            for (const QString& f : def.fields) {
                // open drops indexes naming absent fields, so n is a valid field here.
                const int n = fieldNumber(f);
                keys.push_back({n, defs[n].type});
            }
        }
        view.setOrder(std::move(keys), descending);
        view.setRanks(rankOrder ? rowRanks : nullptr);
    }
    const IndexDef* findIndex(const QString& name) const
    {
        for (const IndexDef& d : indexes)
            if (d.name == name)
                return &d;
        return nullptr;
    }
    int fieldNumber(const QString& name) const
    {
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].name == name)
                return i;
        return -1;
    }

    // Rebuilds the view; the cursor stays on its row when that row is still in view.
    void rebuildView(bool keepRow)
    {
        // A rebuild is reported as one reset, never as per-row calls.
        tell([](DatasetListener* l) { l->viewAboutToBeReset(); });
        Row* keep = keepRow ? cur : nullptr;
        view.rebuild(*store);
        // When the row is not kept or no longer passes the filter, the cursor goes to the first
        // row, or to none.
        pos = keep ? view.indexOf(keep) : -1;
        if (pos < 0)
            pos = view.size() > 0 ? 0 : -1;
        cur = pos >= 0 ? view.at(pos) : nullptr;
        // Both flags are set on an empty view and cleared otherwise.
        eofFlag = bofFlag = (cur == nullptr);
        tell([](DatasetListener* l) { l->viewReset(); });
    }
    // After the filter or the order changed: the view rebuilt around the current row, and
    // everyone told.
    void reshowView()
    {
        rebuildView(true);
        moved();
        fireDataChanged();
    }

    void moved(bool scrollEvent = true)
    {
        // Calculated values are refreshed first so listeners told of the move read the new row's
        // values.
        refreshCalc();
        tell([](DatasetListener* l) { l->currentRowChanged(); });
        if (scrollEvent)
            fire(ev.afterScroll);
    }
    void moveTo(int p)
    {
        // Only the empty case sets the flags; otherwise callers set them.
        if (view.size() == 0) {
            pos = -1;
            cur = nullptr;
            eofFlag = bofFlag = true;
        } else {
            // Clamped: with 5 rows, p = -1 gives 0 and p = 5 gives 4.
            pos = std::clamp(p, 0, view.size() - 1);
            cur = view.at(pos);
        }
    }

    void insertIntoView(Row* row)
    {
        // A row failing this cursor's predicate is left out of the view.
        if (!view.accepts(row))
            return;
        const int p = view.insertionPoint(row);
        tell([p](DatasetListener* l) { l->rowAboutToBeInserted(p); });
        view.insertAt(p, row);
        // pos shifts so the cursor stays on the same row: inserting at 3 with pos 3 makes pos 4.
        if (pos >= p)
            ++pos;
        tell([p](DatasetListener* l) { l->rowInserted(p); });
    }
    // Returns true when the current row left the view.
    bool eraseFromView(int p)
    {
        tell([p](DatasetListener* l) { l->rowAboutToBeRemoved(p); });
        view.eraseAt(p);
        bool currentGone = false;
        // The cursor keeps its row when an earlier row goes; when its own row goes, moveTo picks
        // the row that slid into p, or the new last row when p was the end.
        if (pos > p)
            --pos;
        else if (pos == p) {
            currentGone = true;
            moveTo(p);
        }
        tell([p](DatasetListener* l) { l->rowRemoved(p); });
        return currentGone;
    }

    // --- RowObserver ---------------------------------------------------------------------
    void rowAdded(Row* row) override
    {
        const bool wasEmpty = cur == nullptr;
        insertIntoView(row);
        // A cursor that had no row lands on the first row once one appears, unless it is editing
        // or quiet is set because its own post places it.
        if (wasEmpty && view.size() > 0 && st == DatasetState::Browse && !quiet) {
            moveTo(0);
            eofFlag = bofFlag = false;
            moved();
        }
        fireDataChanged();
    }
    void rowChanged(Row* row, const Row& before) override
    {
        // The view still holds the row at the place its old values gave it, so the search compares
        // with before.
        const int p = view.indexBefore(row, before);
        const bool keep = view.accepts(row);
        // Still passing the predicate and still between its neighbours: only the row's values
        // changed, nothing moves.
        if (p >= 0 && keep && view.inPlace(p)) {
            tell([p](DatasetListener* l) { l->rowChanged(p); });
            if (row == cur && st == DatasetState::Browse)
                refreshCalc();
        } else {
            bool currentGone = false;
            if (p >= 0)
                currentGone = eraseFromView(p);
            // The current row only moved within the order, so the cursor follows it to its new
            // place.
            if (currentGone && keep) {
                // The current row only moves: follow it.
                insertIntoView(row);
                moveTo(view.indexOf(row));
                currentGone = false;
            } else {
                insertIntoView(row);
            }
            // When the current row left the view, afterScroll fires; when it merely changed or
            // moved, only calculated values and listeners are refreshed.
            if (currentGone || row == cur)
                moved(currentGone);
        }
        fireDataChanged();
    }
    void rowRemoving(Row* row) override
    {
        // Pointers to the row about to go are cleared so post, cancel and value() never reach a
        // removed row; post throws on a null editRow.
        if (row == editRow)
            editRow = nullptr;
        if (row == insertBefore)
            insertBefore = nullptr;
        if (row == beforeInsert)
            beforeInsert = nullptr;
        if (readOverride == row)
            readOverride = nullptr;
        const int p = view.indexOf(row);
        // true from eraseFromView means the cursor moved; with quiet set the calling remove()
        // reports it, and afterScroll fires only while browsing.
        if (p >= 0 && eraseFromView(p) && !quiet)
            moved(st == DatasetState::Browse);
        fireDataChanged();
    }
    void rowsReset() override
    {
        // A pending edit or insert is abandoned with the old rows; an inactive cursor keeps its
        // state.
        editRow = insertBefore = beforeInsert = nullptr;
        if (st != DatasetState::Browse && st != DatasetState::Inactive)
            st = DatasetState::Browse;
        rebuildView(false);
        if (!quiet)
            moved();
        fireDataChanged();
    }

    // --- values --------------------------------------------------------------------------
    QVariant storedValue(int field) const
    {
        // Order of precedence: the row being calculated for, then the buffer while editing, then
        // the current row; with none of these the value is null.
        if (readOverride)
            return store->format().value(readOverride, field);
        if (st == DatasetState::Edit || st == DatasetState::Insert)
            return buf[size_t(field)];
        return cur ? store->format().value(cur, field) : QVariant();
    }
    // Throws unless the field can be set now: a calculated one only while calcFields runs.
    void requireWritable(int field) const
    {
        const FieldDef& def = defs[field];
        if (def.calculated) {
            if (!calcTarget)
                throw TableError(QStringLiteral("Поле %1 вычисляемое").arg(def.name));
        } else if (st != DatasetState::Edit && st != DatasetState::Insert) {
            throw TableError(QStringLiteral("Запись не редактируется"));
        }
    }
    // Stores a converted value into the row being edited, or the calculated value being set.
    void putValue(int field, QVariant stored)
    {
        const FieldDef& def = defs[field];
        if (def.calculated) {
            (*calcTarget)[size_t(field)] = std::move(stored);
            return;
        }
        // Rows keep a date as a 32-bit day number: beyond a few million years it cannot be held.
        if (def.type == FieldType::Date && stored.isValid()) {
            const qint64 day = stored.toDate().toJulianDay();
            if (day != qint64(qint32(day)))
                throw TableError(QStringLiteral("Дата вне допустимого диапазона: %1").arg(valueText(stored)));
        }
        buf[size_t(field)] = std::move(stored);
    }
    QVariant read(int field) const
    {
        // The field number is checked even when inactive, so a bad number throws while an inactive
        // dataset reads valid fields as null.
        if (field < 0 || field >= defs.size())
            throw TableError(QStringLiteral("Нет поля с номером %1").arg(field));
        if (!active)
            return {};
        // While calcFields runs, reads come from the vector being filled, so values set earlier in
        // the same run are visible; otherwise the current row's cached values.
        if (defs[field].calculated)
            return calcTarget ? (*calcTarget)[size_t(field)] : calc[size_t(field)];
        return storedValue(field);
    }
};

} // namespace folianto::table
