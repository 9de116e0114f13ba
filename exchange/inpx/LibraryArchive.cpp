#include "exchange/inpx/LibraryArchive.h"

#include "engines/archive/Vzp.h"

#include <QFileInfo>

namespace folianto::exchange::inpx {

LibraryArchive::LibraryArchive(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    archive::Vzp zip;
    zip.setArchiveName(path);
    if (!zip.readDirectory()) {
        state_ = State::Damaged;
        return;
    }
    state_ = State::Read;
    byPath_.reserve(zip.count());
    int number = 0;
    for (int i = 0; i < zip.count(); ++i) {
        const archive::VzpEntry& entry = zip.entry(i);
        if (entry.isFolder() || entry.isVolumeLabel())
            continue;
        if (!byPath_.contains(entry.path))
            byPath_.insert(entry.path, number);
        // A member stored under a folder is also found by its bare name; the first one wins.
        if (entry.fileName != entry.path && !byName_.contains(entry.fileName))
            byName_.insert(entry.fileName, number);
        ++number;
    }
}

int LibraryArchive::arcOf(const QString& memberName) const
{
    const auto p = byPath_.constFind(memberName);
    if (p != byPath_.constEnd())
        return *p;
    const auto n = byName_.constFind(memberName);
    return n != byName_.constEnd() ? *n : -1;
}

} // namespace folianto::exchange::inpx
