// "Копировать/переместить группу...": the files of every row of the view into one folder.

#include "catalogue/BulkChange.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/FilterCommands.h"
#include "fileops/FileCommands.h"
#include "fileops/FileCommandsHost.h"
#include "fileops/GroupCopy.h"
#include "util/Interaction.h"
#include "util/Paths.h"

#include <QFileInfo>

namespace folianto::fileops {

namespace {

using util::Answer;
using util::Question;

// Caps how many skipped file names the report lists; any beyond this count show as a single "..."
// line.
constexpr int kListedPassedOver = 20;

// The rows of the view whose stored link names an existing file, without moving the cursor.
std::vector<GroupRow> rowsWithFiles(const table::Dataset& ds)
{
    // Reads each row by index through valueAt and bookmarkAt, so the cursor stays put. Only the
    // stored link is tested, not the reader's search. An empty link, a folder or a missing file
    // drops the row.
    const int link = ds.fieldIndex(catalogue::field::FileName);
    std::vector<GroupRow> rows;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const QString stored = ds.valueAt(i, link).toString();
        if (!stored.isEmpty() && QFileInfo(stored).isFile())
            rows.push_back({ds.bookmarkAt(i), stored});
    }
    return rows;
}

QString reportText(int found, const GroupCopyResult& r, bool move)
{
    // Rows skipped for a name clash are not counted against copies or deletions. Example: found
    // 10, 2 skipped, 7 copied gives considered 8 and the line "Не удалось копирование 1 файлов".
    const int considered = found - int(r.passedOver.size());
    QStringList lines;
    if (r.copied != considered)
        lines.append(QStringLiteral("Не удалось копирование %1 файлов").arg(qAbs(considered - r.copied)));
    // Deletions are checked only when moving, since a copy deletes nothing.
    if (move && r.deleted != considered)
        lines.append(QStringLiteral("Не удалось удаление %1 файлов").arg(qAbs(considered - r.deleted)));
    if (!r.passedOver.isEmpty()) {
        lines.append(QStringLiteral("Пропущено из-за совпадения имён в папке %1 файлов:").arg(r.passedOver.size()));
        for (int i = 0; i < r.passedOver.size() && i < kListedPassedOver; ++i)
            lines.append(util::nativeSeparators(r.passedOver[i]));
        if (r.passedOver.size() > kListedPassedOver)
            lines.append(QStringLiteral("..."));
    }
    return lines.join(u'\r');
}

} // namespace

QString FileCommands::groupFoundQuestion(int found)
{
    return QStringLiteral("По прямым ссылкам найдено %1 файлов").arg(found)
        + QStringLiteral("\rYes    - изменить ссылку в каталоге\rNo     - ничего не менять в каталоге"
                         "\rCancel - отмена");
}

QString FileCommands::groupModeQuestion()
{
    return QStringLiteral("Yes    - копировать\rNo     - переместить\rCancel - отмена");
}

QString FileCommands::groupNothingFoundText()
{
    return QStringLiteral("По прямым ссылкам файлов не найдено!");
}

void FileCommands::mpCopyFileGroupClick()
{
    catalogue::Catalogue& cat = catalogue_;
    // Stops when the row being edited cannot be finished, before any dialog opens or the cursor
    // moves.
    if (!cat.finishEditOnRow())
        return;
    table::Dataset& ds = cat.Ds();
    const QString folder = util::interaction().folderName(QStringLiteral("Выбор папки:"), {});
    // A cancelled dialog gives an empty name; a name that is not a folder also ends the command
    // without a message.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;

    // Kept so that returnTo can put the cursor back on this row after the links have been
    // rewritten.
    const table::Bookmark before = ds.bookmark();
    // The folder gets native separators and a trailing separator. The rows are gathered once,
    // here, and that list is used for the copy, the links and the report.
    GroupCopy group(util::withTrailingSeparator(util::nativeSeparators(folder)), rowsWithFiles(ds));
    const int found = int(group.rows().size());
    if (found == 0) {
        util::interaction().message(groupNothingFoundText(), util::MessageKind::Warning);
        return;
    }
    // Yes rewrites each copied row's link to its new file; No copies or moves the files but leaves
    // every link as it was.
    const Answer links = util::interaction().ask(groupFoundQuestion(found), Question::YesNoCancel);
    if (links == Answer::Cancel)
        return;
    host_.repaintWindow();
    const Answer mode = util::interaction().ask(groupModeQuestion(), Question::YesNoCancel);
    if (mode == Answer::Cancel)
        return;
    host_.repaintWindow();
    // In the mode question Yes means copy and No means move.
    const bool move = mode == Answer::No;

    {
        catalogue::BulkChange bulk(cat, host_);
        ds.first();
        group.copy([&bulk](int percent) { bulk.setProgress(percent); });
        if (links == Answer::Yes) {
            const GroupCopyResult& r = group.result();
            for (size_t i = 0; i < group.rows().size(); ++i) {
                // A row with no target keeps its link, and nothing is written for it.
                if (r.targets[int(i)].isEmpty())
                    continue;
                try {
                    // When moving to the row or setting the link throws, the edit is cancelled and
                    // keepSourceOf protects the source from deletion. The link still names that
                    // source, so no link is left pointing at a removed file.
                    ds.gotoBookmark(group.rows()[i].row);
                    ds.edit();
                    ds.setValue(catalogue::field::FileName, r.targets[int(i)]);
                } catch (const std::exception&) {
                    if (ds.isEditing())
                        ds.cancel();
                    group.keepSourceOf(i);
                    continue;
                }
                // A row whose post fails also keeps its source, for the same reason.
                if (!bulk.postRow())
                    group.keepSourceOf(i);
            }
        }
        bulk.finish(); // a failed write stops here, before any source is deleted
        // Sources are deleted only after the links are written, and only those not marked by
        // keepSourceOf.
        if (move)
            group.deleteSources();
        catalogue::returnTo(ds, before);
    }
    // The report is built and shown only after the bulk-change block has closed.
    const QString report = reportText(found, group.result(), move);
    if (!report.isEmpty())
        util::interaction().message(report, util::MessageKind::Warning);
}

} // namespace folianto::fileops
