// The text index: indexing 1,000 books of 300 KB in every format (plain text in four encodings,
// RTF, FictionBook plain and zipped), bringing up to date an index of 10,000 unchanged books,
// and a query over those 10,000 books.
#include "catalogue/CatalogueRecord.h"
#include "engines/archive/Vzp.h"
#include "engines/codepage/CodePages.h"
#include "engines/table/Dataset.h"
#include "search/CatalogueBooks.h"
#include "search/TextIndex.h"

#include "QtBenchMain.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using namespace folianto;

// Words as prose has them: a few hundred common words make half the text, a long tail of
// rarer ones (made of syllables) the rest, and the sea words of the queries are rare.
const QStringList& commonWords()
{
    static const QStringList words = QStringLiteral(
        "дом река лес поле дорога город деревня окно дверь стол книга письмо ночь день утро вечер зима лето "
        "весна осень солнце луна звезда берег ветер дождь снег туман гроза гром молния и в не на он она они "
        "старик мальчик девочка женщина мужчина учитель доктор солдат капитан купец крестьянин барин что как "
        "шёл пришёл увидел сказал подумал ответил спросил вернулся уехал остался молчал смеялся плакал его "
        "большой маленький старый новый тёмный светлый тихий громкий долгий короткий холодный тёплый с по "
        "медленно быстро тихо громко долго вдруг снова опять уже ещё всегда никогда иногда наконец к за")
                                          .split(u' ', Qt::SkipEmptyParts);
    return words;
}

const QStringList& rareWords()
{
    static const QStringList words = QStringLiteral(
        "кашалот кит гарпун палуба мачта якорь волна буря остров маяк гавань пристань матрос боцман парус")
                                          .split(u' ', Qt::SkipEmptyParts);
    return words;
}

const QStringList& tailWords()
{
    static const QStringList words = [] {
        const QStringList syllables = QStringLiteral("ба ве го да же зи ко ло му на пе ро са ти фу ха це чи ша ры ню як ём ист ор ан ель")
                                          .split(u' ');
        QStringList w;
        QRandomGenerator rng(7);
        while (w.size() < 30000) {
            QString word;
            for (int n = 2 + int(rng.bounded(3u)); n > 0; --n)
                word += syllables[int(rng.bounded(quint32(syllables.size())))];
            w += word;
        }
        return w;
    }();
    return words;
}

QString nextWord(QRandomGenerator& rng)
{
    const quint32 pick = rng.bounded(1000u);
    if (pick < 2)
        return rareWords()[int(rng.bounded(quint32(rareWords().size())))];
    if (pick < 500)
        return commonWords()[int(rng.bounded(quint32(commonWords().size())))];
    // Skewed toward the head of the tail, as word frequencies are.
    const quint32 n = quint32(tailWords().size());
    return tailWords()[int(rng.bounded(rng.bounded(n) + 1))];
}

QString prose(qsizetype length, quint32 seed)
{
    QRandomGenerator rng(seed);
    QString text;
    text.reserve(length + 100);
    int inSentence = 0;
    while (text.size() < length) {
        QString w = nextWord(rng);
        if (inSentence == 0)
            w[0] = w[0].toUpper();
        text += w;
        if (++inSentence > 6 + int(rng.bounded(10u))) {
            text += rng.bounded(8u) == 0 ? QStringLiteral(".\r\n") : QStringLiteral(". ");
            inSentence = 0;
        } else {
            text += u' ';
        }
    }
    return text;
}

QByteArray rtf(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251 ";
    for (const char b : codepage::toCp1251(text))
        out += quint8(b) < 0x80 ? QByteArray(1, b) : "\\'" + QByteArray::number(quint8(b), 16);
    return out + "}";
}

QByteArray fb2(const QString& text)
{
    QByteArray body;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        body += "<p>" + line.toUtf8() + "</p>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook><body><section>" + body +
           "</section></body></FictionBook>";
}

// Writes book number i of about `size` bytes in the format i stands for; returns its link.
QString writeBook(const QDir& dir, int i, qsizetype size)
{
    const int format = i % 7;
    const QString base = dir.filePath(QStringLiteral("b%1").arg(i));
    QByteArray bytes;
    QString name = base + QStringLiteral(".txt");
    switch (format) {
    case 0: bytes = codepage::toCp1251(prose(size, i)); break;
    case 1: bytes = codepage::toCp866(prose(size, i)); break;
    case 2: bytes = codepage::toKoi8r(prose(size, i)); break;
    case 3: bytes = prose(size / 2 + size / 8, i).toUtf8(); break; // two bytes a letter
    case 4: bytes = rtf(prose(size / 4, i)), name = base + QStringLiteral(".rtf"); break; // four bytes a letter
    default: bytes = fb2(prose(format == 5 ? size / 2 : size * 3 / 2, i)), name = base + QStringLiteral(".fb2"); break;
    }
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    if (format == 6) { // zipped: its text is about three times the archive's size
        archive::Vzp vzp;
        vzp.setArchiveName(base + QStringLiteral(".zip"));
        vzp.setRootFolder(dir.path());
        vzp.filesToProcess() = QStringList{name};
        vzp.pack();
        QFile::remove(name);
        name = base + QStringLiteral(".zip");
    }
    return name;
}

