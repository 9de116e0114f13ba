#pragma once
// The import of a library dump through its INPX index: each book line becomes a catalogue row
// linked to its member (`_FileName` the archive, `_Arc` the member's entry number). Each
// archive's directory is read once and no member is opened. Books already in the catalogue
// (the same `_FileName` and `_Arc`) are left as they are, so importing a newer index adds only
// what is new and keeps the reading state of the rows already there.

#include "exchange/inpx/InpxIndex.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace folianto::exchange {
class ImportSink;
}

namespace folianto::exchange::inpx {

class ArchiveScan;

struct InpxOptions {
    QString libraryFolder;       // where the archives are; the index's folder when empty
    bool includeDeleted = false; // books the source library deleted (DEL = 1)
};

struct InpxCounts {
    int added = 0;
    int deletedSkipped = 0;
    int notFound = 0;       // archive or member missing, or the archive is not a readable zip
    int alreadyThere = 0;   // the catalogue has a row for the member already
    int malformed = 0;      // lines with a stray separator or without a file name
    int outsideLibrary = 0; // lines whose FOLDER leads out of the library folder (refused)
    QStringList damagedArchives; // archives that are not readable zips, by path
};

// Starts reading the directories of the index's archives on a worker thread. Started as soon as
// the options are known (before the catalogue is opened, say) and given to importInpx with the
// same index and options, it lets the import find them read.
std::unique_ptr<ArchiveScan> scanArchives(const InpxIndex& index, const InpxOptions& options);
// The same from the names of the index's lists alone (InpxIndex::read tells them early).
std::unique_ptr<ArchiveScan> scanArchives(const QString& indexPath, const QStringList& listNames,
                                          const InpxOptions& options);

// Imports every book of the index into the sink, one progress step per book line. Without a
// scan the import starts its own.
InpxCounts importInpx(const InpxIndex& index, const InpxOptions& options, ImportSink& sink,
                      ArchiveScan* scan = nullptr);

// The library folder for an index: where its archives lie beside it. False when none of the
// archives its lists name lies beside the index (the user is then asked for the folder).
bool archivesBesideIndex(const InpxIndex& index);

} // namespace folianto::exchange::inpx
