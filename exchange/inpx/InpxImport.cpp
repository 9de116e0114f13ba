#include "exchange/inpx/InpxImport.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/fb2/Fb2Genres.h"
#include "engines/table/Dataset.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/InpLines.h"
#include "exchange/inpx/LibraryArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <limits>
#include <memory>
#include <unordered_map>

namespace folianto::exchange::inpx {

namespace field = catalogue::field;

namespace {

// `_Arc` is a 16-bit number: a member further down its archive cannot be linked.
constexpr int kLargestArc = std::numeric_limits<qint16>::max();

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Formats the reader shows itself; a book in any other goes to the external program.
bool readerShows(const QString& ext)
{
    const QString lower = ext.toLower();
    return lower.isEmpty() || lower == QLatin1String("fb2") || lower == QLatin1String("txt")
        || lower == QLatin1String("rtf");
}

// As many whole authors, joined by ", ", as fit the width.
QString joinedAuthors(const QStringList& authors, int width)
{
    QString out;
    for (const QString& a : authors) {
        const qsizetype grown = out.isEmpty() ? a.size() : out.size() + 2 + a.size();
        if (grown > width)
            break;
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += a;
    }
    // A single author longer than the field is cut rather than lost.
    if (out.isEmpty() && !authors.isEmpty())
        out = authors.front().left(width);
    return out;
}

QString seriesComment(const InpBook& b)
{
    if (b.series.isEmpty())
        return {};
    if (b.serno <= 0)
        return b.series;
    return b.series + QStringLiteral(" № ") + QString::number(b.serno);
}

class Importer {
public:
    Importer(const InpxIndex& index, const InpxOptions& options, ImportSink& sink)
        : index_(index), options_(options), sink_(sink), ds_(sink.ds()),
          library_(cleanFolder(options.libraryFolder.isEmpty() ? QFileInfo(index.path).absolutePath()
                                                               : options.libraryFolder)),
          fTitle_(ds_.fieldIndex(field::BookName)), fAuthor_(ds_.fieldIndex(field::Author)),
          fTopic_(ds_.fieldIndex(field::Topic)), fComment_(ds_.fieldIndex(field::Comment)),
          fSize_(ds_.fieldIndex(field::Size)), fFile_(ds_.fieldIndex(field::FileName)),
          fArc_(ds_.fieldIndex(field::Arc)), fAlter_(ds_.fieldIndex(field::Alter)),
          authorWidth_(ds_.fieldDef(fAuthor_).size)
    {
        collectPresent();
    }

    InpxCounts run()
    {
        for (const InpList& list : index_.lists) {
            // The list's own archive, and the one a FOLDER named last, are looked up once.
            const Target own = targetFor(archivePathFor(list.name + QStringLiteral(".zip")));
            QString lastFolder;
            Target named;
            readInpLines(
                list.data, index_.layout,
                [&](const InpLine& line) {
                    if (line.folder.isEmpty()) {
                        add(line, own);
                    } else {
                        if (line.folder != lastFolder || !named.archive) {
                            lastFolder = line.folder;
                            named = targetFor(archivePathFor(line.folder));
                        }
                        add(line, named);
                    }
                    sink_.step();
                },
                [&] {
                    ++counts_.malformed;
                    sink_.step();
                });
        }
        return counts_;
    }

private:
    // Every (`_FileName`, `_Arc`) of the catalogue, whatever the grid's filter shows.
    void collectPresent()
    {
        const std::unique_ptr<table::Dataset> all = ds_.clone();
        std::vector<table::CellView> cells;
        const int rows = all->recordCount();
        // Rows of one archive mostly follow each other: its set is looked up once per run.
        QString lastFile;
        QSet<int>* set = nullptr;
        for (int r = 0; r < rows; ++r) {
            all->cellsAt(r, cells);
            const table::CellView& file = cells[size_t(fFile_)];
            if (file.isNull || file.text.isEmpty())
                continue;
            if (!set || file.text != lastFile) {
                lastFile = file.text.toString();
                set = &present_[lastFile];
            }
            const table::CellView& arc = cells[size_t(fArc_)];
            set->insert(arc.isNull ? 0 : int(arc.number));
        }
    }

