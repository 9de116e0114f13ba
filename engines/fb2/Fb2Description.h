#pragma once
// What a FictionBook's description tells the catalogue: title, first author, first genre,
// and the series (the first sequence) with the book's number in it.

#include <QString>
#include <optional>

class QIODevice;

namespace folianto::fb2 {

struct Fb2Description {
    QString title;
    QString author; // "Фамилия Имя" of the first author (a nickname when there are no names)
    QString genre;  // the first genre by its Russian name ("Классическая проза" for
                    // prose_classic); a code not in FictionBook's list as written
    // Read from an archive: the book's entry among the archive's file entries (folders not
    // counted), as `_Arc` and the book card's entry list count them; -1 for a plain file.
    int archiveEntry = -1;
    QString series;
    QString seriesNumber; // empty when none or 0

    // The series as a comment shows it: "Алиса № 4", the series alone without a number,
    // empty without a series.
    QString seriesComment() const
    {
        if (series.isEmpty())
            return {};
        return seriesNumber.isEmpty() ? series : series + QStringLiteral(" № ") + seriesNumber;
    }
};

// Reads only the head of the file, up to the end of the title information. Nothing when the
// file is not a FictionBook or cannot be read.
std::optional<Fb2Description> readDescription(QIODevice& device);
std::optional<Fb2Description> readDescription(const QString& path);

} // namespace folianto::fb2
