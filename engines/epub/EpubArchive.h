#pragma once
// The zip container of an EPUB, read through libzip with bounded memory: every member is read
// whole into memory but never past a cap of its own, and all members together never past a
// budget, so that a zip bomb costs at most the budget. Member names are UTF-8 as EPUB wants.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

struct zip;

namespace folianto::epub {

struct ArchiveLimits {
    qint64 memberBytes = 64 << 20;  // one member (a chapter, a picture) bigger than this is not read
    qint64 totalBytes = 512 << 20;  // all members read together
};

class EpubArchive {
public:
    explicit EpubArchive(const ArchiveLimits& limits = {});
    ~EpubArchive();
    EpubArchive(const EpubArchive&) = delete;
    EpubArchive& operator=(const EpubArchive&) = delete;

    // False when the file (or the bytes) is not a readable zip.
    bool open(const QString& path);
    bool openBytes(const QByteArray& bytes);

    bool contains(const QString& name) const { return indexOf(name).has_value(); }
    // The name of the first member in the archive's order; empty when there is none.
    QString firstName() const { return firstName_; }
    // True when the member is stored encrypted in the zip.
    bool encrypted(const QString& name) const;
    // The member's unpacked bytes; nothing when it is missing, encrypted, damaged, bigger than
    // the member cap or than what is left of the budget.
    std::optional<QByteArray> read(const QString& name);
    // True once a read was refused for want of budget.
    bool budgetSpent() const { return budgetSpent_; }

private:
    std::optional<qint64> indexOf(const QString& name) const;
    bool indexNames();

    ArchiveLimits limits_;
    zip* za_ = nullptr;
    QByteArray bytes_; // the archive itself when opened from memory
    QHash<QString, qint64> names_;
    QHash<QString, qint64> foldedNames_; // lower case, for books whose links miss the case
    QString firstName_;
    qint64 spent_ = 0;
    bool budgetSpent_ = false;
};

} // namespace folianto::epub
