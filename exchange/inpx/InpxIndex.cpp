/*
 * Reads an INPX index in two passes over one zip directory. The first pass runs only when
 * `listsNamed` is given: it reports the list names before anything is unpacked. The second pass
 * unpacks every list and the three info members whole, checks each list for UTF-8 and counts its
 * lines, and keeps the info texts. The layout comes from structure.info when there is one, and the
 * standard layout otherwise. Every refusal throws InpxError with a message from one of the static
 * text functions below, so the caller gets either a fully checked index or none.
 */
#include "exchange/inpx/InpxIndex.h"

#include "engines/archive/Vzp.h"
#include "exchange/inpx/InpLines.h"

#include <QFileInfo>
#include <QIODevice>
#include <optional>

namespace folianto::exchange::inpx {

namespace {

// No list of a real dump comes near this; a member claiming more is not read into memory.
constexpr qint64 kMemberLimit = qint64(1) << 30;

// The whole member, or nothing when it cannot be unpacked completely (a damaged entry, a bad
// CRC, an entry larger than it claims or than any list can be).
std::optional<QByteArray> unpack(archive::Vzp& zip, int i)
{
    const archive::VzpEntry& entry = zip.entry(i);
    // The size the directory claims is checked before any buffer is allocated. An entry claiming
    // more than 1 GiB (1 << 30 bytes) is refused without a read, and so is an encrypted one.
    if (entry.size > kMemberLimit || entry.encrypted)
        return std::nullopt;
    const std::unique_ptr<QIODevice> device = zip.openEntry(i);
    if (!device)
        return std::nullopt;
    // The buffer is sized by the claimed size, and the loop fills it because a single read may
    // return fewer bytes than asked.
    QByteArray data(qsizetype(entry.size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < entry.size) {
        const qint64 n = device->read(data.data() + done, entry.size - done);
        // A result of 0 or -1 before the claimed size is reached means the member is shorter than
        // claimed, or failed to inflate.
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    // One more read must return exactly 0. Any byte left over means the member is longer than its
    // directory entry says, and -1 means the end could not be reached cleanly.
    char extra = 0;
    if (device->read(&extra, 1) != 0)
        return std::nullopt;
    return data;
}

QString firstLine(const QByteArray& bytes)
{
    QString s = QString::fromUtf8(bytes);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    const qsizetype end = s.indexOf(u'\n');
    return (end >= 0 ? s.left(end) : s).trimmed();
}

} // namespace

QString InpxIndex::damagedText(const QString& fileName)
{
    return QStringLiteral("Файл ") + fileName + QStringLiteral(" не является INPX-индексом или повреждён!");
}

QString InpxIndex::noListsText() { return QStringLiteral("В INPX-индексе нет списков книг (*.inp)!"); }

QString InpxIndex::noFileColumnText()
{
    return QStringLiteral("В описании структуры INPX-индекса (structure.info) нет поля FILE!");
}

QString InpxIndex::notUtf8Text(const QString& listName)
{
    return QStringLiteral("Список книг ") + listName + QStringLiteral(" не в кодировке UTF-8!");
}

namespace {

bool isListName(const QString& lowerName)
{
    return lowerName.endsWith(QLatin1String(".inp"));
}

QString listNameOf(const QString& fileName)
{
    // The last four characters are cut off whatever their case, because isListName tested the
    // lowercased name. For example "fb2-000.INP" gives "fb2-000".
    return fileName.left(fileName.size() - 4);
}

} // namespace

InpxIndex InpxIndex::read(const QString& path, const std::function<void(const QStringList&)>& listsNamed)
{
    const QString shownName = QFileInfo(path).fileName();
    archive::Vzp zip;
    zip.setArchiveName(path);
    // A folder or a missing path gets the same "damaged" message as a zip whose directory cannot
    // be read.
    if (!QFileInfo(path).isFile() || !zip.readDirectory())
        throw InpxError(damagedText(shownName));

    if (listsNamed) {
        // The names are filtered exactly as the second loop filters lists, so they come in the
        // same order as `index.lists`.
        QStringList names;
        for (int i = 0; i < zip.count(); ++i)
            if (const archive::VzpEntry& entry = zip.entry(i); entry.isListed() && isListName(entry.fileName.toLower()))
                names.append(listNameOf(entry.fileName));
        listsNamed(names);
    }

    InpxIndex index;
    index.path = path;
    std::optional<QByteArray> structure;
    for (int i = 0; i < zip.count(); ++i) {
        const archive::VzpEntry& entry = zip.entry(i);
        if (!entry.isListed())
            continue;
        const QString lower = entry.fileName.toLower();
        const bool isList = isListName(lower);
        const bool isInfo = lower == QLatin1String("collection.info") || lower == QLatin1String("version.info")
            || lower == QLatin1String("structure.info");
        if (!isList && !isInfo)
            continue;
        // Any list or info member that cannot be unpacked refuses the whole index. Other members
        // are never unpacked.
        std::optional<QByteArray> data = unpack(zip, i);
        if (!data)
            throw InpxError(damagedText(shownName));
        if (isList) {
            if (!isUtf8(*data))
                throw InpxError(notUtf8Text(entry.fileName));
            // The lines are counted before the bytes are moved into the list.
            index.bookCount += countInpLines(*data);
            index.lists.append({listNameOf(entry.fileName), std::move(*data)});
        } else if (lower == QLatin1String("collection.info")) {
            // When a name repeats, for example two members named "Collection.info" and
            // "collection.info", the later member overwrites the earlier one.
            index.collection = firstLine(*data);
        } else if (lower == QLatin1String("version.info")) {
            index.version = firstLine(*data);
        } else {
            structure = std::move(data);
        }
    }
    // The no-lists refusal is checked first, so it wins over a bad structure.info.
    if (index.lists.isEmpty())
        throw InpxError(noListsText());
    if (structure) {
        const std::optional<InpStructure> layout = InpStructure::parse(*structure);
        if (!layout)
            throw InpxError(noFileColumnText());
        index.layout = *layout;
    } else {
        index.layout = InpStructure::standard();
    }
    return index;
}

} // namespace folianto::exchange::inpx
