/*
 * Runs the save/export and DBF import menu commands on the open catalogue. Dialogs go through
 * util::interaction, and the host supplies the progress bar, the remembered delimiter and the
 * status bar. An export first finishes the pending edit, lets the user choose a file and type, and
 * rewrites the catalogue file. It then asks about replacing, and exportView runs runExport with
 * controls suspended and progress shown. An import opens the table, gets a mapping from the page
 * dialog, checks the size and asks for confirmation. It then runs importDbfRecords inside a
 * BulkChange. The two scoped helpers make sure the progress bar and the control suspension end
 * even when an exception leaves the block.
 */
#include "exchange/ExchangeCommands.h"

#include "catalogue/BulkChange.h"
#include "catalogue/Catalogue.h"
#include "util/WaitCursor.h"
#include "engines/dbf/DbfError.h"
#include "engines/dbf/DbfReader.h"
#include "engines/dbf/DbfWriter.h"
#include "exchange/CatalogueExport.h"
#include "exchange/DbfImport.h"
#include "exchange/ImportDbfPage.h"
#include "exchange/ImportSink.h"
#include "util/Clock.h"
#include "util/Interaction.h"
#include "util/LogCategories.h"
#include "util/PageDialog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

namespace folianto::exchange {

namespace {

// The progress bar shown for the life of this object, hidden and reset on every way out.
class ShownProgress {
public:
    explicit ShownProgress(ExchangeCommandsHost& host) : host_(host)
    {
        // The bar is reset to 0 before it is shown, so it never starts from a previous run's
        // value.
        host_.setProgress(0);
        host_.setProgressVisible(true);
    }
    ~ShownProgress()
    {
        host_.setProgressVisible(false);
        host_.setProgress(0);
    }
    Progress callback() const
    {
        // The lambda captures this, so the callback is valid only while this object lives.
        // exportView keeps the object in scope across runExport.
        return [this](int percent) { host_.setProgress(percent); };
    }

private:
    ExchangeCommandsHost& host_;
};

// The catalogue's data-aware controls suspended for the life of this object.
class SuspendedControls {
public:
    // disableControls and enableControls are paired by this object's lifetime, including on
    // exceptions.
    explicit SuspendedControls(table::Dataset& ds) : ds_(ds) { ds_.disableControls(); }
    ~SuspendedControls() { ds_.enableControls(); }

private:
    table::Dataset& ds_;
};

} // namespace

ExchangeCommands::ExchangeCommands(catalogue::Catalogue& catalogue, ExchangeCommandsHost& host)
    : catalogue_(catalogue), host_(host)
{
}

QString ExchangeCommands::saveCaption() { return QStringLiteral("Сохранение каталога"); }
QString ExchangeCommands::saveFilter()
{
    return QStringLiteral("Folianto files (*.bon);;Text files (*.txt);;DBF files (*.dbf);;ZIP files (*.zip);;"
                          "CSV UTF-8 (*.csv)");
}
QString ExchangeCommands::delimiterCaption() { return QStringLiteral("Запись в файл с разделителем"); }
QString ExchangeCommands::delimiterPrompt() { return QStringLiteral("Введите символ-разделитель (\"t\"-табулятор)"); }
QString ExchangeCommands::tableExistsText() { return QStringLiteral("Table exists.  Do you want to overwrite?"); }
QString ExchangeCommands::replaceFileQuestion(const QString& path)
{
    return QStringLiteral("Файл ") + QDir::toNativeSeparators(path) + QStringLiteral(" уже существует. Заменить его?");
}
QString ExchangeCommands::importFilter() { return QStringLiteral("Dbf files (*.dbf *.DBF)"); }
QString ExchangeCommands::importCountText(int records)
{
    return QStringLiteral("В ваш каталог будет добавлено %1 строк").arg(records);
}

void ExchangeCommands::mSaveCatAsClick()
{
    catalogue::Catalogue& cat = catalogue_;
    if (!cat.isOpen())
        return;
    // The pending edit is finished first, so it is counted in recordCount and included in the file
    // written below.
    cat.finishPendingEdit();
    if (cat.Ds().recordCount() == 0)
        return;
    util::FileDialogRequest request;
    request.caption = saveCaption();
    request.directory = QFileInfo(cat.fileName()).path();
    request.filter = saveFilter();
    request.defaultSuffix = QStringLiteral("bon");
    // The command asks about an existing file itself, by the type chosen: a DBF table has its
    // own question and a zip archive is updated, not replaced.
    request.confirmOverwrite = false;
    const util::FileChoice choice = util::interaction().saveFileChoice(request);
    // The five filters map in order onto the ExportType values. Any other number, or an empty path
    // from a cancelled dialog, ends the command.
    if (choice.path.isEmpty() || choice.filterNumber < int(ExportType::Catalogue)
        || choice.filterNumber > int(ExportType::CsvUtf8))
        return;
    try {
        // The catalogue file is always rewritten before any export. The zip type packs this file,
        // so it has to be current first. A write error ends the command.
        cat.WriteCatalogueFile();
    } catch (const table::TableError& e) {
        util::interaction().showError(e.message());
        return;
    }
    const auto type = ExportType(choice.filterNumber);
    // A copy onto the catalogue's own file: the file was just written whole, and a filtered
    // copy would drop the hidden rows from it.
    if (type == ExportType::Catalogue && QFileInfo(choice.path) == QFileInfo(cat.fileName()))
        return;
    // DBF and zip targets are left out of this question: DBF has its own question below, and a zip
    // archive is updated.
    const bool replaces = type == ExportType::Catalogue || type == ExportType::Text || type == ExportType::CsvUtf8;
    if (replaces && QFileInfo::exists(choice.path)
        && util::interaction().ask(replaceFileQuestion(choice.path), util::Question::OkCancel, util::MessageKind::Warning)
            != util::Answer::Ok)
        return;
    // The remembered delimiter changes only for the text type. For the other types it is passed
    // along unused.
    QChar delimiter = host_.exportDelimiter();
    if (type == ExportType::Text) {
        const std::optional<QString> answer =
            util::interaction().inputText(delimiterCaption(), delimiterPrompt(), delimiterAnswer(delimiter));
        // A cancelled prompt and an empty answer both end the command, and the remembered
        // delimiter stays as it was.
        const std::optional<QChar> chosen = answer ? delimiterFromAnswer(*answer) : std::nullopt;
        if (!chosen)
            return;
        delimiter = *chosen;
        host_.setExportDelimiter(delimiter);
    }
    // A table that exists is replaced only when the user says so; Cancel ends the export.
    if (type == ExportType::Dbf && QFileInfo::exists(dbf::DbfWriter::withDefaultExtension(choice.path))
        && util::interaction().ask(tableExistsText(), util::Question::OkCancel, util::MessageKind::Warning)
            != util::Answer::Ok)
        return;
    exportView(type, choice.path, delimiter);
    host_.UpdateViewState();
}

void ExchangeCommands::exportView(ExportType type, const QString& target, QChar delimiter)
{
    catalogue::Catalogue& cat = catalogue_;
    ExportRequest request;
    request.type = type;
    request.target = target;
    request.catalogueFile = cat.fileName();
    request.delimiter = delimiter;
    request.when = util::clock().now();
    {
        SuspendedControls suspended(cat.Ds());
        util::WaitCursor wait;
        ShownProgress progress(host_);
        try {
            runExport(cat.Ds(), request, progress.callback());
        } catch (const table::TableError& e) {
            util::interaction().showError(e.message());
        } catch (const dbf::DbfError& e) {
            util::interaction().showError(e.message());
        }
    }
    // The cursor returns to the first row after every export except a zip, and except a catalogue
    // copy of an unfiltered view.
    if (type != ExportType::Zip && (type != ExportType::Catalogue || cat.Ds().filtered()))
        cat.Ds().first();
}

void ExchangeCommands::mImportClick()
{
    catalogue::Catalogue& cat = catalogue_;
    if (!cat.isOpen())
        return;
    cat.finishPendingEdit();
    util::FileDialogRequest request;
    request.caption = ImportDbfPage::caption();
    request.directory = QFileInfo(cat.fileName()).path();
    request.filter = importFilter();
    const QString path = util::interaction().openFileName(request);
    // A folder, or a file that no longer exists, ends the command silently.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    dbf::DbfReader tab;
    try {
        tab.open(path);
    } catch (const dbf::DbfError& e) {
        // Not a table we can read: the import stops without a word.
        qCInfo(util::lcExchange) << "DBF import: table not opened:" << e.what();
        return;
    }
    // The page starts from an empty mapping and gives nullopt when cancelled.
    const std::optional<DbfImportMapping> mapping = util::runPageDialog<ImportDbfPage>(host_.dialogParent(), DbfImportMapping{}, tab);
    if (!mapping)
        return;
    // The limit is checked here, before the confirmation, so an oversized table gets a warning
    // box. importDbfRecords checks it again and would throw instead.
    if (const std::optional<QString> refusal = dbfImportRefusal(cat.Ds(), tab.recordCount())) {
        util::interaction().message(*refusal, util::MessageKind::Warning);
        return;
    }
    if (util::interaction().ask(importCountText(tab.recordCount()), util::Question::OkCancel) != util::Answer::Ok)
        return;

    try {
        // finish is reached only when importDbfRecords returns. An exception leaves bulk through
        // its destructor alone.
        catalogue::BulkChange bulk(cat, host_);
        const DbfImportResult counts =
            importDbfRecords(cat.Ds(), tab, *mapping, [&bulk](int percent) { bulk.setProgress(percent); });
        bulk.finish();
        // The new rows may carry topics that were not there before, hence the notice after the
        // bulk change ends.
        cat.topicsChanged();
        host_.showStatusMessage(importResultText(counts.added, counts.skipped));
    } catch (const table::TableError& e) {
        util::interaction().showError(e.message());
    } catch (const dbf::DbfError& e) {
        // The page offers only the table's own fields; nothing else can fail here.
        qCInfo(util::lcExchange) << "DBF import: field missing:" << e.what();
    }
}

} // namespace folianto::exchange
