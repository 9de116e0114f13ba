#include "fileops/FileCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/RowWrite.h"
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
QString FileCommands::notWrittenText(const QString& failed, const QString& reason)
{
    return failed + QStringLiteral("\rКаталог не записан, файл и каталог оставлены как были.\r") + reason;
}

QString FileCommands::copyQuestion(const QString& source, const QString& target)
{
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
    const QString found = reader::LocateBookFile(ds, host_.locationSettings(), stored);
    // A link that names a folder has no file to work on.
    if (!found.isEmpty() && QFileInfo(found).isFile())
        return found;
    util::interaction().message(notFoundText(util::nativeSeparators(found.isEmpty() ? stored : found)),
                                MessageKind::Warning);
    return {};
}

void FileCommands::copyOrMove(const QString& source)
{
    util::FileDialogRequest request;
    request.caption = QStringLiteral("Копирование файла ") + source;
    request.directory = QDir(QDir::homePath()).filePath(util::nameOfPath(source));
    request.mustExist = false;
    const QString chosen = util::interaction().saveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString target = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    const Answer answer = util::interaction().ask(copyQuestion(source, target), Question::YesNoCancel);
    if (answer == Answer::Cancel)
        return;
    host_.repaintWindow();
    // The copy is made whole beside its target first; it takes the target's place only once
    // the catalogue names it (when asked to), so a catalogue that cannot be written leaves the
    // target untouched. A file copied onto itself would be offered for deletion as its own
    // source.
    CopyBatch batch;
    const int copy = batch.stage(source, target);
    if (copy < 0 || !batch.flush()) {
        util::interaction().message(copyFailedText(), MessageKind::Warning);
        return;
    }
    catalogue::Catalogue& cat = catalogue_;
    const QString before = cat.Ds().asString(FileName);
    if (answer == Answer::Yes) {
        if (const auto failure = catalogue::ChangeRowAndWrite(cat, [&] { cat.Ds().setValue(FileName, target); })) {
            util::interaction().message(notWrittenText(copyFailedText(), *failure), MessageKind::Warning);
            return;
        }
    }
    if (!batch.commit(copy) || !batch.settle()) {
        if (answer == Answer::Yes)
            catalogue::ChangeRowAndWrite(cat, [&] { cat.Ds().setValue(FileName, before); });
        util::interaction().message(copyFailedText(), MessageKind::Warning);
        return;
    }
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
    if (!newName || *newName == oldName)
        return;
    // A name, not a path: no separators, nothing that names the folder itself.
    const bool plainName = !newName->isEmpty() && *newName != QStringLiteral(".")
        && *newName != QStringLiteral("..") && util::nameOfPath(*newName) == *newName;
    const QString target = util::joinPath(util::folderOfPath(source, util::Trailing::Drop), *newName);
    if (!plainName || !renameFileSafely(source, target)) {
        util::interaction().message(renameFailedText(), MessageKind::Warning);
        return;
    }
    catalogue::Catalogue& cat = catalogue_;
    std::optional<QString> failure;
    try {
        failure = catalogue::ChangeRowAndWrite(cat, [&] { cat.Ds().setValue(FileName, target); });
    } catch (...) {
        renameFileSafely(target, source); // the row keeps the old name: so does the file
        throw;
    }
    if (failure) {
        renameFileSafely(target, source);
        util::interaction().message(notWrittenText(renameFailedText(), *failure), MessageKind::Warning);
    }
}

void FileCommands::remove(const QString& source)
{
    const Answer answer = util::interaction().ask(deleteQuestion(source), Question::YesNoCancel);
    if (answer == Answer::Cancel)
        return;
    host_.repaintWindow();
    if (answer != Answer::Yes) {
        if (!QFile::remove(source))
            util::interaction().message(deleteFailedText(), MessageKind::Warning);
        return;
    }
    // The file is first put aside under a hidden name in its folder (which can be undone),
    // then the row goes and the catalogue is written; only then is the file deleted.
    const QString aside = asideName(source);
    if (aside.isEmpty() || !renameFileSafely(source, aside)) {
        util::interaction().message(deleteFailedText(), MessageKind::Warning);
        return;
    }
    std::optional<QString> failure;
    try {
        failure = catalogue::RemoveRowAndWrite(catalogue_, host_);
    } catch (...) {
        renameFileSafely(aside, source);
        throw;
    }
    if (failure) {
        renameFileSafely(aside, source);
        util::interaction().message(notWrittenText(deleteFailedText(), *failure), MessageKind::Warning);
        return;
    }
    QFile::remove(aside);
}

QString FileCommands::asideName(const QString& file)
{
    const QString folder = util::folderOfPath(file, util::Trailing::Drop);
    for (int n = 0; n < 100; ++n) {
        const QString candidate = util::joinPath(
            folder, QStringLiteral(".%1.deleting-%2").arg(util::nameOfPath(file)).arg(n));
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace folianto::fileops