struct Library {
    QTemporaryDir dir;
    QString catalogue;
    qint64 bytes = 0;
};

std::unique_ptr<Library> makeLibrary(int books, qsizetype size)
{
    auto lib = std::make_unique<Library>();
    QDir folder(lib->dir.path());
    folder.mkpath(QStringLiteral("books"));
    table::Dataset ds;
    ds.setFieldDefs(catalogue::catalogueFieldDefs());
    ds.createEmpty();
    for (int i = 0; i < books; ++i) {
        const QString file = writeBook(QDir(folder.filePath(QStringLiteral("books"))), i, size);
        lib->bytes += QFileInfo(file).size();
        ds.append();
        ds.setValue(catalogue::field::BookName, QStringLiteral("Книга %1").arg(i));
        ds.setValue(catalogue::field::FileName, file);
        ds.post();
    }
    lib->catalogue = folder.filePath(QStringLiteral("lib.bon"));
    ds.saveToFile(lib->catalogue);
    return lib;
}

search::CatalogueBooks booksOf(const QString& catalogue)
{
    table::Dataset ds;
    ds.setFileName(catalogue);
    ds.open();
    return search::catalogueBooks(ds, catalogue);
}

QString cacheOf(const Library& lib)
{
    return lib.dir.filePath(QStringLiteral("cache"));
}

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_IndexThousandBooks(benchmark::State& state)
{
    static const std::unique_ptr<Library> lib = makeLibrary(1000, 300 * 1024);
    double writer = 0, all = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(cacheOf(*lib)).removeRecursively();
        state.ResumeTiming();
        const double writerStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), allStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        search::TextIndex index(lib->catalogue, cacheOf(*lib));
        const search::IndexCounts c = index.update(booksOf(lib->catalogue).books);
        writer += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - writerStart;
        all += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - allStart;
        if (c.indexed != 1000)
            state.SkipWithError("not every book was indexed");
    }
    state.SetBytesProcessed(state.iterations() * lib->bytes);
    // The CPU time of the thread that writes the index and of the one that reads the books:
    // on a machine whose two cores are free the time on the clock is about the larger one.
    state.counters["writer_cpu_s"] = writer / double(state.iterations());
    state.counters["reader_cpu_s"] = (all - writer) / double(state.iterations());
    state.counters["MB_in_books"] = double(lib->bytes) / 1e6;
}
// Books are read on a thread of their own while the index is written: the rate is of the
// time on the clock, and the CPU time is the whole process's.
BENCHMARK(BM_IndexThousandBooks)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

const Library& tenThousand()
{
    static const std::unique_ptr<Library> lib = [] {
        auto l = makeLibrary(10000, 8 * 1024);
        search::TextIndex(l->catalogue, cacheOf(*l)).update(booksOf(l->catalogue).books);
        return l;
    }();
    return *lib;
}

void BM_ReindexTenThousandUnchanged(benchmark::State& state)
{
    const Library& lib = tenThousand();
    for (auto _ : state) {
        search::TextIndex index(lib.catalogue, cacheOf(lib));
        const search::IndexCounts c = index.update(booksOf(lib.catalogue).books);
        if (c.unchanged != 10000)
            state.SkipWithError("books were read again");
    }
}
BENCHMARK(BM_ReindexTenThousandUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QueryTenThousand(benchmark::State& state)
{
    const Library& lib = tenThousand();
    // Two rare words; a phrase of common words; three rare words; two common words.
    const QString queries[] = {QStringLiteral("кашалоты гарпун"), QStringLiteral("\"старый капитан\""),
                               QStringLiteral("маяк буря матрос"), QStringLiteral("дорога ночь")};
    const QString query = queries[state.range(0)];
    for (auto _ : state) {
        const search::SearchResult r = search::TextIndex(lib.catalogue, cacheOf(lib)).search(query);
        benchmark::DoNotOptimize(r.hits.size());
    }
}
BENCHMARK(BM_QueryTenThousand)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
