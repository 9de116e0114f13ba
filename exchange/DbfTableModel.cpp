/*
 * Shows a DBF table's live records as a lazily filled Qt table model. Columns are the fields the
 * table marks as offered, kept as field numbers in fields_. Rows are record numbers in records_,
 * added in batches by fetchMore, which skips deleted records and remembers its place in scanned_.
 * data reads each cell from the table when asked, so reread only has to signal that every shown
 * cell changed.
 */
#include "exchange/DbfTableModel.h"

#include "engines/dbf/DbfError.h"
#include "engines/dbf/DbfReader.h"
#include "util/LogCategories.h"

namespace folianto::exchange {

DbfTableModel::DbfTableModel(dbf::DbfReader& table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
    for (int f = 0; f < table.fields().size(); ++f)
        if (table.fields()[f].offered())
            fields_.append(f);
}

int DbfTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(records_.size());
}

int DbfTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant DbfTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records_.size())
        return {};
    try {
        // Cells are not cached. fields_.value gives -1 for a column outside fields_.
        return table_.text(records_[index.row()], fields_.value(index.column(), -1));
    } catch (const dbf::DbfError& e) {
        // The preview shows an empty cell for a value it cannot read; the import counts it.
        qCInfo(util::lcExchange) << "DBF preview cell not read:" << e.what();
        return {};
    }
}

QVariant DbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return fieldName(section);
}

QString DbfTableModel::fieldName(int column) const
{
    return column >= 0 && column < fields_.size() ? table_.fields()[fields_[column]].name : QString();
}

bool DbfTableModel::canFetchMore(const QModelIndex& parent) const
{
    // The test is against scanned_, not records_, so it stays true until the scan has passed the
    // last record, deleted ones included.
    return !parent.isValid() && scanned_ < table_.recordCount();
}

void DbfTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    QList<int> found;
    // A batch stops after kBatch live records. With many deleted records, one call may scan far
    // past them.
    while (scanned_ < table_.recordCount() && found.size() < kBatch) {
        if (!table_.isDeleted(scanned_))
            found.append(scanned_);
        ++scanned_;
    }
    // When the rest of the table is all deleted, scanned_ still reaches the end but no rows are
    // inserted. beginInsertRows needs a non-empty range.
    if (found.isEmpty())
        return;
    beginInsertRows({}, int(records_.size()), int(records_.size() + found.size() - 1));
    records_ += found;
    endInsertRows();
}

void DbfTableModel::reread()
{
    // With no rows, index(-1, …) would be invalid, so nothing is emitted.
    if (!records_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(records_.size()) - 1, int(fields_.size()) - 1));
}

} // namespace folianto::exchange
