/*
 * Wraps libzip for one archive at a time: readDirectory opens the archive and fills the entry
 * list, and extraction, openEntry and extractAt read through that open handle. extract and
 * extractAt open the archive on demand when no handle is held. pack, release and a change of
 * archive name close the handle and clear the list. Extraction decodes each entry through a
 * temporary file committed only when the data is complete; packing adds files through libzip
 * sources and writes everything in zip_close, reporting per-file progress through a callback.
 * Names are decoded by comparing libzip's raw and strict readings, and folders are recognised from
 * external attributes or a trailing separator.
 */
#include "engines/archive/Vzp.h"

#include "engines/archive/EntryName.h"
#include "engines/codepage/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <zip.h>

#include <sys/stat.h>

namespace folianto::archive {

namespace {

// Names flagged UTF-8 come back unchanged from libzip's strict reading; any other name with
// bytes above 0x7F is converted by it from CP437, which is how we tell the two apart.
QString entryName(zip_t* za, zip_uint64_t i)
{
    // An entry without a raw name gives an empty name.
    const char* raw = zip_get_name(za, i, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    const QByteArray rawBytes(raw);
    const char* strict = zip_get_name(za, i, ZIP_FL_ENC_STRICT);
    // Equal raw and strict names mean libzip did not convert the bytes, so they are taken as
    // UTF-8.
    if (strict && rawBytes == strict)
        return QString::fromUtf8(rawBytes);
    // Otherwise the raw bytes, not libzip's conversion, are decoded as CP866.
    return codepage::fromCp866(rawBytes);
}

std::uint32_t dosAttributes(zip_t* za, zip_uint64_t i, bool endsWithSeparator)
{
    zip_uint8_t system = 0;
    zip_uint32_t external = 0;
    std::uint32_t attributes = 0;
    // DOS-family systems keep the attribute byte in the low 8 bits; for Unix the mode is in the
    // high 16 bits, of which only the directory bit is used, e.g. external 0x41ED0000 gives mode
    // 0x41ED, a directory, so kFolder.
    if (zip_file_get_external_attributes(za, i, 0, &system, &external) == 0) {
        if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT)
            attributes = external & 0xFF;
        else if (system == ZIP_OPSYS_UNIX && S_ISDIR(external >> 16))
            attributes = VzpEntry::kFolder;
    }
    // A trailing '/' or '\' marks a folder whatever the stored attributes say.
    if (endsWithSeparator)
        attributes |= VzpEntry::kFolder;
    return attributes;
}

QString zipError(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

// The reason zip_open gave, by its error code.
QString openError(int code)
{
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&reason));
    zip_error_fini(&reason);
    return text;
}

// Opens entry `index` for reading, with the password (in the archive's codepage) when one is set.
zip_file_t* openEncrypted(zip_t* za, zip_uint64_t index, const QString& password)
{
    const QByteArray pass = codepage::toCp1251(password);
    // An empty converted password is passed as null, so unencrypted entries open without one.
    return zip_fopen_index_encrypted(za, index, 0, pass.isEmpty() ? nullptr : pass.constData());
}

// An entry read as it is unpacked; a read error (a damaged entry, a bad CRC) ends the data.
class EntryDevice : public QIODevice {
public:
    explicit EntryDevice(zip_file_t* file) : file_(file) { open(QIODevice::ReadOnly); }
    ~EntryDevice() override { zip_fclose(file_); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // After the end or an error every further read reports -1.
        if (ended_)
            return -1;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n <= 0) {
            ended_ = true;
            // Zero from zip_fread is the normal end; a negative value is a read error, reported as
            // -1.
            return n < 0 ? -1 : 0;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    bool ended_ = false;
};

} // namespace

Vzp::~Vzp()
{
    release();
}

void Vzp::setArchiveName(const QString& name)
{
    // Only a different name drops the open archive and its directory; setting the same name keeps
    // them.
    if (name != archiveName_)
        release();
    archiveName_ = name;
}

bool Vzp::readDirectory()
{
    // The entry list is cleared first, so reading again does not append the entries twice.
    release();
    int error = 0;
    za_ = zip_open(QFile::encodeName(archiveName_).constData(), ZIP_RDONLY, &error);
    if (!za_) {
        lastError_ = openError(error);
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Entries libzip cannot stat are left out, so a position in entries_ can differ from the
        // directory index kept in `index`.
        if (zip_stat_index(za_, zip_uint64_t(i), 0, &st) != 0)
            continue;
        VzpEntry e;
        e.index = zip_uint64_t(i);
        e.path = entryName(za_, e.index);
        e.fileName = bareFileName(e.path);
        e.attributes = dosAttributes(za_, e.index, e.path.endsWith(u'/') || e.path.endsWith(u'\\'));
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        // Encryption counts only when libzip reports a method and it is not ZIP_EM_NONE.
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        entries_.append(e);
    }
    return true;
}

bool Vzp::listFiles(const QString& archive, const std::function<void(QByteArrayView utf8Path)>& each)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za)
        return false;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    QByteArray converted;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue; // as readDirectory, which cannot stat such an entry
        QByteArrayView path(raw);
        // A name in plain ASCII reads the same in every encoding; others go the long way.
        if (std::any_of(path.begin(), path.end(), [](char c) { return quint8(c) >= 0x80; })) {
            converted = entryName(za, zip_uint64_t(i)).toUtf8();
            path = converted;
        }
        // Folders and volume labels are not reported.
        if (VzpEntry::isListed(dosAttributes(za, zip_uint64_t(i), path.endsWith('/') || path.endsWith('\\'))))
            each(path);
    }
    // The read-only handle is closed without writing anything.
    zip_discard(za);
    return true;
}

