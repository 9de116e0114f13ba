/*
 * Finds and prepares the folders and files the program works with: the system folder, a per-user
 * temporary folder and the BOOKDATA work folder inside it, private folders and their clearing, a
 * write check that flips a file's permission and restores it, and a breadth-first search for a
 * file by name. On POSIX the folder checks open the path with O_NOFOLLOW and test the opened
 * descriptor, so a link in the last component fails and the owner and mode tested are those of the
 * folder actually opened. On Windows the same functions come down to attribute calls and QFileInfo
 * link checks. TempPath is the base of WorkFolder, and IsPrivateFolder must hold before
 * ClearFolder deletes anything.
 */
#include "util/FileSystem.h"

#include "util/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSet>
#include <deque>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace folianto::util {

namespace {

// Hidden and system entries are included so that nothing is missed; "." and ".." are excluded.
constexpr auto everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

#ifndef Q_OS_WIN
// A real folder (not a link), owned by this user.
bool isOwnFolder(const QByteArray& path, bool privateOnly)
{
    // O_DIRECTORY makes open fail on anything but a folder, and O_NOFOLLOW makes it fail on a link
    // in the last component.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // With privateOnly, any group or other bit fails the check: mode 0700 passes, 0750 does not.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (!privateOnly || (st.st_mode & 077) == 0);
    ::close(fd);
    return ok;
}

// Creates the folder with mode 0700 when missing, then checks what is there.
bool makeOwnFolder(const QString& path, bool privateOnly)
{
    const QByteArray encoded = QFile::encodeName(path);
    // An existing entry is accepted here and judged by isOwnFolder; a new folder's 0700 is further
    // narrowed by the umask.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(encoded, privateOnly);
}

// Like makeOwnFolder, and a folder of this user that others could enter is closed to them.
bool makePrivateOwnFolder(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // fchmod works on the opened descriptor, so the folder that was checked is the one whose mode
    // changes.
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool ownerWritable(const struct stat& st)
{
    return (st.st_mode & S_IWUSR) != 0;
}

// Whether files in the file's folder can be created, renamed and deleted.
bool folderAllowsChanges(const QString& path)
{
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist; for a link, it gives the folder
    // of the link's target.
    const QString target = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath()
                                                               : info.canonicalFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // Creating, renaming and deleting entries need both write and search permission on the folder.
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}
#endif

// The file of `folder` whose name matches `name`, exactly or else ignoring case.
QString matchingFile(const QFileInfoList& entries, const QString& name)
{
    // An exact match wins even after a caseless one was seen; for example, entries "Book.txt" and
    // "book.txt" searched for "book.txt" give "book.txt".
    const QFileInfo* caseless = nullptr;
    for (const QFileInfo& e : entries) {
        if (!e.isFile())
            continue;
        if (e.fileName() == name)
            return e.fileName();
        if (!caseless && e.fileName().compare(name, Qt::CaseInsensitive) == 0)
            caseless = &e;
    }
    return caseless ? caseless->fileName() : QString();
}

} // namespace

QString SystemFolder()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemDirectoryW(buffer, MAX_PATH);
    // Zero means failure, and a value above MAX_PATH is the buffer size that would have been
    // needed.
    if (n == 0 || n > MAX_PATH)
        return {};
    return QString::fromWCharArray(buffer, int(n));
#else
    // Elsewhere the result is Qt's libraries path without a trailing separator.
    return withoutTrailingSeparator(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
#endif
}

QString TempPath()
{
    const QString base = QDir::tempPath();
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return {};
#ifdef Q_OS_WIN
    // Windows gives every user a temporary folder of their own already.
    return withTrailingSeparator(QDir::toNativeSeparators(base));
#else
    // The folder is named by effective user id, for example "folianto-1000", and must be this
    // user's own and closed to others, or nothing is returned.
    const QString folder = joinPath(base, QStringLiteral("folianto-") + QString::number(::geteuid()));
    if (!makeOwnFolder(folder, true))
        return {};
    // The trailing separator lets callers append names directly, as WorkFolder does with BOOKDATA.
    return withTrailingSeparator(folder);
#endif
}

QString WorkFolder()
{
    const QString temp = TempPath();
    if (temp.isEmpty())
        return {};
    const QString folder = temp + QStringLiteral("BOOKDATA");
#ifdef Q_OS_WIN
    return CreateHiddenFolder(folder) ? folder : QString();
#else
    // Unlike the per-user temporary folder, an existing BOOKDATA of this user that others could
    // enter is closed to 0700 instead of refused.
    return makePrivateOwnFolder(folder) ? folder : QString();
#endif
}

bool IsPrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && !QFileInfo(info.absolutePath()).isSymLink();
#else
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Both the folder and its parent must be real folders owned by this user; their modes are not
    // checked.
    return isOwnFolder(QFile::encodeName(absolute), false)
        && isOwnFolder(QFile::encodeName(QFileInfo(absolute).absolutePath()), false);
#endif
}

