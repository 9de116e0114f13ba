// The catalogue view's commands at 100,000 rows, through the command classes and the grid's
// model on the offscreen platform: a title click with its repaint, the cell filter, a composed
// filter of three conditions, find, and rebuilding the topic cache.

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/CatalogueViewCommands.h"
#include "catalogue/CatalogueViewHost.h"
#include "catalogue/GridLook.h"
#include "catalogue/TopicCache.h"
#include "engines/table/DatasetModel.h"
#include "util/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include "BenchStand.h"
#include "QtBenchMain.h"
#include <benchmark/benchmark.h>


using namespace folianto;
using namespace folianto::catalogue;

namespace {

// Number of rows in the generated catalogue; every benchmark shares the one catalogue built with
// this count.
constexpr int kRows = 100000;

// rememberedSort and setRememberedSort share indName, so a sort chosen by a title click is read
// back by later commands; filterConditions returns whatever a benchmark puts in conditions.
struct CatalogueWindow final : bench::QuietCatalogueHost, CatalogueViewHost {
    QString rememberedSort() const override { return indName; }
    void setRememberedSort(const QString& name) override { indName = name; }
    QStringList sortFields() const override { return {}; }
    QStringList filterConditions() const override { return conditions; }
    // The guard is never raised, so every title click in the loop is acted on.
    bool titleClickGuard() const override { return false; }
    void armTitleClickGuard() override {}

    QStringList conditions;
};

// The file is built once per process. The static temporary folder outlives every caller, and the
// fixed seed 7 gives the same rows on every run.
QString catalogueFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QStringList words = QString::fromUtf8("Тихий Дон Красная роза Белые ночи Последний герой Вечная любовь "
                                                    "Тёмные аллеи Золотой телёнок Старая крепость Горячий снег")
                                      .split(u' ');
        const QStringList authors = QString::fromUtf8("Толстой Чехов Пушкин Гоголь Бунин Куприн Лесков").split(u' ');
        table::Dataset ds;
        ds.setFieldDefs(catalogueFieldDefs());
        ds.createEmpty();
        QRandomGenerator rng(7);
        for (int i = 0; i < kRows; ++i) {
            ds.append();
            ds.setValue(field::BookName, QString(words[int(rng.bounded(words.size()))] + u' '
                                                 + words[int(rng.bounded(words.size()))] + u' ' + QString::number(i)));
            ds.setValue(field::Author, authors[int(rng.bounded(authors.size()))]);
            // 300 topics, each also met in upper case.
            const QString topic = QStringLiteral("Тема %1").arg(rng.bounded(300));
            ds.setValue(field::Topic, rng.bounded(2) ? topic : topic.toUpper());
            ds.setValue(field::Size, int(rng.bounded(100000)));
            // bounded excludes its bound, so percent runs from 0 to 100 and size from 0 to 99,999.
            ds.setValue(field::Percent, int(rng.bounded(101)));
            ds.post();
        }
        const QString file = dir.filePath(QStringLiteral("view.bon"));
        ds.saveToFile(file);
        return file;
    }();
    return path;
}

// The action has no parent, so its caller owns it; this is why View deletes all three.
QAction* filterItem(int tag)
{
    auto* a = new QAction(QStringLiteral("&Фильтр"));
    a->setCheckable(true);
    a->setProperty("tag", tag);
    return a;
}

// A single window serves all benchmarks. Members are built in declaration order, so the catalogue
// and the model over its dataset exist before the constructor body runs.
struct View {
    CatalogueWindow window;
    Catalogue catalogue{window};
    QTableView grid;
    table::DatasetModel model{catalogue.Ds()};
    QComboBox topicBox;
    TopicCache topics{topicBox};
    QAction* mpFilter = filterItem(0);
    QAction* mpFiltGroup = filterItem(1);
    QAction* mFilter = filterItem(0);
    std::unique_ptr<CatalogueViewCommands> commands;
    bench::FixedAnswers answers; // input boxes get the find pattern

