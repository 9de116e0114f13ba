#include "exchange/inpx/InpxImport.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/fb2/Fb2Genres.h"
#include "engines/table/Dataset.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/ArchiveScan.h"
#include "exchange/inpx/InpLines.h"
#include "exchange/inpx/LibraryArchive.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folianto::exchange::inpx {

namespace field = catalogue::field;

namespace {

// `_Arc` is a 16-bit number: a member further down its archive cannot be linked.
constexpr int kLargestArc = std::numeric_limits<qint16>::max();

// The library folder: the one named, else the index's own.
QString libraryOf(const QString& indexPath, const InpxOptions& options)
{
    const QString folder = options.libraryFolder.isEmpty() ? QFileInfo(indexPath).absolutePath() : options.libraryFolder;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The archive's full path, or empty when the relative path leads out of the library.
QString archivePath(const QString& library, QString relative)
{
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative) || (relative.size() >= 2 && relative[1] == u':'))
        return {};
    const QString path = QDir::cleanPath(library + u'/' + relative);
    if (!path.startsWith(library + u'/') && !(library == u'/' && path.size() > 1))
        return {};
    return QDir::toNativeSeparators(path);
}

// The archive a list's books are in: the list's name with ".zip", in the library folder.
QString listArchive(const QString& library, const QString& listName)
{
    return archivePath(library, listName + QStringLiteral(".zip"));
}

// The archive of each list, in the order of the lists.
std::vector<QString> listArchives(const QStringList& listNames, const QString& library)
{
    std::vector<QString> paths;
    for (const QString& name : listNames)
        if (QString path = listArchive(library, name); !path.isEmpty())
            paths.push_back(std::move(path));
    return paths;
}

// The names of the index's lists, in their order.
QStringList listNamesOf(const InpxIndex& index)
{
    QStringList names;
    for (const InpList& list : index.lists)
        names.append(list.name);
    return names;
}

// Formats the reader shows itself; a book in any other goes to the external program.
bool readerShows(QByteArrayView ext)
{
    static constexpr QByteArrayView kShown[] = {"fb2", "txt", "rtf", "epub"};
    return ext.isEmpty() || std::any_of(std::begin(kShown), std::end(kShown), [&](QByteArrayView shown) {
               return qstrnicmp(ext.data(), ext.size(), shown.data(), shown.size()) == 0;
           });
}

// The texts of one new row, made in buffers kept from row to row.
class RowTexts {
public:
    explicit RowTexts(int authorWidth) : authorWidth_(authorWidth) {}

    const QString& text(QByteArrayView field)
    {
        text_.resize(0);
        appendFieldText(text_, field);
        return text_;
    }

    // As many whole authors, joined by ", ", as fit the width; a single author longer than
    // the field is cut rather than lost.
    const QString& authors(QByteArrayView field)
    {
        authors_.resize(0);
        bool full = false;
        names_.read(field, [&](QStringView a) {
            if (full)
                return;
            if (authors_.isEmpty()) {
                full = a.size() > authorWidth_;
                authors_.append(a.left(authorWidth_));
            } else if (authors_.size() + 2 + a.size() > authorWidth_) {
                full = true;
            } else {
                authors_.append(u", ").append(a);
            }
        });
        return authors_;
    }

    // The series as "Серия № N", the series alone without a number; empty without a series.
    const QString& series(QByteArrayView series, QByteArrayView serno)
    {
        text(series);
        const int n = sernoOf(serno);
        if (!text_.isEmpty() && n > 0)
            text_.append(QStringLiteral(" № ")).append(QString::number(n));
        return text_;
    }

private:
    const int authorWidth_;
    AuthorNames names_;
    QString text_;
    QString authors_;
};

class Importer {
public:
    Importer(const InpxIndex& index, const InpxOptions& options, ImportSink& sink, ArchiveScan& scan)
        : index_(index), options_(options), sink_(sink), ds_(sink.ds()), scan_(scan), library_(libraryOf(index.path, options)),
          fTitle_(ds_.fieldIndex(field::BookName)), fAuthor_(ds_.fieldIndex(field::Author)),
          fTopic_(ds_.fieldIndex(field::Topic)), fComment_(ds_.fieldIndex(field::Comment)),
          fSize_(ds_.fieldIndex(field::Size)), fFile_(ds_.fieldIndex(field::FileName)),
          fArc_(ds_.fieldIndex(field::Arc)), fAlter_(ds_.fieldIndex(field::Alter)),
          texts_(ds_.fieldDef(fAuthor_).size)
    {
        collectPresent();
    }

