// Showing a 1,000,000-character part in the fast view with its position restored: the
// Windows-1251 bytes decoded, the view filled, the caret line put on top and the window painted.
#include "engines/codepage/CodePages.h"
#include "reader/ReadingViews.h"

#include "QtBenchMain.h"
#include <benchmark/benchmark.h>


namespace {

QByteArray russianPart(qsizetype size)
{
    const QByteArray line = folianto::codepage::toCp1251(
        QStringLiteral("Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства.\r\n"));
    QByteArray part;
    part.reserve(size);
    while (part.size() < size)
        part += line;
    part.truncate(size);
    return part;
}

void BM_ShowPartInFastView(benchmark::State& state)
{
    const QByteArray part = russianPart(1000000);
    folianto::reader::ReadingViews views;
    views.resize(700, 500);
    views.show();
    QApplication::processEvents();
    const qint64 position = part.size() * 2 / 3; // somewhere inside the part
    for (auto _ : state) {
        views.showFastText(folianto::codepage::fromCp1251(part));
        views.restorePosition(position);
        views.fastView().viewport()->repaint();
        benchmark::DoNotOptimize(views.fastView().topLine());
    }
    state.counters["topLine"] = views.fastView().topLine();
}
BENCHMARK(BM_ShowPartInFastView)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same million characters as one line without a blank or a line break (a damaged or
// machine-made text): the views lay out one line in time that grows with the square of its
// length, unless it is shown cut into pieces.
void BM_ShowLongLine(benchmark::State& state)
{
    const bool fast = state.range(0) != 0;
    const QString line = QString(1000000, QChar(u'ж'));
    folianto::reader::ReadingViews views;
    views.resize(700, 500);
    views.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (fast)
            views.showFastText(line);
        else
            views.showRichText(line);
        views.restorePosition(line.size() * 2 / 3);
        views.viewInUse()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(views.selectionStartPosition());
    }
}
BENCHMARK(BM_ShowLongLine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
