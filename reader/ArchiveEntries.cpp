/*
 * Picks an extractor from the archive name's suffix, ignoring case. On that it builds the list of
 * an archive's entries for the reader's drop-down and the emptying of the unpack folder.
 * ListArchiveEntries runs ExtractFromArchive in listing mode, with a list to fill.
 */
#include "reader/ArchiveExtract.h"
#include "util/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace folianto::reader {

ArchiveKind archiveKindOf(const QString& fileName)
{
    // Only the name's last suffix counts: "a.fb2.ZIP" is Zip, "a.zip.fb2" is None.
    const QString upper = QFileInfo(fileName).fileName().toUpper();
    if (upper.endsWith(QStringLiteral(".ZIP")))
        return ArchiveKind::Zip;
    if (upper.endsWith(QStringLiteral(".RAR")))
        return ArchiveKind::Rar;
    if (upper.endsWith(QStringLiteral(".HA")))
        return ArchiveKind::Ha;
    return ArchiveKind::None;
}

QString ExtractFromArchive(const QString& archive, QStringList* list, const ArchiveRequest& request)
{
    switch (archiveKindOf(archive)) {
    case ArchiveKind::Zip: return ExtractFromZip(archive, list, request);
    case ArchiveKind::Rar: return ExtractFromRar(archive, list, request);
    case ArchiveKind::Ha: return ExtractFromHa(archive, list, request);
    case ArchiveKind::None: break;
    }
    // A name with no known suffix yields an empty result and opens nothing.
    return {};
}

ArchiveEntries ListArchiveEntries(const QString& locatedFile, const ArchiveRequest& request)
{
    ArchiveEntries out;
    if (locatedFile.isEmpty() || !QFileInfo::exists(locatedFile))
        return out;
    try {
        ExtractFromArchive(locatedFile, &out.items, request);
    } catch (const std::exception& e) {
        // A listing that fails shows what was gathered before the failure.
        qCInfo(util::lcReader) << "archive listing incomplete:" << e.what();
    }
    out.visible = !out.items.isEmpty();
    // One entry makes the list visible without a drop-down; two or more add it. An arc out of
    // range selects the first entry: arc 5 over 3 items gives 0.
    out.dropDown = out.items.size() >= 2;
    if (!out.items.isEmpty())
        out.selected = request.arc >= 0 && request.arc < out.items.size() ? request.arc : 0;
    return out;
}

void ClearUnpackFolder(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return;
    const QDir dir(workFolder);
    // Removes files, hidden and system ones included; subfolders and their contents stay.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files)
        QFile::remove(f.absoluteFilePath());
}

} // namespace folianto::reader
