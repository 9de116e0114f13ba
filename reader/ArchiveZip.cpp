#include "reader/ArchiveCommon.h"

#include "engines/archive/Vzp.h"

#include <QFile>
#include <QFileInfo>

namespace folianto::reader {

using namespace detail;

namespace {

// Unpacks entry number `i` of the directory (never by its name: two entries may share one).
QString unpackZipEntry(archive::Vzp& vzp, int i, const ArchiveRequest& request)
{
    const archive::VzpEntry& entry = vzp.entry(i);
    if (entry.size == 0) {
        tell(emptyFileMessage());
        return {};
    }
    const QString shownName = entry.fileName.isEmpty() ? entry.path : entry.fileName;
    const Target target = prepareTarget(request, entry.fileName, damagedZipMessage(shownName));
    if (!target.ready)
        return target.result;

    bool badCrc = false;
    vzp.onBadCrc = [&](const QString&) { badCrc = true; };
    vzp.setPassword(entry.encrypted ? request.password : QString());
    const bool written = vzp.extractAt(i);
    vzp.onBadCrc = nullptr;
    if (!written || badCrc) {
        // A disk that is full is no fault of the archive: say what could not be written, and why.
        tell(vzp.lastFailureWasWrite() && !badCrc ? writeFailedMessage(target.path, vzp.lastError())
                                                  : damagedZipMessage(shownName));
        QFile::remove(target.path);
        vzp.setPassword({});
        return {};
    }
    return target.path;
}

} // namespace

QString ExtractFromZip(const QString& archive, QStringList* list, const ArchiveRequest& request)
{
    ensureWorkFolder(request);
    archive::Vzp vzp;
    vzp.setDestinationFolder(request.workFolder);
    vzp.setRootFolder(request.workFolder);
    vzp.filesToProcess().clear();
    vzp.setArchiveName(archive);

    QString result;
    if (!vzp.readDirectory()) {
        // Not readable as a zip at all: the archive itself is the damaged file.
        if (!list)
            tell(damagedZipMessage(QFileInfo(archive).fileName()));
    } else {
        int index = 0;
        for (int i = 0; i < vzp.count(); ++i) {
            const archive::VzpEntry& entry = vzp.entry(i);
            if (!entry.isListed())
                continue;
            if (list) {
                list->append(entry.fileName);
            } else if (index == request.arc) {
                result = unpackZipEntry(vzp, i, request);
                break;
            }
            ++index;
        }
    }
    vzp.release();
    vzp.setOverwriteMode(archive::VzpOverwrite::Ask);
    vzp.setPassword({});
    return !result.isEmpty() && QFileInfo::exists(result) ? result : QString();
}

} // namespace folianto::reader