    // The archive's full path, or empty when the relative path leads out of the library.
    QString archivePathFor(QString relative) const
    {
        relative.replace(u'\\', u'/');
        if (QDir::isAbsolutePath(relative) || (relative.size() >= 2 && relative[1] == u':'))
            return {};
        const QString path = QDir::cleanPath(library_ + u'/' + relative);
        if (!path.startsWith(library_ + u'/') && !(library_ == u'/' && path.size() > 1))
            return {};
        return QDir::toNativeSeparators(path);
    }

    LibraryArchive& archiveAt(const QString& path)
    {
        std::unique_ptr<LibraryArchive>& slot = archives_[path];
        if (!slot) {
            slot = std::make_unique<LibraryArchive>(path);
            if (slot->state() == LibraryArchive::State::Damaged)
                counts_.damagedArchives.append(path);
        }
        return *slot;
    }

    const QString& topicOf(const QString& code)
    {
        auto it = topics_.find(code);
        if (it == topics_.end())
            it = topics_.insert(code, fb2::genreName(code));
        return *it;
    }

    // Where the books of one archive go: its path, its directory and the members the
    // catalogue links already. Empty for a path outside the library.
    struct Target {
        QString path;
        const LibraryArchive* archive = nullptr;
        QSet<int>* present = nullptr;
    };

    Target targetFor(const QString& path)
    {
        if (path.isEmpty())
            return {};
        return {path, &archiveAt(path), &present_[path]};
    }

    void add(const InpLine& line, const Target& target)
    {
        if (line.deleted && !options_.includeDeleted) {
            ++counts_.deletedSkipped;
            return;
        }
        if (!target.archive) {
            ++counts_.outsideLibrary;
            return;
        }
        const QString member = line.ext.isEmpty() ? line.file : line.file + u'.' + line.ext;
        const int arc = target.archive->arcOf(member);
        if (arc < 0 || arc > kLargestArc) {
            ++counts_.notFound;
            return;
        }
        QSet<int>& inArchive = *target.present;
        if (inArchive.contains(arc)) {
            ++counts_.alreadyThere;
            return;
        }

        const InpBook b = line.book();
        ds_.append();
        if (!b.title.isEmpty())
            ds_.setText(fTitle_, b.title);
        if (!b.authors.isEmpty())
            ds_.setText(fAuthor_, joinedAuthors(b.authors, authorWidth_));
        if (!b.genre.isEmpty())
            ds_.setText(fTopic_, topicOf(b.genre));
        if (!b.series.isEmpty())
            ds_.setText(fComment_, seriesComment(b));
        if (b.size >= 0 && b.size <= std::numeric_limits<qint32>::max())
            ds_.setValue(fSize_, int(b.size));
        ds_.setText(fFile_, target.path);
        ds_.setValue(fArc_, arc);
        if (!readerShows(b.ext))
            ds_.setText(fAlter_, catalogue::alter::External);
        if (sink_.postRow()) {
            ++counts_.added;
            inArchive.insert(arc);
        }
    }

    const InpxIndex& index_;
    const InpxOptions& options_;
    ImportSink& sink_;
    table::Dataset& ds_;
    const QString library_;
    const int fTitle_, fAuthor_, fTopic_, fComment_, fSize_, fFile_, fArc_, fAlter_;
    const int authorWidth_;
    // Node-based maps: a Target keeps pointers into them while others are added.
    std::unordered_map<QString, QSet<int>> present_;
    std::unordered_map<QString, std::unique_ptr<LibraryArchive>> archives_;
    QHash<QString, QString> topics_;
    InpxCounts counts_;
};

} // namespace

InpxCounts importInpx(const InpxIndex& index, const InpxOptions& options, ImportSink& sink)
{
    return Importer(index, options, sink).run();
}

bool archivesBesideIndex(const InpxIndex& index)
{
    const QDir folder = QFileInfo(index.path).absoluteDir();
    for (const InpList& list : index.lists)
        if (QFileInfo(folder.filePath(list.name + QStringLiteral(".zip"))).isFile())
            return true;
    return false;
}

} // namespace folianto::exchange::inpx