bool MakePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return CreateHiddenFolder(path) && IsPrivateFolder(path);
#else
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The parent is checked before anything is created, so nothing is made under a folder of
    // another user.
    if (!isOwnFolder(QFile::encodeName(QFileInfo(absolute).absolutePath()), false))
        return false;
    return makePrivateOwnFolder(absolute);
#endif
}

bool EnsureWritable(const QString& path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // SetErrorMode keeps the system from showing error dialogs, for example for an empty removable
    // drive, during the attribute calls.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    bool ok = false;
    // A read-only file is made writable; otherwise the flag is set and put back, which proves the
    // attributes can be changed.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        ::SetFileAttributesW(native.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        const DWORD now = ::GetFileAttributesW(native.c_str());
        ok = now != INVALID_FILE_ATTRIBUTES && !(now & FILE_ATTRIBUTE_READONLY);
    } else {
        ::SetFileAttributesW(native.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
        const DWORD now = ::GetFileAttributesW(native.c_str());
        ok = now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY);
        if (ok)
            ok = ::SetFileAttributesW(native.c_str(), attributes) != 0;
    }
    ::SetErrorMode(oldMode);
    return ok;
#else
    const QByteArray file = QFile::encodeName(path);
    struct stat before {};
    if (::stat(file.constData(), &before) != 0)
        return false;
    // The program replaces a file by writing a new one beside it and renaming it over the old
    // one, and deletes files; both need the folder, not only the file, to be writable.
    if (!folderAllowsChanges(path))
        return false;
    // The permission bits, including setuid, setgid and sticky, are kept apart from the type bits
    // so they can be restored exactly.
    const mode_t mode = before.st_mode & 07777;
    struct stat after {};
    // Without owner write the bit is added and kept, and the result is read back to confirm it.
    if (!ownerWritable(before)) {
        if (::chmod(file.constData(), mode | S_IWUSR) != 0 || ::stat(file.constData(), &after) != 0)
            return false;
        return ownerWritable(after);
    }
    // With owner write already set, it is removed and restored; true only when removing took
    // effect and restoring succeeded.
    if (::chmod(file.constData(), mode & ~S_IWUSR) != 0)
        return false;
    const bool changed = ::stat(file.constData(), &after) == 0 && !ownerWritable(after);
    const bool restored = ::chmod(file.constData(), mode) == 0;
    return changed && restored;
#endif
}

QString FindFileInTree(const QString& start, const QString& name)
{
    if (start.isEmpty() || name.isEmpty())
        return {};
    // Breadth-first, so shallower folders are searched before deeper ones; each queued folder ends
    // with a separator so names can be appended.
    std::deque<QString> queue{withTrailingSeparator(start)};
    QSet<QString> visited;
    while (!queue.empty()) {
        const QString folder = queue.front();
        queue.pop_front();
        const QFileInfo folderInfo(folder);
        const QString identity = folderInfo.canonicalFilePath();
        // The canonical path identifies a folder however it was reached, so loops through links
        // are walked once; a vanished folder gives an empty path and is skipped.
        if (identity.isEmpty() || visited.contains(identity))
            continue;
        visited.insert(identity);

        const QFileInfoList entries =
            QDir(folder).entryInfoList(everyEntry, QDir::Name | QDir::IgnoreCase);
        const QString found = matchingFile(entries, name);
        if (!found.isEmpty())
            return folder + found;
        for (const QFileInfo& e : entries) {
            // Folders whose names begin with a dot are not entered, though matching files there
            // are still found.
            if (e.isDir() && !e.fileName().startsWith(QLatin1Char('.')))
                queue.push_back(folder + e.fileName() + nativeSeparator());
        }
    }
    return {};
}

bool CreateHiddenFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // An existing folder is reused; mkdir creates only the last component, so the parent must
    // exist.
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
        return false;
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Hidden replaces the folder's other attributes rather than being added to them.
    if (!::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_HIDDEN))
        return false;
#endif
    return QFileInfo(path).isDir();
}

bool ClearFolder(const QString& path)
{
    if (!IsPrivateFolder(path))
        return false;
    QDir dir(path);
    for (const QFileInfo& e : dir.entryInfoList(everyEntry)) {
        // Links to folders are removed like files; real subfolders are kept.
        if (e.isDir() && !e.isSymLink())
            continue; // subfolders stay, so the folder itself stays too
        QFile::remove(e.absoluteFilePath());
    }
    // rmdir fails while a kept subfolder or an undeleted file remains, so true means the folder is
    // gone.
    return QDir().rmdir(path);
}

} // namespace folianto::util