    View()
    {
        // Installed before the catalogue opens, so any prompt during the run gets the fixed
        // answers; the destructor uninstalls it.
        util::setInteraction(&answers);
        catalogue.OpenCatalogue(catalogueFile());
        catalogue.setCaseSensitive(false);
        model.setHeaderTitles(catalogueColumnTitles());
        grid.setModel(&model);
        installGridLook(grid, catalogue.Ds(), [] { return false; });
        grid.resize(1000, 700);
        grid.show();
        commands = std::make_unique<CatalogueViewCommands>(
            catalogue, CatalogueViewControls{grid, {*mpFilter, *mpFiltGroup, *mFilter}, topics}, window);
    }
    ~View()
    {
        util::setInteraction(nullptr);
        delete mpFilter;
        delete mpFiltGroup;
        delete mFilter;
    }
    void selectColumn(const QString& name)
    {
        table::Dataset& ds = catalogue.Ds();
        // Moves the current cell to the dataset's current record in column `name`; recNo is
        // treated as one-based and clamped to row 0.
        grid.setCurrentIndex(model.index(std::max(ds.recNo() - 1, 0), ds.fieldIndex(name)));
    }
    void click(QAction* a)
    {
        // The check is flipped first, as a menu click would do, and then the matching handler
        // runs; any action other than the two named ones goes to mpFilterClick.
        a->setChecked(!a->isChecked());
        if (a == mpFiltGroup)
            commands->filter().mpFiltGroupClick();
        else if (a == mFilter)
            commands->filter().mFilterClick();
        else
            commands->filter().mpFilterClick();
    }
};

View& view()
{
    // Built on the first benchmark's call, after runQtBenchmarks has created the QApplication, and
    // then shared by all benchmarks.
    static View v;
    return v;
}

void BM_TitleClickSortAndRepaint(benchmark::State& state)
{
    View& v = view();
    const int author = v.catalogue.Ds().fieldIndex(field::Author);
    const int title = v.catalogue.Ds().fieldIndex(field::BookName);
    int i = 0;
    for (auto _ : state) {
        // Alternating author and title makes each iteration change the sort instead of repeating
        // it; the synchronous repaints put the drawing inside the measured time.
        v.commands->sort().DBGTitleClick(i++ % 2 ? title : author);
        v.grid.viewport()->repaint();
        v.grid.horizontalHeader()->viewport()->repaint();
    }
}

void BM_CellFilter(benchmark::State& state)
{
    View& v = view();
    v.catalogue.Ds().first();
    v.selectColumn(field::Author);
    for (auto _ : state) {
        // Only switching the filter on is timed. Switching it off and reselecting the author cell
        // run paused, so each iteration starts from the full catalogue.
        v.click(v.mpFilter); // on
        state.PauseTiming();
        v.click(v.mpFilter); // off
        v.selectColumn(field::Author);
        state.ResumeTiming();
    }
}

void BM_ComposedFilterOfThreeConditions(benchmark::State& state)
{
    View& v = view();
    // The conditions are set once; the composed filter reads them back through filterConditions on
    // every click.
    v.window.conditions = {QStringLiteral(" _Author='Пушкин'"), QStringLiteral("and _Size > '20000'"),
                           QStringLiteral("or _BookName like '%роза%'")};
    for (auto _ : state) {
        v.click(v.mpFiltGroup); // on
        state.PauseTiming();
        v.click(v.mpFiltGroup); // off
        state.ResumeTiming();
    }
}

void BM_Find(benchmark::State& state)
{
    View& v = view();
    v.answers.text = QStringLiteral("снег снег 9999"); // far down the title order
    for (auto _ : state) {
        state.PauseTiming();
        // Each find starts paused from the first record in the title column, so only the search
        // itself is timed.
        v.catalogue.Ds().first();
        v.selectColumn(field::BookName);
        state.ResumeTiming();
        v.commands->filter().mpFindClick();
    }
}

void BM_RebuildTopicCache(benchmark::State& state)
{
    View& v = view();
    // Passing the size to DoNotOptimize keeps the rebuild from being optimized away.
    for (auto _ : state)
        benchmark::DoNotOptimize(v.topics.rebuild(v.catalogue.Ds()).size());
}

// Five repetitions, measured in milliseconds and reported only as aggregates, as for every
// benchmark below.
BENCHMARK(BM_TitleClickSortAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CellFilter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposedFilterOfThreeConditions)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RebuildTopicCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
