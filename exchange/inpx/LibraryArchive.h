#pragma once
// One archive of a library dump, known by its directory alone: which file entry a member name
// is, counted as the book card lists the archive's entries (folders and volume labels take no
// number), so that `_Arc` opens exactly that member. No member is opened.

#include <QByteArray>
#include <QString>
#include <vector>

namespace folianto::exchange::inpx {

class LibraryArchive {
public:
    enum class State { Missing, Damaged, Read };

    // Reads the archive's central directory once.
    explicit LibraryArchive(const QString& path);

    State state() const { return state_; }
    // The member's number among the file entries, by stored path or by bare name (UTF-8);
    // -1 when the archive has no such member.
    int arcOf(QByteArrayView memberName) const;

private:
    // Names held in names_, found through an open-addressed table: a slot holds 1 + the
    // name's place in `names`, 0 when free. No object per name.
    struct Name {
        qsizetype at = 0, size = 0;
        int number = 0;
    };
    struct Table {
        std::vector<Name> names;
        std::vector<quint32> slots;
    };
    QByteArrayView nameOf(const Name& n) const { return QByteArrayView(names_).sliced(n.at, n.size); }
    void build(Table& table) const;
    int find(const Table& table, QByteArrayView key) const;

    State state_ = State::Missing;
    QByteArray names_; // every name back to back
    Table byPath_;
    Table byName_;
};

} // namespace folianto::exchange::inpx
