// The OPDS server over a catalogue of a million rows: the root feed, pages of every list and a
// search, each answered whole (the feed's last byte made) from the request.

#include "catalogue/CatalogueRecord.h"
#include "engines/table/Dataset.h"
#include "server/HttpRequest.h"
#include "server/OpdsService.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace folianto;
namespace field = catalogue::field;

namespace {

// Not const, because main may lower it before makeCatalogue uses it.
int kRows = 1000000; // FOLIANTO_OPDS_ROWS may ask for fewer
std::unique_ptr<QTemporaryDir> folder;
// Globals, so that both outlive the benchmark runs. main resets the service before the folder that
// holds its catalogue file.
std::unique_ptr<server::OpdsService> service;

// 26 words taken three at a time give about 17,576 different titles.
const QStringList kWords = {"Тихий", "Красная", "Белые", "Последний", "Вечная", "Тёмные", "Золотой", "Старая",
                            "Дон", "роза", "ночи", "герой", "любовь", "аллеи", "телёнок", "крепость", "снег",
                            "звезда", "дорога", "берега", "дозор", "мельница", "мир", "волна", "ветер", "Ёлка"};
// 26 surnames, each with "АвторN" for N below 2300, give 59,800 possible authors, the 60,000 the
// comment below speaks of.
const QStringList kSurnames = {"Толстой", "Достоевский", "Чехов", "Пушкин", "Лермонтов", "Тургенев", "Гоголь",
                               "Бунин", "Шолохов", "Булгаков", "Пастернак", "Ахматова", "Цветаева", "Набоков",
                               "Куприн", "Горький", "Лесков", "Гончаров", "Островский", "Паустовский", "Платонов",
                               "Ефремов", "Asimov", "Clarke", "Lem", "Bradbury"};
const QStringList kTopics = {"Классика", "Фантастика", "Детектив", "Поэзия", "История", "Приключения", "Мемуары",
                             "Фэнтези", "Ужасы", "Юмор"};

// A catalogue as a big library gives it: 60,000 authors, each book in one of 120 archives.
QString makeCatalogue()
{
    // Assigning the global keeps the temporary directory alive after the function returns.
    folder = std::make_unique<QTemporaryDir>();
    table::Dataset ds;
    ds.setFieldDefs(catalogue::catalogueFieldDefs());
    ds.createEmpty();
    // The fixed seed makes every run build the same catalogue, so the fixed request targets below
    // meet the same rows each time.
    QRandomGenerator rng(7);
    auto pick = [&](const QStringList& l) { return l[int(rng.bounded(l.size()))]; };
    for (int i = 0; i < kRows; ++i) {
        ds.append();
        ds.setValue(field::BookName, QString(pick(kWords) + u' ' + pick(kWords) + u' ' + pick(kWords)));
        ds.setValue(field::Author, QString(pick(kSurnames) + QStringLiteral(" Автор%1").arg(rng.bounded(2300))));
        ds.setValue(field::Topic, pick(kTopics));
        // Rows go round the 120 archives, and Arc numbers a row within its archive: i = 250 gives
        // lib-10.zip with Arc 2.
        ds.setValue(field::FileName, QStringLiteral("/library/lib-%1.zip").arg(i % 120));
        ds.setValue(field::Arc, i / 120 % 30000);
        // About one row in 50, some 20,000 of a million, gets a last-read date within 2000 days of
        // 2020-01-01 and a percent from 0 to 100.
        if (rng.bounded(50) == 0) {
            ds.setValue(field::Last, QDate(2020, 1, 1).addDays(rng.bounded(2000)));
            ds.setValue(field::Percent, int(rng.bounded(101)));
        }
        ds.post();
    }
    const QString path = folder->filePath(QStringLiteral("million.bon"));
    ds.saveToFile(path);
    return path;
}

// A bare GET head with an empty header block is parsed by the server's own reader.
server::HttpRequest request(const QByteArray& target)
{
    QByteArray head = "GET " + target + " HTTP/1.1\r\n\r\n";
    server::HttpRequestReader reader;
    reader.read(head);
    return reader.request();
}

void answer(benchmark::State& state, const QByteArray& target)
{
    // The request is parsed once, outside the timed loop, so only handle() is measured.
    const server::HttpRequest r = request(target);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const server::HttpResponse response = service->handle(r);
        // A status other than 200 marks the benchmark as failed, with the target as the message.
        if (response.status != 200)
            state.SkipWithError(target.constData());
        bytes = response.body.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

void BM_Root(benchmark::State& s) { answer(s, "/opds"); }
void BM_AuthorLetters(benchmark::State& s) { answer(s, "/opds/authors"); }
// Targets are percent-encoded UTF-8, and page asks for a page deep in the list.
void BM_AuthorsUnderALetter(benchmark::State& s) { answer(s, "/opds/authors/%D0%A2?page=20"); }
void BM_BooksOfAnAuthor(benchmark::State& s) { answer(s, "/opds/author/%D0%A2%D0%BE%D0%BB%D1%81%D1%82%D0%BE%D0%B9%20%D0%90%D0%B2%D1%82%D0%BE%D1%8017"); }
void BM_TitlesUnderALetter(benchmark::State& s) { answer(s, "/opds/titles/%D0%97?page=500"); }
void BM_Topics(benchmark::State& s) { answer(s, "/opds/topics"); }
void BM_BooksOfATopic(benchmark::State& s) { answer(s, "/opds/topic/%D0%AE%D0%BC%D0%BE%D1%80?page=1000"); }
void BM_ReadingNow(benchmark::State& s) { answer(s, "/opds/reading"); }
void BM_SearchOneWord(benchmark::State& s) { answer(s, "/opds/search?q=%D1%91%D0%BB%D0%BA%D0%B0"); }
void BM_SearchTwoWords(benchmark::State& s) { answer(s, "/opds/search?q=%D0%BC%D0%B8%D1%80+%D0%BB%D0%B5%D0%BC"); }

BENCHMARK(BM_Root)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AuthorLetters)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AuthorsUnderALetter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BooksOfAnAuthor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TitlesUnderALetter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Topics)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BooksOfATopic)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadingNow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchOneWord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Only a positive value replaces the default.
    if (const int rows = qEnvironmentVariableIntValue("FOLIANTO_OPDS_ROWS"); rows > 0)
        kRows = rows;
    const QString file = makeCatalogue();
    service = std::make_unique<server::OpdsService>(file, server::OpdsService::Access{});
    QElapsedTimer loading;
    loading.start();
    // Loading and indexing are done here, before any benchmark runs, and timed on their own.
    service->library().refresh();
    std::fprintf(stderr, "catalogue of %d rows loaded and indexed for the feeds in %lld ms\n", kRows, loading.elapsed());
    // Initialize takes the benchmark library's flags from argv after QCoreApplication has seen
    // them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The service goes first, since its catalogue file lies in the folder.
    service.reset();
    folder.reset();
    return 0;
}
