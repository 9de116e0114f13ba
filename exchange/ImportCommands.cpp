/*
 * Each command first passes beginCommand, which needs an open catalogue. It then works out how
 * many rows it will add, asks the user, and hands the adding work to runBulk. The rows are counted
 * from a dry pass over the disk for folders and dropped files, from the loaded catalogue's record
 * count for a merge, and from the prepared lines for description files. runBulk wraps the work in
 * one BulkSink of that many steps and shows any std::exception as an error. When asked, it also
 * marks the topic cache stale through a scoped guard, so this happens even when the work throws.
 */
#include "exchange/ImportCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueHost.h"
#include "exchange/CatalogueMerge.h"
#include "exchange/DescriptionImport.h"
#include "exchange/DescriptionImportPage.h"
#include "exchange/FolderImport.h"
#include "exchange/ImportSink.h"
#include "engines/table/TableError.h"
#include "util/Interaction.h"
#include "util/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace folianto::exchange {

using util::Answer;
using util::interaction;

namespace {

// A TableError supplies its own message; any other exception's what() is read as local 8-bit text.
QString errorText(const std::exception& e)
{
    if (const auto* t = dynamic_cast<const table::TableError*>(&e))
        return t->message();
    return QString::fromLocal8Bit(e.what());
}

bool isExistingFile(const QString& path)
{
    // A folder, a vanished path or a cancelled dialog's empty string all count as no file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The open-file dialog; empty when the user cancels or names no existing file.
QString chooseExistingFile(const QString& caption, const QString& filter)
{
    util::FileDialogRequest request;
    request.caption = caption;
    request.filter = filter;
    const QString path = interaction().openFileName(request);
    return isExistingFile(path) ? path : QString();
}

// Empties the topic cache and marks it stale on every way out of an import that may have added
// rows, also one cut short by an error.
class StaleTopicsOnExit {
public:
    explicit StaleTopicsOnExit(catalogue::Catalogue& catalogue) : catalogue_(catalogue) {}
    // The destructor is the whole job, so copying is deleted to keep one guard to one
    // topicsChanged call.
    ~StaleTopicsOnExit() { catalogue_.topicsChanged(); }
    StaleTopicsOnExit(const StaleTopicsOnExit&) = delete;
    StaleTopicsOnExit& operator=(const StaleTopicsOnExit&) = delete;

private:
    catalogue::Catalogue& catalogue_;
};

} // namespace

QString ImportCommands::folderBrowserTitle() { return QStringLiteral("Выбор корневой директории для сканирования: "); }
QString ImportCommands::noFilesText() { return QStringLiteral("Нет файлов для добавления!"); }
QString ImportCommands::mergeDialogTitle() { return QStringLiteral("Вставка Bon-файла"); }
QString ImportCommands::descriptionDialogTitle() { return QStringLiteral("Импорт из файлов описаний"); }

QString ImportCommands::folderQuestion(int count)
{
    return QStringLiteral("Внимание! Уникальность файловых ссылок не отслеживается!\rВ ваш каталог будет добавлено ")
        + QString::number(count) + QStringLiteral(" строк") + QStringLiteral("\r")
        + QStringLiteral("Yes    - в каталог будет записан полный путь к файлу") + QStringLiteral("\r")
        + QStringLiteral("No     - в каталог будет записано только имя файла") + QStringLiteral("\r")
        + QStringLiteral("Cancel - отмена");
}

QString ImportCommands::mergeQuestion(int count)
{
    return QStringLiteral("В ваш каталог будет добавлено ") + QString::number(count) + QStringLiteral(" строк");
}

void ImportCommands::runBulk(int steps, TopicsChange topics, const std::function<void(ImportSink&)>& work)
{
    try {
        // The sink is built inside the try, so a failure to start the bulk change is shown like
        // any other. The guard is declared after the sink, so it is destroyed first: topicsChanged
        // runs before the sink goes away, also while an exception unwinds, and before the catch
        // shows the error.
        BulkSink sink(catalogue_, host_, steps);
        std::optional<StaleTopicsOnExit> stale;
        if (topics == TopicsChange::Yes)
            stale.emplace(catalogue_);
        work(sink);
        // finish is reached only when the work returned normally.
        sink.finish();
    } catch (const std::exception& e) {
        interaction().showError(errorText(e));
    }
}

bool ImportCommands::beginCommand()
{
    catalogue::Catalogue& cat = catalogue_;
    // Returns false and does nothing without an open catalogue; otherwise the pending edit is
    // finished before the command goes on.
    if (!cat.isOpen())
        return false;
    cat.finishPendingEdit();
    return true;
}

// --- files and folders ----------------------------------------------------------------------

void ImportCommands::mImportFoldersClick()
{
    // Checked here as well so the folder browser never opens over a closed catalogue; ImportFiles
    // checks again through beginCommand.
    if (!catalogue_.isOpen())
        return;
    const QString folder = interaction().folderName(folderBrowserTitle(), QString());
    if (!folder.isEmpty())
        ImportFiles(folder);
}

void ImportCommands::ImportFiles(const QString& root, const std::optional<QStringList>& list)
{
    if (!beginCommand())
        return;
    const FolderImport import(host_.fileDefaults());
    // The dry pass passes no sink, so it only counts files that match the extension mask. For
    // example, three allowed files give 3, which is both the number in the question and the bulk's
    // step count. The adding pass lists the disk again, so the rows added can differ if the folder
    // changed in between.
    const int count = list ? import.countList(*list) : import.count(root);
    if (count <= 0) {
        interaction().message(noFilesText());
        return;
    }
    const Answer answer = interaction().ask(folderQuestion(count), util::Question::YesNoCancel);
    // Cancel, or any other answer, stops here. Yes writes the full path into the file-name field,
    // No writes only the file name.
    if (answer != Answer::Yes && answer != Answer::No)
        return;
    const bool fullPath = answer == Answer::Yes;
    runBulk(count, TopicsChange::Yes, [&](ImportSink& sink) {
        if (list)
            import.addList(*list, fullPath, sink);
        else
            import.add(root, fullPath, sink);
    });
}

void ImportCommands::WMDropFiles(const QStringList& paths)
{
    host_.bringToFront();
    // The program comes to the front even when the drop is then ignored.
    if (!catalogue_.isOpen() || !host_.catalogueShown() || host_.pageDialogOpen())
        return;
    // Only a lone existing file opens the book card; a lone folder, or several paths, go to the
    // bulk import with the paths as the list and no root.
    if (paths.size() == 1 && isExistingFile(paths.front())) {
        catalogue_.finishPendingEdit();
        host_.addBookForFile(paths.front());
        return;
    }
    ImportFiles(QString(), paths);
}

// --- another catalogue ----------------------------------------------------------------------

void ImportCommands::mImportBonClick()
{
    if (!beginCommand())
        return;
    const QString path = chooseExistingFile(mergeDialogTitle(), QStringLiteral("Folianto files (*.bon)"));
    if (path.isEmpty())
        return;

    catalogue::Catalogue& cat = catalogue_;
    std::unique_ptr<table::Dataset> other;
    try {
        // The other catalogue is read against the open one's field definitions. Any failure to
        // load it shows the access error, and nothing is merged.
        other = loadOtherCatalogue(path, cat.Ds().fieldDefs());
    } catch (const std::exception&) {
        interaction().message(catalogue::Catalogue::accessErrorText(), util::MessageKind::Error);
        return;
    }
    // The same record count is shown in the question and used as the step count.
    if (interaction().ask(mergeQuestion(other->recordCount()), util::Question::OkCancel) != Answer::Ok)
        return;
    runBulk(other->recordCount(), TopicsChange::Yes, [&](ImportSink& sink) { mergeCatalogueRows(*other, sink); });
}

// --- description files ----------------------------------------------------------------------

void ImportCommands::mImportBBSClick()
{
    if (!beginCommand())
        return;
    const QString path = chooseExistingFile(descriptionDialogTitle(), QStringLiteral("BBS files (*.bbs);;ION files (*.ion)"));
    if (!path.isEmpty())
        importDescriptionFile(path);
}

void ImportCommands::importDescriptionFile(const QString& path)
{
    // The description file's own folder, with a trailing separator, is handed to the line import
    // as its base.
    const QString base = util::withTrailingSeparator(QFileInfo(path).absolutePath());
    const QString text = readDescriptionText(path);
    // An unreadable or empty description file ends the command without a message.
    if (text.isEmpty())
        return;

    DescriptionSettings settings;
    // page is set by build and read by collect. Both lambdas capture locals by reference, which
    // holds because runPage runs the dialog modally before this function returns.
    DescriptionImportPage* page = nullptr;
    PageRun run;
    run.page = QStringLiteral("ShBBS");
    run.caption = DescriptionImportPage::caption();
    run.resizable = true;
    run.build = [&](QWidget* widget) {
        page = new DescriptionImportPage(widget);
        page->setText(text);
    };
    run.collect = [&] { settings = page->settings(); };
    // Cancel leaves the catalogue untouched.
    if (!host_.runPage(run))
        return;

    const QStringList lines = preparedDescriptionLines(text, settings);
    if (lines.isEmpty())
        return;
    // Description lines are imported without marking the topic cache stale.
    runBulk(int(lines.size()), TopicsChange::No,
            [&](ImportSink& sink) { importDescriptionLines(lines, base, settings, sink); });
}

} // namespace folianto::exchange
