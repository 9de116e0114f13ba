#pragma once
// The lock file beside an open catalogue ("books.bon.lock"), so that two running copies of the
// program never hold one catalogue at once: whichever wrote last would overwrite the other's
// changes. The lock of a copy that is no longer running is taken over.

#include <QString>
#include <memory>
#include <optional>

class QLockFile;

namespace folianto::catalogue {

class CatalogueLock {
public:
    enum class Outcome {
        Taken,       // this object now holds the catalogue
        HeldByOther, // a running program holds it
        NotPossible, // no lock file can be made beside it (a read-only folder): not held by anyone
    };

    // Tries to lock `catalogue` without waiting.
    explicit CatalogueLock(const QString& catalogue);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    Outcome outcome() const { return outcome_; }

    // The lock file of a catalogue: beside the file the catalogue's name leads to (a link is
    // followed, so two names of one file share one lock).
    static QString lockFileOf(const QString& catalogue);
    // The process id of the running program that holds `catalogue`, if any.
    static std::optional<qint64> holderOf(const QString& catalogue);

private:
    std::unique_ptr<QLockFile> lock_;
    Outcome outcome_ = Outcome::NotPossible;
};

} // namespace folianto::catalogue
