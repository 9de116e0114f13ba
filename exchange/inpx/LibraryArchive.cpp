#include "exchange/inpx/LibraryArchive.h"

#include "engines/archive/Vzp.h"

#include <QFileInfo>
#include <cstdlib>

namespace folianto::exchange::inpx {

namespace {

// libzip converts each entry's DOS time through mktime, and without TZ the C library looks at
// /etc/localtime again for every call: 5,000 file checks per archive. Naming that same default
// zone once lets it keep what it read.
void keepLocalTimeZone()
{
#ifdef __linux__
    static const bool once = [] {
        if (!std::getenv("TZ"))
            setenv("TZ", ":/etc/localtime", 0);
        return true;
    }();
    (void)once;
#endif
}

} // namespace

LibraryArchive::LibraryArchive(const QString& path)
{
    keepLocalTimeZone();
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
        if (!entry.isListed())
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
