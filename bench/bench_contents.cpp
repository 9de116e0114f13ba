// The contents list of a book of 500 sections: made while the FictionBook is filled in (with
// and without the outline, to see what recording it costs) and shown as the dialog
// "Оглавление книги" with the current section selected.

#include "QtBenchMain.h"
#include "engines/fb2/Fb2Document.h"
#include "reader/ContentsPage.h"
#include "util/TFormTopic.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTreeWidget>

namespace {

constexpr int kSections = 500;

// Fifty parts of ten chapters, each chapter a few paragraphs long, with a note reference.
QByteArray bookOf500Sections()
{
    QString body;
    const QString paragraph = QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                             "В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</p>");
    for (int part = 0; part < kSections / 10; ++part) {
        body += QStringLiteral("<section><title><p>Часть %1</p></title>").arg(part + 1);
        for (int chapter = 0; chapter < 9; ++chapter) {
            body += QStringLiteral("<section><title><p>Глава %1.%2</p><p>Подзаголовок главы</p></title>")
                        .arg(part + 1)
                        .arg(chapter + 1);
            body += QStringLiteral("<p>Сноска<a l:href=\"#n%1\" type=\"note\">[%1]</a>.</p>").arg(part * 10 + chapter);
            body += paragraph.repeated(8) + QStringLiteral("</section>");
        }
        body += QStringLiteral("</section>");
    }
    QString notes;
    for (int n = 0; n < kSections; ++n)
        notes += QStringLiteral("<section id=\"n%1\"><p>Примечание %1.</p></section>").arg(n);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                          "xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info>"
                          "<book-title>Пятьсот разделов</book-title></title-info></description>"
                          "<body>%1</body><body name=\"notes\">%2</body></FictionBook>")
        .arg(body, notes)
        .toUtf8();
}

folianto::outline::BookOutline render(QByteArray bytes, bool withOutline)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextDocument doc;
    folianto::outline::BookOutline outline;
    folianto::fb2::readFb2Into(device, doc, {}, withOutline ? &outline : nullptr);
    return outline;
}

void BM_Fill500SectionFb2(benchmark::State& state)
{
    static const QByteArray book = bookOf500Sections();
    for (auto _ : state)
        benchmark::DoNotOptimize(render(book, state.range(0) != 0));
}
BENCHMARK(BM_Fill500SectionFb2)->ArgName("outline")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// What the command does once the book is shown: find the current section, fill the list, show
// the dialog and let it lay itself out and scroll to the selection.
void BM_ShowContentsOf500Sections(benchmark::State& state)
{
    static const folianto::outline::BookOutline outline = render(bookOf500Sections(), true);
    if (outline.entries().size() != size_t(kSections)) {
        state.SkipWithError("the book does not have 500 sections");
        return;
    }
    const qint64 position = outline.entries()[size_t(kSections * 3 / 4)].position + 10;
    for (auto _ : state) {
        using folianto::reader::ContentsPage;
        folianto::util::TFormTopic dialog;
        ContentsPage page(dialog.addPage(ContentsPage::name()));
        dialog.selectPage(ContentsPage::name());
        page.setValues({outline.entries(), outline.currentEntry(position)});
        dialog.setWindowTitle(ContentsPage::caption());
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.values());
        dialog.reject();
    }
}
BENCHMARK(BM_ShowContentsOf500Sections)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
