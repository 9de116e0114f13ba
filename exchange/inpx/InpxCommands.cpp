/*
 * Runs the INPX import command. It asks for an index file, reads it, takes the index's folder as
 * the library or asks for another, and reads the archives ahead while the options page is open. It
 * then imports into one BulkSink and reports the counts or a table error. doneText builds the
 * closing message from InpxCounts.
 */
#include "exchange/inpx/InpxCommands.h"

#include "catalogue/Catalogue.h"
#include "util/CommandHost.h"
#include "engines/table/TableError.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/ArchiveScan.h"
#include "exchange/inpx/InpxPage.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"

#include <QDir>
#include <QFileInfo>

namespace folianto::exchange::inpx {

using util::interaction;

QString InpxCommands::openTitle() { return QStringLiteral("Импорт из INPX-индекса"); }
QString InpxCommands::libraryTitle() { return QStringLiteral("Выберите папку библиотеки с архивами книг"); }

QString InpxCommands::doneText(const InpxCounts& counts)
{
    // Lines are joined with "\r"; these three counts always appear, the later ones only when
    // non-zero.
    QString text = QStringLiteral("Добавлено книг: ") + QString::number(counts.added)
        + QStringLiteral("\rПропущено удалённых книг: ") + QString::number(counts.deletedSkipped)
        + QStringLiteral("\rНе найдено в архивах: ") + QString::number(counts.notFound);
    if (counts.alreadyThere > 0)
        text += QStringLiteral("\rУже были в каталоге: ") + QString::number(counts.alreadyThere);
    if (counts.outsideLibrary > 0)
        text += QStringLiteral("\rОтвергнуто ссылок за пределы папки библиотеки: ") + QString::number(counts.outsideLibrary);
    if (counts.malformed > 0)
        text += QStringLiteral("\rПропущено ошибочных строк: ") + QString::number(counts.malformed);
    for (const QString& archive : counts.damagedArchives)
        text += QStringLiteral("\rАрхив повреждён: ") + QDir::toNativeSeparators(archive);
    return text;
}

void InpxCommands::mImportInpxClick()
{
    if (!catalogue_.isOpen())
        return;
    catalogue_.finishPendingEdit();

    util::FileDialogRequest request;
    request.caption = openTitle();
    request.filter = QStringLiteral("INPX files (*.inpx)");
    const QString path = interaction().openFileName(request);
    // A cancelled dialog gives an empty path.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    InpxIndex index;
    try {
        // Only InpxError is caught here; any other exception leaves the command.
        index = InpxIndex::read(path);
    } catch (const InpxError& e) {
        interaction().message(e.message(), util::MessageKind::Error);
        return;
    }

    InpxPage::Values values;
    values.library = QFileInfo(path).absolutePath();
    // The user is asked for a folder only when no list's archive lies beside the index; cancelling
    // ends the command.
    if (!archivesBesideIndex(index)) {
        values.library = interaction().folderName(libraryTitle(), values.library);
        if (values.library.isEmpty())
            return;
    }
    values.collection = index.collection;
    values.version = index.version;
    values.books = index.bookCount;
    // The archives' directories are read while the page is shown.
    InpxOptions proposed;
    proposed.libraryFolder = values.library;
    // The worker starts on the proposed folder and reads while the page below is shown.
    std::unique_ptr<ArchiveScan> scan = scanArchives(index, proposed);
    const std::optional<InpxPage::Values> chosen = util::runPageDialog<InpxPage>(host_.dialogParent(), values);
    // On cancel, scan is destroyed on return, which stops its worker and waits for it.
    if (!chosen)
        return;

    InpxOptions options;
    options.libraryFolder = chosen->library;
    options.includeDeleted = chosen->includeDeleted;
    if (options.libraryFolder != proposed.libraryFolder)
        scan.reset(); // another folder: the import reads its own
    InpxCounts counts;
    try {
        // The progress has one step for each book the index reports.
        BulkSink sink(catalogue_, host_, index.bookCount);
        counts = importInpx(index, options, sink, scan.get());
        index = {}; // its lists are not needed for the write, which needs the memory most
        // The single write happens only after every row is posted; a TableError from it is caught
        // below as well.
        sink.finish();
    } catch (const table::TableError& e) {
        // The sink is already destroyed here, and the topics are refreshed on the error path as
        // well as after success.
        catalogue_.topicsChanged();
        interaction().showError(e.message());
        return;
    }
    catalogue_.topicsChanged();
    host_.UpdateViewState();
    interaction().message(doneText(counts));
}

} // namespace folianto::exchange::inpx
