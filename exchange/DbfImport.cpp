/*
 * Turns a DBF table's records into catalogue rows under a mapping from seven targets to table
 * field names. parseImportMap reads the mapping from text. importDbfRecords first checks the row
 * limit with dbfImportRefusal, then resolves every assigned target to a field number. It then
 * walks the records, appending, filling and posting one row each. A row that cannot be filled or
 * posted is cancelled and counted as skipped. importedFileLink and wholeNumber shape the file link
 * and size values that fillRow writes.
 */
#include "exchange/DbfImport.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/dbf/DbfError.h"
#include "engines/dbf/DbfReader.h"
#include "engines/table/Dataset.h"
#include "util/Paths.h"

namespace folianto::exchange {

namespace field = catalogue::field;

const QStringList& importTargetLabels()
{
    // The order matches ImportTarget, so a label's index is the target's value and indexes
    // DbfImportMapping::fields.
    static const QStringList labels = {QStringLiteral("Книга"), QStringLiteral("Автор"), QStringLiteral("Тема"),
                                       QStringLiteral("Путь"),  QStringLiteral("Файл"),  QStringLiteral("Размер"),
                                       QStringLiteral("Комментарий")};
    return labels;
}

std::optional<DbfImportMapping> parseImportMap(const QString& text, QString* error)
{
    DbfImportMapping mapping;
    QStringList used;
    // Empty pieces between commas are dropped, so an empty or ",," text gives an empty mapping.
    // Example: "Книга=title, Автор=AUTHOR" sets fields[Book]="TITLE" and fields[Author]="AUTHOR".
    for (const QString& entry : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        const int target = int(importTargetLabels().indexOf(entry.left(eq).trimmed()));
        // The field name is upper-cased, so "title" and "TITLE" count as the same field in the
        // duplicate check.
        const QString source = eq < 0 ? QString() : entry.mid(eq + 1).trimmed().toUpper();
        QString problem;
        // Checks run in this order and the first bad entry ends the parse. A mapping is returned
        // only when every entry passes, so no partial mapping escapes.
        if (eq < 0 || target < 0 || source.isEmpty())
            problem = QStringLiteral("bad assignment %1 (targets: %2)").arg(entry, importTargetLabels().join(u", "));
        else if (!mapping.fields[size_t(target)].isEmpty())
            problem = QStringLiteral("%1 assigned twice").arg(importTargetLabels()[target]);
        else if (used.contains(source))
            problem = QStringLiteral("field %1 assigned twice").arg(source);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return std::nullopt;
        }
        mapping.fields[size_t(target)] = source;
        used.append(source);
    }
    return mapping;
}

// With a file assigned: the file text with ".ext" when an extension is given, below the path
// text when a path is assigned. The separator between them is the one the path already uses
// ("C:\Books" keeps its backslashes), the native one for a path without any, and none when the
// path already ends with one.
QString importedFileLink(const std::optional<QString>& path, const QString& file, const QString& ext)
{
    // Example: path "C:\Books", file "war", ext "fb2" gives "C:\Books\war.fb2". A path of
    // "C:\Books\" adds no second separator. An empty path contains no separator, so the name gets
    // the native one in front.
    QString name = ext.isEmpty() ? file : file + u'.' + ext;
    if (!path)
        return name;
    if (!path->isEmpty() && util::isPathSeparator(path->back()))
        return *path + name;
    const QChar separator = path->contains(u'\\') ? QChar(u'\\')
        : path->contains(u'/')                    ? QChar(u'/')
                                                  : util::nativeSeparator();
    return *path + separator + name;
}

std::optional<int> wholeNumber(const QString& text)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs. Trailing spaces fail the digit check below, so "12 "
    // gives nullopt.
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QStringView digits = QStringView(text).mid(i);
    const QStringView unsignedPart = digits.startsWith(u'-') || digits.startsWith(u'+') ? digits.mid(1) : digits;
    if (unsignedPart.isEmpty())
        return std::nullopt;
    for (QChar c : unsignedPart)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    // The signed text is parsed whole. A value outside int range, such as "3000000000", sets ok
    // false and gives nullopt.
    const int n = digits.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

