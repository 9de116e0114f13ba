/*
 * Deletes the temporary files an interrupted catalogue write left beside the catalogue file,
 * matching them by name and keeping any modified since this process started.
 */
#include "catalogue/WriteLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace folianto::catalogue {

namespace {

// Taken when the program's libraries are loaded: files modified before it are no write of
// this process.
const QDateTime processStart = QDateTime::currentDateTimeUtc();

} // namespace

int RemoveWriteLeftovers(const QString& catalogue)
{
    const QFileInfo given(catalogue);
    // canonicalFilePath is empty for a file that does not exist; the absolute path is used then.
    const QFileInfo target(given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath());
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = target.absoluteDir();
    int removed = 0;
    // Each '?' in the glob matches any character, so the anchored pattern then keeps only six
    // letters or digits: "cat.db.ab12Z9" passes, "cat.db.ab-12Z" does not.
    const QStringList candidates = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        const QFileInfo file(folder.filePath(name));
        // Links are skipped, and so is any file modified at or after the process start.
        if (!pattern.match(name).hasMatch() || file.isSymLink() || file.lastModified().toUTC() >= processStart)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace folianto::catalogue
