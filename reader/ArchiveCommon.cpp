/*
 * Holds the steps the archive extractors share: the error they throw, the creation of the private
 * work folder, the clearing of the place an entry is unpacked to, and their warning texts.
 * prepareTarget runs before each extraction, and its Target tells the caller whether to go on or
 * what to return.
 */
#include "reader/ArchiveCommon.h"

#include "engines/archive/EntryName.h"
#include "util/FileSystem.h"
#include "util/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace folianto::reader {

// Keeps the message as a QString next to the UTF-8 text that what() returns.
ArchiveFailure::ArchiveFailure(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

namespace detail {

void ensureWorkFolder(const ArchiveRequest& request)
{
    if (!util::MakePrivateFolder(request.workFolder))
        throw ArchiveFailure(QStringLiteral("Невозможно создать временную папку !"));
}

Target prepareTarget(const ArchiveRequest& request, const QString& displayName, const QString& refusal)
{
    Target t;
    const QString name = archive::bareFileName(displayName);
    // An entry with no bare name is refused with a message; ready stays false and result stays
    // empty.
    if (name.isEmpty()) {
        tell(refusal);
        return t;
    }
    t.path = QDir(request.workFolder).filePath(name);
    const QFileInfo info(t.path);
    // Nothing is in the way, not even a dangling link, so the entry can be written at once.
    if (!info.exists() && !info.isSymLink()) {
        t.ready = true;
    } else if (info.isDir() && !info.isSymLink()) {
        // rmdir removes only an empty folder; a folder with contents leads to the refusal below.
        t.ready = QDir().rmdir(t.path);
    } else {
        // A file or link is deleted through the request's own remover when one is set. A regular
        // file that cannot be deleted is returned as result with no message, so the caller hands
        // back that leftover.
        t.ready = request.removeFile ? request.removeFile(t.path) : QFile::remove(t.path);
        if (!t.ready && info.isFile()) {
            t.result = t.path;
            return t;
        }
    }
    if (!t.ready)
        tell(refusal);
    return t;
}

void tell(const QString& text)
{
    util::interaction().message(text, util::MessageKind::Warning);
}

QString emptyFileMessage() { return QStringLiteral("Файл пуст !"); }
QString damagedZipMessage(const QString& name) { return QStringLiteral("Ошибка в архивном файле ") + name; }
QString writeFailedMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(file) + QStringLiteral(": ") + reason;
}
QString notUnpackedMessage() { return QStringLiteral("Файл не распаковывается !"); }
QString haNotStartedMessage() { return QStringLiteral("На-архиватор не запускается!"); }
QString haTimeoutMessage() { return QStringLiteral("Время для распаковки вышло!"); }
QString haCompressedMessage() { return QStringLiteral("Файл в HA-архиве сжат: распаковываются только несжатые файлы !"); }

} // namespace detail
} // namespace folianto::reader
