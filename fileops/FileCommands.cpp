/*
 * Menu commands on the file that the current catalogue row links to: open its folder, copy or move
 * it, rename it, or delete it. Each command first finishes any edit on the row and stops if that
 * fails. Copy, rename and delete then share onCurrentFile, which locates the file and calls the
 * chosen member function. The row changes only after the file operation has succeeded, through
 * editAndPost or RemoveCurrentRow.
 */
#include "fileops/FileCommands.h"

#include "catalogue/BookCardRowCommands.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "fileops/FileCommandsHost.h"
#include "fileops/FileCopy.h"
#include "util/FileSystem.h"
#include "util/Interaction.h"
#include "util/Paths.h"
#include "util/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace folianto::fileops {

using catalogue::field::FileName;
using util::Answer;
using util::MessageKind;
using util::Question;

QString FileCommands::notFoundText(const QString& name)
{
    return QStringLiteral("Исходный файл ") + name + QStringLiteral(" не найден");
}
QString FileCommands::copyFailedText() { return QStringLiteral("Копирование не удалось!"); }
QString FileCommands::deleteFailedText() { return QStringLiteral("Удалить файл не удалось!"); }
QString FileCommands::renameFailedText() { return QStringLiteral("Переименовать файл не удалось!"); }

QString FileCommands::copyQuestion(const QString& source, const QString& target)
{
    // The '\r' separators put the Yes/No/Cancel meanings on lines of their own.
    return QStringLiteral("Скопировать файл ") + source + QStringLiteral(" в ") + target
        + QStringLiteral("\rYes    - обновить ссылку в каталоге\rNo     - ничего не менять в каталоге"
                         "\rCancel - отмена");
}

QString FileCommands::deleteSourceQuestion()
{
    return QStringLiteral("Копирование завершено! Удалить файл-источник?");
}

QString FileCommands::deleteQuestion(const QString& file)
{
    return QStringLiteral("Удалить файл ") + file
        + QStringLiteral(" ?\rYes    - удалить ссылку в каталоге\rNo     - ничего не менять в каталоге"
                         "\rCancel - отмена");
}

void FileCommands::mpOpenFolderClick()
{
    catalogue::Catalogue& cat = catalogue_;
    if (!cat.finishEditOnRow())
        return;
    // The folder comes from the stored link as it is, not through LocateBookFile, and is opened
    // only when it exists as a directory.
    const QString folder = util::folderOfPath(cat.Ds().asString(FileName), util::Trailing::Drop);
    if (!folder.isEmpty() && QFileInfo(util::nativeSeparators(folder)).isDir())
        util::shell().open(util::nativeSeparators(folder));
}

void FileCommands::mpCopyFileClick() { onCurrentFile(&FileCommands::copyOrMove); }
void FileCommands::mpRenameFileClick() { onCurrentFile(&FileCommands::rename); }
void FileCommands::mpDeleteFileClick() { onCurrentFile(&FileCommands::remove); }

void FileCommands::onCurrentFile(void (FileCommands::*operation)(const QString& source))
{
    catalogue::Catalogue& cat = catalogue_;
    if (!cat.finishEditOnRow())
        return;
    const QString source = locateSource();
    if (!source.isEmpty())
        (this->*operation)(source);
}

QString FileCommands::locateSource()
{
    table::Dataset& ds = catalogue_.Ds();
    const QString stored = ds.asString(FileName);
    // The stored link is resolved with the host's location settings, so `found` may differ from
    // `stored`.
    const QString found = reader::LocateBookFile(ds, host_.locationSettings(), stored);
    // A link that names a folder has no file to work on.
    if (!found.isEmpty() && QFileInfo(found).isFile())
        return found;
    // The message names the resolved path when there is one, and the stored link otherwise.
    util::interaction().message(notFoundText(util::nativeSeparators(found.isEmpty() ? stored : found)),
                                MessageKind::Warning);
    return {};
}

void FileCommands::copyOrMove(const QString& source)
{
    util::FileDialogRequest request;
    request.caption = QStringLiteral("Копирование файла ") + source;
    // The suggested target is the home folder, with the source's file name.
    request.directory = QDir(QDir::homePath()).filePath(util::nameOfPath(source));
    request.mustExist = false;
    const QString chosen = util::interaction().saveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString target = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    const Answer answer = util::interaction().ask(copyQuestion(source, target), Question::YesNoCancel);
    // Yes and No both copy the file, but only Yes rewrites the link to the target.
    if (answer == Answer::Cancel)
        return;
    host_.repaintWindow();
    // A file copied onto itself would be offered for deletion as its own source.
    if (!copyFileSafely(source, target)) {
        util::interaction().message(copyFailedText(), MessageKind::Warning);
        return;
    }
    // The link changes only after the copy has succeeded.
    if (answer == Answer::Yes)
        table::editAndPost(catalogue_.Ds(), [&] { catalogue_.Ds().setValue(FileName, target); });
    // Removing the source is offered only when EnsureWritable succeeds, whatever the answer was.
    // Yes followed by a deleted source amounts to a move. The warning appears only when the user
    // confirmed and the removal failed.
    if (util::EnsureWritable(source) && util::interaction().confirm(deleteSourceQuestion())
        && !QFile::remove(source))
        util::interaction().message(deleteFailedText(), MessageKind::Warning);
}

void FileCommands::rename(const QString& source)
{
    const QString oldName = util::nameOfPath(source);
    const std::optional<QString> newName =
        util::interaction().inputText(source, QStringLiteral("Новое название:"), oldName);
    host_.repaintWindow();
    // Both a cancelled input and an unchanged name do nothing.
    if (!newName || *newName == oldName)
        return;
    // A name, not a path: no separators, nothing that names the folder itself.
    const bool plainName = !newName->isEmpty() && *newName != QStringLiteral(".")
        && *newName != QStringLiteral("..") && util::nameOfPath(*newName) == *newName;
    // The renamed file stays in the source's folder.
    const QString target = util::joinPath(util::folderOfPath(source, util::Trailing::Drop), *newName);
    if (!plainName || !renameFileSafely(source, target)) {
        util::interaction().message(renameFailedText(), MessageKind::Warning);
        return;
    }
    try {
        table::editAndPost(catalogue_.Ds(), [&] { catalogue_.Ds().setValue(FileName, target); });
    } catch (...) {
        // The catalogue still names the old file: give the file its old name back.
        renameFileSafely(target, source);
        // The catalogue's exception is rethrown after the rename is undone.
        throw;
    }
}

void FileCommands::remove(const QString& source)
{
    const Answer answer = util::interaction().ask(deleteQuestion(source), Question::YesNoCancel);
    if (answer == Answer::Cancel)
        return;
    host_.repaintWindow();
    // The file is removed first, and the row is removed only after that succeeds and the answer
    // was Yes. With No, the row keeps its link to the deleted file.
    if (!QFile::remove(source)) {
        util::interaction().message(deleteFailedText(), MessageKind::Warning);
        return;
    }
    if (answer == Answer::Yes)
        catalogue::RemoveCurrentRow(catalogue_, host_);
}

} // namespace folianto::fileops