std::unique_ptr<QIODevice> Vzp::openEntry(int i)
{
    if (!za_ || i < 0 || i >= entries_.size())
        return nullptr;
    zip_file_t* file = openEncrypted(za_, entries_.at(i).index, password_);
    if (!file) {
        lastError_ = zipError(za_);
        return nullptr;
    }
    // The device owns the opened file and closes it when destroyed.
    return std::make_unique<EntryDevice>(file);
}

bool Vzp::mayWrite(const QString& target)
{
    if (!QFileInfo::exists(target))
        return true;
    switch (overwrite_) {
    case VzpOverwrite::Always: return true;
    case VzpOverwrite::Never: return false;
    // In Ask mode, with no handler set, the existing file is kept.
    case VzpOverwrite::Ask: return onAskOverwrite && onAskOverwrite(target);
    }
    return false;
}

int Vzp::extract(bool* ok)
{
    bool allOk = true;
    int written = 0;
    // The archive is opened on demand; failure to open gives zero files and false in ok.
    if (!za_ && !readDirectory()) {
        if (ok)
            *ok = false;
        return 0;
    }
    for (const QString& wanted : std::as_const(files_)) {
        // With duplicate stored paths the first entry in directory order is the one extracted.
        const auto it = std::find_if(entries_.cbegin(), entries_.cend(),
                                     [&](const VzpEntry& e) { return e.path == wanted; });
        if (it == entries_.cend()) {
            lastError_ = QStringLiteral("no such entry: ") + wanted;
            allOk = false;
            continue;
        }
        switch (extractListed(*it)) {
        case Outcome::Written: ++written; break;
        case Outcome::Skipped: break;
        case Outcome::Failed: allOk = false; break;
        }
    }
    if (ok)
        *ok = allOk;
    return written;
}

bool Vzp::extractAt(int i)
{
    if ((!za_ && !readDirectory()) || i < 0 || i >= entries_.size())
        return false;
    return extractListed(entries_.at(i)) == Outcome::Written;
}

Vzp::Outcome Vzp::extractListed(const VzpEntry& e)
{
    // Folders and entries with no bare name are skipped, not counted as failures.
    if (e.isFolder() || e.fileName.isEmpty())
        return Outcome::Skipped;
    // Entries are written under their bare names, so two entries with the same name in different
    // folders target the same file and go through the overwrite rule.
    if (!mayWrite(QDir(destination_).filePath(e.fileName)))
        return Outcome::Skipped;
    return extractEntry(e) ? Outcome::Written : Outcome::Failed;
}

bool Vzp::extractEntry(const VzpEntry& e)
{
    zip_file_t* zf = openEncrypted(za_, e.index, password_);
    if (!zf) {
        lastError_ = zipError(za_);
        return false;
    }
    // Reset for each entry, so it describes only the latest extraction.
    writeFailed_ = false;
    QSaveFile out(QDir(destination_).filePath(e.fileName));
    // Unbuffered: a write that fills the disk is seen here, and writing the rest of a short
    // write gives the system's reason for it.
    bool good = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!good) {
        lastError_ = out.errorString();
        writeFailed_ = true;
    }
    bool badCrc = false;
    qint64 done = 0;
    char buffer[65536];
    while (good) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) {
            // A CRC error is told apart from other read errors so onBadCrc can be called after the
            // file is discarded.
            badCrc = zip_error_code_zip(zip_file_get_error(zf)) == ZIP_ER_CRC;
            lastError_ = QString::fromLocal8Bit(zip_file_strerror(zf));
            good = false;
            break;
        }
        if (n == 0)
            break;
        qint64 written = 0;
        // Short writes are continued until the chunk is done or a write returns nothing.
        while (written < n) {
            const qint64 w = out.write(buffer + written, n - written);
            if (w <= 0)
                break;
            written += w;
        }
        if (written != n) {
            lastError_ = out.errorString();
            writeFailed_ = true;
            good = false;
            break;
        }
        done += n;
        if (onFilePercentDone && e.size > 0)
            onFilePercentDone(e.fileName, int(qMin<qint64>(100, done * 100 / e.size)));
    }
    zip_fclose(zf);
    if (!good) {
        // The temporary file is removed, so nothing is left at the target.
        out.cancelWriting();
        if (badCrc && onBadCrc)
            onBadCrc(e.fileName);
        return false;
    }
    // commit renames the temporary file onto the target; its failure is a write failure.
    if (out.commit())
        return true;
    lastError_ = out.errorString();
    writeFailed_ = true;
    return false;
}

