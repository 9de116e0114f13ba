/*
 * Turns a catalogue row's file name and entry number into an open device for sending the book.
 * Plain files are opened directly, zip entries are streamed from the archive, stored HA entries
 * are read as a slice of the archive file, and RAR entries are read whole into a buffer. Failures
 * come back through BookBytesFailure: 404 when the file or entry is missing, 500 when it is there
 * but unreadable. Each opener counts arc the same way listEntries does, so bookFileName's name and
 * openBookBytes's bytes refer to the same entry. ArchiveNames caches those lists per path, checked
 * against modification time and size.
 */
#include "server/BookBytes.h"

#include "engines/archive/HaDirectory.h"
#include "engines/archive/RarReader.h"
#include "engines/archive/Vzp.h"
#include "reader/ArchiveExtract.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace folianto::server {

namespace {

using reader::ArchiveKind;

// Reads from a zip entry's stream while owning the archive the stream reads from.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(std::unique_ptr<archive::Vzp> zip, std::unique_ptr<QIODevice> entry)
        : zip_(std::move(zip)), entry_(std::move(entry))
    {
        // Opens itself read-only at construction, so the caller gets a ready device that owns both
        // the archive and its stream.
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override
    {
        // The stream is destroyed before the archive is released; the order matters because the
        // stream reads from that archive.
        entry_.reset();
        zip_->release();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return entry_->read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<archive::Vzp> zip_;
    std::unique_ptr<QIODevice> entry_;
};

// A stretch of a file: the stored data of an HA entry.
class FileSliceDevice : public QIODevice {
public:
    FileSliceDevice(const QString& path, qint64 offset, qint64 size) : file_(path), offset_(offset), size_(size) {}
    bool start()
    {
        // Succeeds only when the file holds the whole slice; for example, offset 100 and size 50
        // need a file of at least 150 bytes. The device is opened only after the seek, so a failed
        // check leaves it closed.
        return file_.open(QIODevice::ReadOnly) && file_.size() >= offset_ + size_ && file_.seek(offset_) &&
               open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Reads are clamped to what is left of the slice. With size 50 and 30 already read, a
        // 4096-byte request reads at most 20. Once done_ reaches size_, reads return zero and the
        // stream ends.
        const qint64 n = file_.read(data, std::min(maxSize, size_ - done_));
        if (n > 0)
            done_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 offset_, size_, done_ = 0;
};

BookBytesFailure fail(int status, const QString& reason) { return {status, reason}; }

// Entry number `arc` of a directory read from an archive; null with `failure` set when the
// directory could not be read or has no such entry.
template <class Entries>
const typename Entries::value_type* entryAt(const std::optional<Entries>& entries, int arc, BookBytesFailure& failure)
{
    // An unreadable directory is a 500 and an index outside it is a 404, matching the codes
    // BookBytesFailure documents.
    if (!entries) {
        failure = fail(500, QStringLiteral("the archive cannot be read"));
        return nullptr;
    }
    if (arc < 0 || arc >= entries->size()) {
        failure = fail(404, QStringLiteral("the archive has no such entry"));
        return nullptr;
    }
    return &entries->at(arc);
}

std::unique_ptr<BookBytes> openZipEntry(const QString& path, int arc, const QString& password, BookBytesFailure& failure)
{
    auto zip = std::make_unique<archive::Vzp>();
    zip->setArchiveName(path);
    if (!zip->readDirectory()) {
        failure = fail(500, QStringLiteral("the archive cannot be read"));
        return nullptr;
    }
    // index counts only listed entries, so arc is a position among them. For example, with an
    // unlisted entry at 0 and listed ones at 1 and 2, arc 1 picks entry 2.
    int index = 0;
    for (int i = 0; i < zip->count(); ++i) {
        const archive::VzpEntry& entry = zip->entry(i);
        if (!entry.isListed())
            continue;
        if (index++ != arc)
            continue;
        zip->setPassword(entry.encrypted ? password : QString());
        std::unique_ptr<QIODevice> stream = zip->openEntry(i);
        if (!stream) {
            failure = fail(500, QStringLiteral("the entry cannot be read"));
            return nullptr;
        }
        auto book = std::make_unique<BookBytes>();
        book->size = entry.size;
        book->fileName = entry.fileName;
        // The archive moves into the device together with the stream, so it stays alive for as
        // long as the caller holds the device.
        book->device = std::make_shared<ZipEntryDevice>(std::move(zip), std::move(stream));
        return book;
    }
    failure = fail(404, QStringLiteral("the archive has no such entry"));
    return nullptr;
}

std::unique_ptr<BookBytes> openRarEntry(const QString& path, int arc, const QString& password, BookBytesFailure& failure,
                                        qint64 maxInMemory)
{
    archive::RarReader rar(path, password);
    const auto entries = rar.entries();
    const archive::RarEntry* entry = entryAt(entries, arc, failure);
    if (!entry)
        return nullptr;
    QByteArray bytes;
    // The entry is read whole into memory with maxInMemory passed as the limit. Any result other
    // than Done becomes a 500, and the size reported is the bytes actually read.
    if (rar.read(arc, bytes, maxInMemory) != archive::RarReader::Result::Done) {
        failure = fail(500, QStringLiteral("the entry cannot be read"));
        return nullptr;
    }
    auto book = std::make_unique<BookBytes>();
    book->size = bytes.size();
    book->fileName = entry->displayName;
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    book->device = buffer;
    return book;
}

std::unique_ptr<BookBytes> openHaEntry(const QString& path, int arc, BookBytesFailure& failure)
{
    const auto entries = archive::HaDirectory::readFile(path);
    const archive::HaEntry* picked = entryAt(entries, arc, failure);
    if (!picked)
        return nullptr;
    const archive::HaEntry& entry = *picked;
    // Only a stored entry can be served as a plain byte range of the archive; a compressed one is
    // refused rather than unpacked.
    if (!entry.stored()) {
        failure = fail(500, QStringLiteral("the entry is compressed, which only stored HA entries may not be"));
        return nullptr;
    }
    auto slice = std::make_shared<FileSliceDevice>(path, entry.dataOffset, qint64(entry.unpackedSize));
    if (!slice->start()) {
        failure = fail(500, QStringLiteral("the entry cannot be read"));
        return nullptr;
    }
    auto book = std::make_unique<BookBytes>();
    book->size = entry.unpackedSize;
    book->fileName = entry.displayName;
    book->device = slice;
    return book;
}

// Lists names in the order the openers count arc, so names[arc] names the entry openBookBytes
// would send. A non-archive or an unreadable archive gives an empty list.
QStringList listEntries(const QString& archivePath)
{
    QStringList names;
    switch (reader::archiveKindOf(archivePath)) {
    case ArchiveKind::Zip: {
        archive::Vzp zip;
        zip.setArchiveName(archivePath);
        if (zip.readDirectory())
            for (int i = 0; i < zip.count(); ++i)
                if (zip.entry(i).isListed())
                    names.append(zip.entry(i).fileName);
        zip.release();
        break;
    }
    case ArchiveKind::Rar:
        if (const auto entries = archive::RarReader(archivePath).entries())
            for (const archive::RarEntry& e : *entries)
                names.append(e.displayName);
        break;
    case ArchiveKind::Ha:
        if (const auto entries = archive::HaDirectory::readFile(archivePath))
            for (const archive::HaEntry& e : *entries)
                names.append(e.displayName);
        break;
    case ArchiveKind::None:
        break;
    }
    return names;
}

} // namespace

std::unique_ptr<BookBytes> openBookBytes(const QString& fileName, int arc, const QString& archivePassword,
                                         BookBytesFailure& failure, qint64 maxInMemory)
{
    const QFileInfo info(fileName);
    // A missing, empty or non-regular path is a 404 before the archive kind is even looked at.
    if (fileName.isEmpty() || !info.isFile()) {
        failure = fail(404, QStringLiteral("the book's file is not there"));
        return nullptr;
    }
    switch (reader::archiveKindOf(fileName)) {
    case ArchiveKind::Zip:
        return openZipEntry(fileName, arc, archivePassword, failure);
    case ArchiveKind::Rar:
        return openRarEntry(fileName, arc, archivePassword, failure, maxInMemory);
    case ArchiveKind::Ha:
        return openHaEntry(fileName, arc, failure);
    case ArchiveKind::None:
        break;
    }
    // Anything not recognised as an archive is sent as the file itself, with the file's own size
    // and name.
    auto file = std::make_shared<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        failure = fail(500, QStringLiteral("the book's file cannot be read"));
        return nullptr;
    }
    auto book = std::make_unique<BookBytes>();
    book->size = file->size();
    book->fileName = info.fileName();
    book->device = file;
    return book;
}

struct ArchiveNames::Known {
    QString path;
    QDateTime modified;
    qint64 size = 0;
    QStringList names;
};

ArchiveNames::ArchiveNames(int keep) : keep_(keep) {}
ArchiveNames::~ArchiveNames() = default;

QStringList ArchiveNames::entries(const QString& archive)
{
    const QFileInfo info(archive);
    // A cached entry counts only while the file's modification time and size still match. A hit is
    // rotated to the back as the most recently used; a stale entry is dropped and read again.
    for (auto it = known_.begin(); it != known_.end(); ++it) {
        if ((*it)->path != archive)
            continue;
        if ((*it)->modified == info.lastModified() && (*it)->size == info.size()) {
            std::rotate(it, it + 1, known_.end());
            return known_.back()->names;
        }
        known_.erase(it);
        break;
    }
    auto known = std::make_unique<Known>();
    known->path = archive;
    known->modified = info.lastModified();
    known->size = info.size();
    // A path that is no regular file is cached with an empty list, so repeated lookups don't retry
    // until its time or size changes.
    known->names = info.isFile() ? listEntries(archive) : QStringList();
    // When the cache is full, the front (least recently used) entry is evicted; with keep 64, the
    // 65th distinct archive pushes out the oldest.
    if (int(known_.size()) >= keep_)
        known_.erase(known_.begin());
    known_.push_back(std::move(known));
    return known_.back()->names;
}

QString bookFileName(const QString& fileName, int arc, ArchiveNames& names)
{
    // A plain file's name comes from its path. An entry's name comes from the cached list and is
    // empty when arc is out of range, for example arc 3 of a two-entry archive.
    if (reader::archiveKindOf(fileName) == ArchiveKind::None)
        return QFileInfo(fileName).fileName();
    const QStringList entries = names.entries(fileName);
    return arc >= 0 && arc < entries.size() ? entries[arc] : QString();
}

} // namespace folianto::server