namespace {

// The table's field number for each assigned target (-1 for none).
std::array<int, kImportTargets> sourceFields(const dbf::DbfReader& table, const DbfImportMapping& mapping)
{
    std::array<int, kImportTargets> sources{};
    for (size_t t = 0; t < sources.size(); ++t) {
        // A negative findField result means the name is absent. The throw happens before any row
        // is appended.
        sources[t] = mapping.fields[t].isEmpty() ? -1 : table.findField(mapping.fields[t]);
        if (!mapping.fields[t].isEmpty() && sources[t] < 0)
            throw dbf::DbfError(QStringLiteral("Field '%1' not found").arg(mapping.fields[t]));
    }
    return sources;
}

// Fills the appended row from the current record; false when the record adds no row.
bool fillRow(table::Dataset& ds, dbf::DbfReader& table, const std::array<int, kImportTargets>& sources,
             const QString& ext)
{
    const int record = table.current();
    auto source = [&](ImportTarget t) -> std::optional<QString> {
        const int f = sources[size_t(t)];
        // table.text may throw. importDbfRecords catches that and skips the record.
        return f < 0 ? std::nullopt : std::optional<QString>(table.text(record, f));
    };
    // The link is written only when a file is assigned. A path assigned alone writes nothing.
    if (const auto file = source(ImportTarget::File))
        ds.setValue(field::FileName, importedFileLink(source(ImportTarget::Path), *file, ext));
    const std::pair<ImportTarget, const QString*> texts[] = {{ImportTarget::Book, &field::BookName},
                                                             {ImportTarget::Author, &field::Author},
                                                             {ImportTarget::Topic, &field::Topic},
                                                             {ImportTarget::Comment, &field::Comment}};
    for (const auto& [target, name] : texts)
        if (const auto text = source(target))
            ds.setValue(*name, *text);
    // An empty size text leaves the size unset and keeps the row. A non-numeric text such as "12k"
    // rejects the whole record.
    if (const auto size = source(ImportTarget::Size); size && !size->isEmpty()) {
        const std::optional<int> n = wholeNumber(*size);
        if (!n)
            return false;
        ds.setValue(field::Size, *n);
    }
    return true;
}

} // namespace

std::optional<QString> dbfImportRefusal(const table::Dataset& catalogue, qint64 records)
{
    const qint64 rows = catalogue.clone()->recordCount(); // all rows, whatever the filter shows
    // Example: a catalogue of 999,000 rows and a table of 2,000 records gives 1,001,000, which is
    // above kMaxCatalogueRows, so the table is refused.
    if (rows + records <= kMaxCatalogueRows)
        return std::nullopt;
    return QStringLiteral("В таблице %1 записей, в каталоге %2 строк: каталог вмещает не более %3 строк. "
                          "Таблица не импортирована.")
        .arg(records)
        .arg(rows)
        .arg(kMaxCatalogueRows);
}

DbfImportResult importDbfRecords(table::Dataset& ds, dbf::DbfReader& table, const DbfImportMapping& mapping,
                                 const Progress& progress)
{
    // The size check comes before field resolution, so an oversized table is refused even when its
    // fields would also be missing.
    if (const std::optional<QString> refusal = dbfImportRefusal(ds, table.recordCount()))
        throw dbf::DbfError(*refusal);
    const std::array<int, kImportTargets> sources = sourceFields(table, mapping);
    // The OEM translation has to be set before the first text is read.
    table.setTranslate(mapping.dos);
    DbfImportResult result;
    ProgressSteps steps(progress, table.recordCount());
    for (table.first(); !table.eof(); table.next()) {
        // append opens a new row, and every path below either posts it or cancels it, so no
        // half-filled row stays in the dataset.
        ds.append();
        bool keep = false;
        try {
            keep = fillRow(ds, table, sources, mapping.ext);
            if (keep)
                ds.post();
        } catch (const std::exception&) {
            keep = false;
        }
        if (keep) {
            ++result.added;
        } else {
            ds.cancel();
            ++result.skipped;
        }
        // Progress advances once per record, kept or skipped, so the steps add up to recordCount.
        steps.advance();
    }
    return result;
}

} // namespace folianto::exchange
