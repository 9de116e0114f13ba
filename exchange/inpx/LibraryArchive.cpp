/*
 * Lists an archive's stored names once through Vzp::listFiles, writing them back to back into one
 * byte array. Each name is recorded in two open-addressed hash tables: one by full stored path and
 * one by bare name. A member's number is the count of names listFiles reported before it. A
 * missing file leaves the state Missing, and a failed listing leaves it Damaged; in both cases the
 * tables are empty, so every lookup gives -1.
 */
#include "exchange/inpx/LibraryArchive.h"

#include "engines/archive/EntryName.h"
#include "engines/archive/Vzp.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <string_view>

namespace folianto::exchange::inpx {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
}

// Where the bare file name of a stored path begins, by the rule of archive::bareFileName (whose
// character positions are byte positions in ASCII); -1 for "." and "..", which name no file.
qsizetype asciiBareNameStart(QByteArrayView path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // A colon counts only at index 1, as a drive prefix. For example "a/b\\c.fb2" gives a
        // start of 4, so the bare name is "c.fb2".
        if (c == '/' || c == '\\' || (c == ':' && i == 1))
            start = i + 1;
    }
    const QByteArrayView name = path.sliced(start);
    // For example "dir/.." gives -1, so no bare name is added.
    return name == "." || name == ".." ? -1 : start;
}

size_t hashOf(QByteArrayView key)
{
    return std::hash<std::string_view>()(std::string_view(key.data(), size_t(key.size())));
}

} // namespace

LibraryArchive::LibraryArchive(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    int number = 0;
    const bool read = archive::Vzp::listFiles(path, [&](QByteArrayView stored) {
        const qsizetype at = names_.size();
        names_.append(stored);
        byPath_.names.push_back({at, stored.size(), number});
        // A member stored under a folder is also found by its bare name.
        if (isAscii(stored)) {
            const qsizetype start = asciiBareNameStart(stored);
            // A start of 0 means the name has no folder, and byPath_ already holds the same bytes.
            // A start of -1 is skipped.
            if (start > 0)
                byName_.names.push_back({at + start, stored.size() - start, number});
        } else {
            // Non-ASCII names go through bareFileName as UTF-16, because character and byte
            // positions differ. The bare name is then appended after the stored name, with `at`
            // pointing at its own copy.
            const QByteArray bare = archive::bareFileName(QString::fromUtf8(stored)).toUtf8();
            if (!bare.isEmpty() && bare != stored) {
                byName_.names.push_back({names_.size(), bare.size(), number});
                names_.append(bare);
            }
        }
        ++number;
    });
    if (!read) {
        state_ = State::Damaged;
        // Names gathered before the failure are discarded, so a damaged archive answers no lookup.
        names_.clear();
        byPath_ = {};
        byName_ = {};
        return;
    }
    state_ = State::Read;
    build(byPath_);
    build(byName_);
}

void LibraryArchive::build(Table& table) const
{
    size_t capacity = 8;
    // The capacity is a power of two, at least 8 and at least twice the number of names, so `&
    // mask` wraps and at least half the slots stay free. For example 5 names give 16 slots and a
    // mask of 15.
    while (capacity < 2 * table.names.size())
        capacity *= 2;
    table.slots.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < table.names.size(); ++i) {
        const QByteArrayView key = nameOf(table.names[i]);
        for (size_t s = hashOf(key) & mask;; s = (s + 1) & mask) {
            if (table.slots[s] == 0) {
                table.slots[s] = quint32(i + 1);
                break;
            }
            // When a name repeats, the earlier entry keeps the slot, so the later member with that
            // name cannot be found.
            if (nameOf(table.names[table.slots[s] - 1]) == key)
                break; // the same name again: the first one wins
        }
    }
}

int LibraryArchive::find(const Table& table, QByteArrayView key) const
{
    if (table.slots.empty())
        return -1;
    const size_t mask = table.slots.size() - 1;
    // Probing stops at the first free slot, which always exists because the table is at most half
    // full.
    for (size_t s = hashOf(key) & mask; table.slots[s] != 0; s = (s + 1) & mask) {
        const Name& n = table.names[table.slots[s] - 1];
        if (nameOf(n) == key)
            return n.number;
    }
    return -1;
}

int LibraryArchive::arcOf(QByteArrayView memberName) const
{
    // A full-path match wins over a bare-name match.
    const int byPath = find(byPath_, memberName);
    return byPath >= 0 ? byPath : find(byName_, memberName);
}

} // namespace folianto::exchange::inpx
