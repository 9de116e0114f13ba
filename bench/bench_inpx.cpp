// The INPX import of a library dump: 600,000 books in 120 archives of 5,000 members each,
// imported into an empty catalogue with its single write; and imported again over the full
// catalogue (opened from its file) when nothing is new.
//
// With FOLIANTO_INPX_LIBRARY=DIR the library is made in DIR and kept there, with DIR/rows.tsv
// holding the same rows for `folianto-cat load`, so that the whole processes can be compared:
//   hyperfine 'folianto-cat import-inpx /tmp/a.bon DIR/library.inpx' 'folianto-cat load /tmp/b.bon < DIR/rows.tsv'

#include "QtBenchMain.h"
#include "catalogue/CatalogueRecord.h"
#include "engines/fb2/Fb2Genres.h"
#include "engines/table/Dataset.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/InpxImport.h"
#include "exchange/inpx/LibraryReadAhead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

using namespace folianto;
using namespace folianto::exchange;

namespace {

// The archive count times the members per archive gives the 600,000 books, and each archive's name
// is built from the number of its first book.
constexpr int kArchives = 120;
constexpr int kPerArchive = 5000;

// bookAt picks from these arrays with n % 10, n % 14 and n % 9, so a change to an array's length
// needs the matching modulus changed too.
const char* const kGenres[] = {"prose_classic", "sf", "det_classic", "love_contemporary", "adv_history", "poetry",
                               "sf_fantasy", "nonf_biography", "humor", "child_tale"};
const char* const kSurnames[] = {"Толстой", "Достоевский", "Чехов", "Пушкин", "Лермонтов", "Тургенев", "Гоголь",
                                 "Бунин", "Шолохов", "Булгаков", "Пастернак", "Ахматова", "Цветаева", "Набоков"};
const char* const kNames[] = {"Лев", "Фёдор", "Антон", "Александр", "Михаил", "Иван", "Николай", "Борис", "Анна"};

// The static temporary directory is made on the first call even when the environment variable is
// set, and it is removed at exit; a directory named by the variable is used as it is and left in
// place.
QString libraryDir()
{
    static QTemporaryDir temp;
    const QByteArray kept = qgetenv("FOLIANTO_INPX_LIBRARY");
    return kept.isEmpty() ? temp.path() : QString::fromLocal8Bit(kept);
}

// Raw INP field values as bytes: each author is surname, name and patronymic separated by commas
// and ended by ':', and the genre is ended by ':' as well.
struct Book {
    QByteArray author, genre, title, series, serno, file, size, del;
};

// Books are a pure function of n. For n = 14 the authors are "Толстой,Иван" and, since 14 % 7 ==
// 0, also "Чехов,Михаил"; 14 % 3 != 0 gives the longer title and no series; the file is "100014",
// the size 50000 + 518 = 50518, and del is "0".
Book bookAt(int n)
{
    Book b;
    b.author = QByteArray(kSurnames[n % 14]) + ',' + kNames[n % 9] + ",Отчество:";
    if (n % 7 == 0)
        b.author += QByteArray(kSurnames[(n / 7) % 14]) + ',' + kNames[(n / 3) % 9] + ",:";
    b.genre = QByteArray(kGenres[n % 10]) + ':';
    b.title = "Книга номер " + QByteArray::number(n) + (n % 3 ? " о дальних странах" : "");
    // Only every third book has a series. A serno of "0" (n = 60, say) makes the rows.tsv comment
    // the series name alone.
    if (n % 3 == 0) {
        b.series = "Серия " + QByteArray::number(n % 1000);
        b.serno = QByteArray::number(n % 20);
    }
    b.file = QByteArray::number(100000 + n);
    b.size = QByteArray::number(50000 + (n * 37) % 900000);
    // Every 50th book is marked deleted: 12,000 of the 600,000. It is still written to its .inp
    // but left out of rows.tsv.
    b.del = n % 50 == 0 ? "1" : "0";
    return b;
}

// Members are stored; the book lists deflated, as the dumps publish them (inflating them is
// part of every import).
void addBuffer(zip_t* za, const QByteArray& name, const QByteArray& data, bool deflate = false)
{
    // At least one byte is allocated so that an empty buffer still gets a real pointer. libzip
    // reads its sources only at zip_close, so the data is copied here, and the final argument of 1
    // hands the copy to libzip to free.
    void* copy = std::malloc(size_t(qMax<qsizetype>(1, data.size())));
    std::memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1);
    const zip_int64_t i = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
    if (i < 0)
        std::abort();
    // Compression is set per member index; members are stored unless deflate is asked for.
    zip_set_file_compression(za, zip_uint64_t(i), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
}

// The archives, the index and rows.tsv, made once (kept when they are there already).
QString library()
{
    // The lambda runs once per process for both benchmarks, and only the existence of library.inpx
    // decides whether anything is built.
    static const QString index = [] {
        const QString dir = libraryDir();
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/library.inpx");
        if (QFile::exists(path))
            return path;
        int error = 0;
        zip_t* inpx = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        addBuffer(inpx, "collection.info", "Библиотека для замеров\r\n");
        addBuffer(inpx, "version.info", "20260101\r\n");
        QFile rows(dir + QStringLiteral("/rows.tsv"));
        if (!rows.open(QIODevice::WriteOnly))
            std::abort();
        // The header's columns match the fields each row writes below: title, authors, topic,
        // comment, size, archive path, member index and an empty last field.
        rows.write("_BookName\t_Author\t_Topic\t_Comment\t_Size\t_FileName\t_Arc\t_Alter\n");
        for (int a = 0; a < kArchives; ++a) {
            // For a = 3 the first book is 15000, so the archive is "fb2-015000".
            const QByteArray name = "fb2-" + QByteArray::number(a * kPerArchive).rightJustified(6, '0');
            const QByteArray archivePath = QFile::encodeName(dir) + '/' + name + ".zip";
            zip_t* za = zip_open(archivePath.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QByteArray lines;
            for (int i = 0; i < kPerArchive; ++i) {
                const int n = a * kPerArchive + i;
                const Book b = bookAt(n);
                addBuffer(za, b.file + ".fb2", "<FictionBook/>");
                // Fourteen fields joined by \x04, with one more \x04 and CRLF after the last. The
                // book number n is the eighth field.
                lines += QList<QByteArray>{b.author, b.genre, b.title, b.series, b.serno, b.file, b.size,
                                           QByteArray::number(n), b.del, "fb2", "2020-01-01", "ru", "", ""}
                             .join('\x04')
                    + "\x04\r\n";
                if (b.del == "1")
                    continue;
                // The TSV author is the surname before the first comma plus the name, without a
                // patronymic: for n = 14 this gives "Толстой Иван, Чехов Михаил".
                const QString author = QString::fromUtf8(b.author.left(b.author.indexOf(',')) + ' '
                                                         + QByteArray(kNames[n % 9]));
                QString authors = author;
                if (n % 7 == 0)
                    authors += QStringLiteral(", ") + QString::fromUtf8(kSurnames[(n / 7) % 14]) + u' '
                        + QString::fromUtf8(kNames[(n / 3) % 9]);
                // For n = 3 the series is "Серия 3" and serno is "3", giving "Серия 3 № 3".
                const QByteArray comment = b.series.isEmpty() ? QByteArray()
                    : b.serno == "0"                          ? b.series
                                                              : b.series + " № " + b.serno;
                // The genre code goes out as its display name from fb2::genreName. The archive is
                // identified by its full path and the book by its member index i.
                rows.write(b.title + '\t' + authors.toUtf8() + '\t' + fb2::genreName(QString::fromLatin1(kGenres[n % 10])).toUtf8() + '\t' + comment + '\t' + b.size
                           + '\t' + archivePath + '\t' + QByteArray::number(i) + "\t\n");
            }
            // Any failure to write an archive or the index ends the run.
            if (zip_close(za) != 0)
                std::abort();
            // Each archive's book list goes into the index under the archive's own name, deflated.
            addBuffer(inpx, name + ".inp", lines, true);
        }
        if (zip_close(inpx) != 0)
            std::abort();
        return path;
    }();
    return index;
}

// The field definitions have to be set before createEmpty.
void newCatalogue(table::Dataset& ds)
{
    ds.setFieldDefs(catalogue::catalogueFieldDefs());
    ds.createEmpty();
}

// Each iteration imports the whole index into a new empty catalogue and saves it. The save is
// timed too, and three single-iteration repetitions are reported only as aggregates.
void BM_InpxImport(benchmark::State& state)
{
    const QString index = library();
    const QString out = libraryDir() + QStringLiteral("/imported.bon");
    int added = 0;
    for (auto _ : state) {
        table::Dataset ds;
        newCatalogue(ds);
        TableSink sink(ds);
        added = inpx::importInpx(inpx::InpxIndex::read(index), {}, sink).added;
        ds.saveToFile(out);
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_InpxImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// full.bon is built untimed only when it is missing. A full.bon left in a kept directory is reused
// without any check against the index.
void BM_InpxImportAgainNothingNew(benchmark::State& state)
{
    const QString index = library();
    const QString full = libraryDir() + QStringLiteral("/full.bon");
    if (!QFile::exists(full)) {
        table::Dataset ds;
        newCatalogue(ds);
        TableSink sink(ds);
        inpx::importInpx(inpx::InpxIndex::read(index), {}, sink);
        ds.saveToFile(full);
    }
    // The counter stays at -1 if no iteration ran.
    int added = -1;
    for (auto _ : state) {
        // As folianto-cat does it: the index and the directories are read while the catalogue opens.
        inpx::LibraryReadAhead ahead(index, {});
        // The catalogue is opened from full.bon while the read-ahead object reads the index and
        // scans the directories.
        table::Dataset ds;
        ds.setFieldDefs(catalogue::catalogueFieldDefs());
        ds.setFileName(full);
        ds.open();
        TableSink sink(ds);
        // The read-ahead's index and scan are passed in, so the import does not read them again.
        // 'added' counts what the import found new in a catalogue that already holds every book.
        added = inpx::importInpx(ahead.index(), {}, sink, ahead.scan()).added;
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_InpxImportAgainNothingNew)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