    InpxCounts run()
    {
        for (const InpList& list : index_.lists) {
            // The list's own archive, and the one a FOLDER named last, are looked up once.
            const Target own = targetFor(listArchive(library_, list.name));
            QByteArray lastFolder;
            Target named;
            readInpLines(
                list.data, index_.layout,
                [&](const InpLine& line) {
                    if (line.folder.isEmpty()) {
                        add(line, own);
                    } else {
                        if (line.folder != lastFolder || named.path.isEmpty()) {
                            lastFolder = line.folder.toByteArray();
                            named = targetFor(archivePathFor(QString::fromUtf8(line.folder)));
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
    // The entry numbers of one archive that catalogue rows link to.
    using Linked = std::vector<bool>;

    static void link(Linked& linked, int arc)
    {
        if (size_t(arc) >= linked.size())
            linked.resize(size_t(arc) + 1);
        linked[size_t(arc)] = true;
    }

    // Every (`_FileName`, `_Arc`) of the catalogue, whatever the grid's filter shows.
    void collectPresent()
    {
        const std::unique_ptr<table::Dataset> all = ds_.clone();
        std::vector<table::CellView> cells;
        const int rows = all->recordCount();
        // Rows of one archive mostly follow each other: its entry is looked up once per run.
        QString lastFile;
        Linked* linked = nullptr;
        for (int r = 0; r < rows; ++r) {
            all->cellsAt(r, cells);
            const table::CellView& file = cells[size_t(fFile_)];
            if (file.isNull || file.text.isEmpty())
                continue;
            if (!linked || file.text != lastFile) {
                lastFile = file.text.toString();
                linked = &present_[lastFile];
            }
            const table::CellView& arc = cells[size_t(fArc_)];
            const qint64 number = arc.isNull ? 0 : arc.number;
            if (number >= 0 && number <= kLargestArc)
                link(*linked, int(number));
        }
    }

    QString archivePathFor(const QString& relative) const { return archivePath(library_, relative); }

    LibraryArchive& archiveAt(const QString& path)
    {
        std::unique_ptr<LibraryArchive>& slot = archives_[path];
        if (!slot) {
            slot = scan_.take(path);
            if (slot->state() == LibraryArchive::State::Damaged)
                counts_.damagedArchives.append(path);
        }
        return *slot;
    }

    const QString& topicOf(QByteArrayView code)
    {
        const std::string_view key(code.data(), size_t(code.size()));
        auto it = topics_.find(key);
        if (it == topics_.end())
            it = topics_.emplace(std::string(key), fb2::genreName(QString::fromUtf8(code))).first;
        return it->second;
    }

    // Where the books of one archive go: its path, its directory and the members the
    // catalogue links already. Empty for a path outside the library.
    struct Target {
        QString path;
        const LibraryArchive* archive = nullptr;
        Linked* present = nullptr;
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
        member_.assign(line.file.data(), size_t(line.file.size()));
        if (!line.ext.isEmpty())
            member_.append(1, '.').append(line.ext.data(), size_t(line.ext.size()));
        const int arc = target.archive->arcOf(QByteArrayView(member_.data(), qsizetype(member_.size())));
        if (arc < 0 || arc > kLargestArc) {
            ++counts_.notFound;
            return;
        }
        Linked& inArchive = *target.present;
        if (size_t(arc) < inArchive.size() && inArchive[size_t(arc)]) {
            ++counts_.alreadyThere;
            return;
        }

        const InpStructure& layout = line.layout();
        ds_.append();
        if (const QString& title = texts_.text(line.field(layout.title)); !title.isEmpty())
            ds_.setText(fTitle_, title);
        if (const QString& authors = texts_.authors(line.field(layout.author)); !authors.isEmpty())
            ds_.setText(fAuthor_, authors);
        if (const QByteArrayView genre = firstGenreUtf8(line.field(layout.genre), genre_); !genre.isEmpty())
            ds_.setText(fTopic_, topicOf(genre));
        if (const QString& comment = texts_.series(line.field(layout.series), line.field(layout.serno));
            !comment.isEmpty())
            ds_.setText(fComment_, comment);
        const qint64 size = numberOf(line.field(layout.size));
        if (size >= 0 && size <= std::numeric_limits<qint32>::max())
            ds_.setValue(fSize_, int(size));
        ds_.setText(fFile_, target.path);
        ds_.setValue(fArc_, arc);
        if (!readerShows(line.ext))
            ds_.setText(fAlter_, catalogue::alter::External);
        if (sink_.postRow()) {
            ++counts_.added;
            link(inArchive, arc);
        }
    }

    // Genre codes by their UTF-8 bytes, looked up without a string per book.
    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    const InpxIndex& index_;
    const InpxOptions& options_;
    ImportSink& sink_;
    table::Dataset& ds_;
    ArchiveScan& scan_;
    const QString library_;
    const int fTitle_, fAuthor_, fTopic_, fComment_, fSize_, fFile_, fArc_, fAlter_;
    RowTexts texts_;
    std::string member_;
    QByteArray genre_;
    // Node-based maps: a Target keeps pointers into them while others are added.
    std::unordered_map<QString, Linked> present_;
    std::unordered_map<QString, std::unique_ptr<LibraryArchive>> archives_;
    std::unordered_map<std::string, QString, BytesHash, std::equal_to<>> topics_;
    InpxCounts counts_;
};

} // namespace

std::unique_ptr<ArchiveScan> scanArchives(const QString& indexPath, const QStringList& listNames,
                                          const InpxOptions& options)
{
    return std::make_unique<ArchiveScan>(listArchives(listNames, libraryOf(indexPath, options)));
}

std::unique_ptr<ArchiveScan> scanArchives(const InpxIndex& index, const InpxOptions& options)
{
    return scanArchives(index.path, listNamesOf(index), options);
}

InpxCounts importInpx(const InpxIndex& index, const InpxOptions& options, ImportSink& sink, ArchiveScan* scan)
{
    std::unique_ptr<ArchiveScan> own;
    if (!scan) {
        own = scanArchives(index, options);
        scan = own.get();
    }
    return Importer(index, options, sink, *scan).run();
}

bool archivesBesideIndex(const InpxIndex& index)
{
    const std::vector<QString> paths = listArchives(listNamesOf(index), libraryOf(index.path, {}));
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo(path).isFile(); });
}

} // namespace folianto::exchange::inpx
