#pragma once
// A catalogue row's book as bytes to send: the plain file itself, or the one entry of a zip,
// RAR or HA archive that the row's `_Arc` names (entries counted as the book card counts them,
// folders skipped), read from the archive without unpacking anything to disk.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

namespace folianto::server {

struct BookBytes {
    std::shared_ptr<QIODevice> device; // open for reading, positioned at the book's first byte
    qint64 size = 0;
    QString fileName; // the book's own name: the file's, or the entry's
};

struct BookBytesFailure {
    int status = 404; // 404: nothing there; 500: there but unreadable
    QString reason;
};

class ArchiveNames;

// Opens the book; nothing with `failure` set when it cannot be had. RAR entries are read into
// memory, at most maxInMemory bytes.
std::unique_ptr<BookBytes> openBookBytes(const QString& fileName, int arc, const QString& archivePassword,
                                         BookBytesFailure& failure, qint64 maxInMemory = 256ll << 20);

// The name of the book a row links to: the file's name, or the name of entry `arc` of its
// archive (empty when the archive has no such entry). Archive directories are remembered in
// `names`, so that a page of fifty books from the same few archives reads each directory once.
QString bookFileName(const QString& fileName, int arc, ArchiveNames& names);

// The file names of the archives' entries, in card order; directories read once and kept for a
// small number of archives while their files do not change.
class ArchiveNames {
public:
    explicit ArchiveNames(int keep = 64);
    ~ArchiveNames();
    // Empty for a file that is no archive or cannot be read.
    QStringList entries(const QString& archive);

private:
    struct Known;
    int keep_;
    std::vector<std::unique_ptr<Known>> known_; // most recently used last
};

} // namespace folianto::server
