/*
 * Reads a book's description from a file on disk. A file starting with the zip signature is tried
 * first as an EPUB, whose metadata is copied into an Fb2Description. Failing that, up to
 * kEntriesTried zip entries are read as FictionBooks, those named .fb2 first, and the first one
 * that yields a description is returned with its number among the file entries. Any other file is
 * read directly as a FictionBook.
 */
#include "exchange/BookDescription.h"

#include "engines/archive/Vzp.h"
#include "engines/epub/EpubBook.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>

namespace folianto::exchange {

namespace {

// A collection packed into one zip is not searched through: the book is among the first entries.
constexpr int kEntriesTried = 16;

bool isZip(QIODevice& file)
{
    // peek leaves the read position alone, so fb2::readDescription later starts at byte 0.
    return file.peek(4) == QByteArrayLiteral("PK\x03\x04");
}

std::optional<fb2::Fb2Description> describeZipEntry(const QString& path)
{
    archive::Vzp zip;
    zip.setArchiveName(path);
    if (!zip.readDirectory())
        return std::nullopt;
    struct Candidate {
        int index;    // in the zip's directory
        // Counts every listed entry, encrypted and empty ones included, because those are skipped
        // only as candidates.
        int numbered; // among its file entries, as the reader numbers them
    };
    QList<Candidate> candidates;
    int files = 0;
    for (int i = 0; i < zip.count(); ++i) {
        const archive::VzpEntry& e = zip.entry(i);
        if (!e.isListed())
            continue;
        if (!e.encrypted && e.size > 0)
            candidates.append({i, files});
        ++files;
    }
    // Entries named as FictionBooks first, in archive order.
    std::stable_partition(candidates.begin(), candidates.end(), [&zip](const Candidate& c) {
        return zip.entry(c.index).fileName.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive);
    });
    // The cut comes after the partition: with 20 .fb2 entries, only the first 16 are tried.
    candidates.resize(std::min<qsizetype>(candidates.size(), kEntriesTried));
    for (const Candidate& c : std::as_const(candidates)) {
        const std::unique_ptr<QIODevice> entry = zip.openEntry(c.index);
        if (!entry)
            continue;
        if (auto description = fb2::readDescription(*entry)) {
            description->archiveEntry = c.numbered;
            return description;
        }
    }
    return std::nullopt;
}

std::optional<fb2::Fb2Description> describeEpub(const QString& path)
{
    const std::optional<epub::Metadata> metadata = epub::readDescription(path);
    if (!metadata)
        return std::nullopt;
    fb2::Fb2Description d;
    d.title = metadata->title;
    d.author = metadata->author;
    d.genre = metadata->subject;
    d.series = metadata->series;
    d.seriesNumber = metadata->seriesNumber;
    return d;
}

} // namespace

std::optional<fb2::Fb2Description> readBookDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (isZip(file)) {
        // Closed here because both readers open the archive again by path.
        file.close();
        if (auto description = describeEpub(path))
            return description;
        return describeZipEntry(path);
    }
    return fb2::readDescription(file);
}

} // namespace folianto::exchange
