/*
 * Wraps a libzip handle opened from a path or from a byte buffer and indexes its member names
 * once. Names are looked up exactly first, then in lower case. read keeps a running total of bytes
 * taken in spent_, refuses members above their own cap or the remaining budget, and sets
 * budgetSpent_ only when a refusal is due to the shared budget rather than the member's own size.
 */
#include "engines/epub/EpubArchive.h"

#include <QFile>
#include <zip.h>

namespace folianto::epub {

EpubArchive::EpubArchive(const ArchiveLimits& limits) : limits_(limits) {}

EpubArchive::~EpubArchive()
{
    // The archive is only read, so it is discarded rather than closed with writes.
    if (za_)
        zip_discard(za_);
}

bool EpubArchive::open(const QString& path)
{
    int error = 0;
    za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    return za_ && indexNames();
}

bool EpubArchive::openBytes(const QByteArray& bytes)
{
    // The buffer is kept in bytes_ because a buffer source created with freep 0 refers to the data
    // without owning it, so the data must outlive za_.
    bytes_ = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
    if (source) {
        za_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        // On failure the source is still ours to free; on success the archive owns it.
        if (!za_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    return za_ && indexNames();
}

bool EpubArchive::indexNames()
{
    const zip_int64_t count = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Names are taken as raw bytes and decoded as UTF-8. When two entries share a name, the
        // later index replaces the earlier one in both hashes.
        const char* raw = zip_get_name(za_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        if (i == 0)
            firstName_ = name;
        names_.insert(name, i);
        foldedNames_.insert(name.toLower(), i);
    }
    return true;
}

std::optional<qint64> EpubArchive::indexOf(const QString& name) const
{
    if (const auto it = names_.constFind(name); it != names_.cend())
        return it.value();
    if (const auto it = foldedNames_.constFind(name.toLower()); it != foldedNames_.cend())
        return it.value();
    return std::nullopt;
}

bool EpubArchive::encrypted(const QString& name) const
{
    const auto index = indexOf(name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (!index || zip_stat_index(za_, zip_uint64_t(*index), 0, &st) != 0)
        return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

std::optional<QByteArray> EpubArchive::read(const QString& name)
{
    const auto index = indexOf(name);
    if (!index || encrypted(name))
        return std::nullopt;
    // The cap is the smaller of the member cap and what is left: with a 512 MB budget and 500 MB
    // spent, it is 12 MB.
    const qint64 cap = std::min(limits_.memberBytes, limits_.totalBytes - spent_);
    if (cap <= 0) {
        budgetSpent_ = true;
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za_, zip_uint64_t(*index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && st.size > zip_uint64_t(cap)) {
        // A refusal counts as a budget shortage only when the member would have fit under
        // memberBytes alone.
        budgetSpent_ = budgetSpent_ || st.size <= zip_uint64_t(limits_.memberBytes);
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(za_, zip_uint64_t(*index), 0);
    if (!file)
        return std::nullopt;
    // The stated size may lie: reading stops one byte past the cap whatever it says.
    QByteArray bytes;
    // The buffer starts at the stated size, or 0, plus one byte, capped at cap + 1. When full, it
    // grows to double or 64 KB, never past cap + 1, so holding cap + 1 bytes proves the member is
    // too big.
    bytes.resize(std::min<qint64>(qint64(st.valid & ZIP_STAT_SIZE ? st.size : 0), cap) + 1);
    qint64 got = 0;
    bool ok = true;
    while (true) {
        if (got == bytes.size()) {
            if (got > cap)
                break;
            bytes.resize(std::min<qint64>(std::max<qint64>(got * 2, 64 * 1024), cap + 1));
        }
        const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(file); // checks the CRC of a member read to its end
    // Bytes read count against the budget even when the read fails or overruns.
    spent_ += got;
    if (!ok || got > cap) {
        // An overrun sets the flag only when the remaining budget, not the member cap, set the
        // limit.
        if (got > cap && cap < limits_.memberBytes)
            budgetSpent_ = true;
        return std::nullopt;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace folianto::epub
