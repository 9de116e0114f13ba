/*
 * Carries out one export request by handing it to the writer that matches its type, and maps the
 * texts used by the prompt and the command line to delimiters and export types. The zip branch
 * packs the catalogue's own file rather than the view's rows. A packing failure becomes a
 * table::TableError that carries zipFailedText.
 */
#include "exchange/CatalogueExport.h"

#include "exchange/ZipFile.h"
#include "engines/table/TableError.h"

#include <QDir>

namespace folianto::exchange {

QString zipFailedText(const QString& archive, const QString& reason)
{
    return QStringLiteral("Не удалось упаковать каталог в архив ") + QDir::toNativeSeparators(archive)
        + QStringLiteral(": ") + reason;
}

bool runExport(const table::Dataset& view, const ExportRequest& request, const Progress& progress)
{
    // The false after the switch is reached only by an ExportType value outside the five listed
    // ones, such as a cast integer.
    switch (request.type) {
    case ExportType::Catalogue:
        writeCatalogueCopy(view, request.target, progress);
        return true;
    case ExportType::Text:
        writeDelimitedText(view, request.target, request.delimiter, progress);
        return true;
    case ExportType::Dbf:
        writeDbfTable(view, request.target, request.when, progress);
        return true;
    case ExportType::Zip: {
        QString reason;
        // A false result leaves ZipFile's explanation in reason, and that reason ends the user's
        // message.
        if (!ZipFile(request.catalogueFile, request.target, progress, &reason))
            throw table::TableError(zipFailedText(request.target, reason));
        return true;
    }
    case ExportType::CsvUtf8:
        writeCsvUtf8(view, request.target, progress);
        return true;
    }
    return false;
}

std::optional<QChar> delimiterFromAnswer(const QString& answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    // Only the first character counts: ";;" gives ';', "t" gives Tab, and "T" stays the letter
    // 'T'.
    return answer.front() == u't' ? QChar(u'\t') : answer.front();
}

QString delimiterAnswer(QChar delimiter)
{
    return delimiter == u'\t' ? QStringLiteral("t") : QString(delimiter);
}

std::optional<ExportType> exportTypeNamed(const QString& name)
{
    static const std::pair<const char*, ExportType> names[] = {
        {"bon", ExportType::Catalogue}, {"text", ExportType::Text}, {"dbf", ExportType::Dbf},
        {"zip", ExportType::Zip},       {"csv", ExportType::CsvUtf8}};
    // The match is exact and case-sensitive, so "BON" or " bon" gives nullopt.
    for (const auto& [n, type] : names)
        if (name == QLatin1String(n))
            return type;
    return std::nullopt;
}

} // namespace folianto::exchange
