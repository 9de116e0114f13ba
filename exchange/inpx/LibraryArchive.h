#pragma once
// One archive of a library dump, known by its directory alone: which file entry a member name
// is, counted as the book card lists the archive's entries (folders and volume labels take no
// number), so that `_Arc` opens exactly that member. No member is opened.

#include <QHash>
#include <QString>

namespace folianto::exchange::inpx {

class LibraryArchive {
public:
    enum class State { Missing, Damaged, Read };

    // Reads the archive's central directory once.
    explicit LibraryArchive(const QString& path);

    State state() const { return state_; }
    // The member's number among the file entries, by stored path or by bare name; -1 when
    // the archive has no such member.
    int arcOf(const QString& memberName) const;

private:
    State state_ = State::Missing;
    QHash<QString, int> byPath_;
    QHash<QString, int> byName_;
};

} // namespace folianto::exchange::inpx
