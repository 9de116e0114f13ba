/*
 * Packs one source file into an archive with archive::Vzp in update mode, after checking the
 * archive name and the source. Every failure returns false through fail, which fills reason only
 * when one is given: a bad argument, an exception from pack() or a false result.
 */
#include "exchange/ZipFile.h"

#include "engines/archive/Vzp.h"

#include <QDir>
#include <QFileInfo>

namespace folianto::exchange {

bool ZipFile(const QString& source, const QString& archive, const Progress& progress, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (archive.isEmpty())
        return fail(QStringLiteral("не указан архив"));
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("нет файла ") + QDir::toNativeSeparators(source));
    archive::Vzp zip;
    zip.filesToProcess().clear();
    zip.setPassword({});
    zip.filesToProcess().append(source);
    zip.setArchiveName(archive);
    zip.setUpdateMode(true);
    if (progress)
        zip.onFilePercentDone = [&](const QString&, int percent) { progress(percent); };
    bool packed = false;
    try {
        packed = zip.pack();
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (!packed)
        return fail(zip.lastError());
    // A successful pack still counts as a failure when no archive file exists afterwards.
    return QFileInfo::exists(archive) || fail(QStringLiteral("архив не создан"));
}

} // namespace folianto::exchange