QString Vzp::storedNameFor(const QString& file) const
{
    const QFileInfo info(file);
    if (!root_.isEmpty()) {
        // A file under the root keeps its relative path: with root /books, /books/a/b.txt is
        // stored as "a/b.txt", while /other/c.txt gives "../other/c.txt" and so is stored as
        // "c.txt".
        const QString relative = QDir(root_).relativeFilePath(info.absoluteFilePath());
        if (!relative.startsWith(QStringLiteral("..")) && !QDir::isAbsolutePath(relative))
            return relative;
    }
    return info.fileName();
}

void Vzp::progressThunk(zip*, double done, void* self)
{
    auto* vzp = static_cast<Vzp*>(self);
    if (!vzp->onFilePercentDone || vzp->packNames_.isEmpty())
        return;
    qint64 total = 0;
    for (qint64 s : std::as_const(vzp->packSizes_))
        total += s;
    // Overall progress is mapped to one file by size: with sizes 100 and 300 and done 0.5, reached
    // is 200, past the first file, so the second gets (200−100)/300, reported as 33.
    const double reached = done * double(total);
    qint64 before = 0;
    for (int i = 0; i < vzp->packNames_.size(); ++i) {
        const qint64 size = vzp->packSizes_.at(i);
        // The last file takes any remainder, and an empty file counts as complete.
        if (reached <= double(before + size) || i == vzp->packNames_.size() - 1) {
            const double part = size > 0 ? (reached - double(before)) / double(size) : 1.0;
            vzp->onFilePercentDone(vzp->packNames_.at(i), qBound(0, int(part * 100.0), 100));
            return;
        }
        before += size;
    }
}

bool Vzp::pack()
{
    release();
    int error = 0;
    // In update mode an existing archive is kept and extended; otherwise it is truncated on open.
    const int flags = ZIP_CREATE | (update_ ? 0 : ZIP_TRUNCATE);
    zip_t* za = zip_open(QFile::encodeName(archiveName_).constData(), flags, &error);
    if (!za) {
        lastError_ = openError(error);
        return false;
    }
    const QByteArray pass = codepage::toCp1251(password_);
    bool good = true;
    for (const QString& file : std::as_const(files_)) {
        const QString stored = storedNameFor(file);
        // Offset 0 and length -1 take the whole file.
        zip_source_t* src = zip_source_file(za, QFile::encodeName(file).constData(), 0, -1);
        if (!src) {
            good = false;
            break;
        }
        const zip_int64_t idx = zip_file_add(za, stored.toUtf8().constData(), src,
                                             ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // On a failed add the source is still ours and is freed here; once added, the archive
            // owns it.
            zip_source_free(src);
            good = false;
            break;
        }
        if (zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6) != 0
            || (!pass.isEmpty()
                && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, pass.constData()) != 0)) {
            good = false;
            break;
        }
        // Names and sizes are recorded only for files actually added, for the progress callback.
        packNames_.append(stored);
        packSizes_.append(QFileInfo(file).size());
    }
    if (!good) {
        lastError_ = zipError(za);
        zip_discard(za);
        packNames_.clear();
        packSizes_.clear();
        return false;
    }
    // Compression happens in zip_close, so the progress callback is registered just before it, at
    // 1% steps.
    zip_register_progress_callback_with_state(za, 0.01, &Vzp::progressThunk, nullptr, this);
    const bool closed = zip_close(za) == 0;
    if (!closed) {
        lastError_ = zipError(za);
        // On failure the pending changes are discarded and the archive on disk is left as it was.
        zip_discard(za);
    }
    // Cleared in both outcomes so a later pack starts with empty progress lists.
    packNames_.clear();
    packSizes_.clear();
    return closed;
}

void Vzp::release()
{
    if (za_) {
        zip_discard(za_);
        za_ = nullptr;
    }
    entries_.clear();
}

} // namespace folianto::archive
