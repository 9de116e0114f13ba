// EPUB budgets: opening a 2 MB EPUB (about 1.5 million characters in 60 chapters) in the rich
// view (1 s); reading the descriptions of 10,000 EPUB files (3 s).

#include "QtBenchMain.h"
#include "engines/epub/EpubBook.h"
#include "exchange/BookDescription.h"
#include "reader/ReadingViews.h"
#include "tests/support/EpubFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Function-local static, so the folder is made on first use and its books stay for every
// repetition until the program exits.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QStringList kWords = QStringLiteral(
    "мороз солнце день чудесный ещё ты дремлешь друг прелестный пора красавица проснись открой сомкнуты "
    "негой взоры навстречу северной авроры звездою севера явись вечор помнишь вьюга злилась мутном небе "
    "мгла носилась луна как бледное пятно сквозь тучи мрачные желтела печальная сидела").split(u' ');

// A chapter of `chars` characters of prose in paragraphs, with emphasis and a note link.
QByteArray chapter(int number, int chars, QRandomGenerator& random)
{
    QString body = QStringLiteral("<h2 id=\"h\">Глава %1</h2>").arg(number);
    // Counts only the chosen words, not the markup, so the chapter's XHTML runs well past chars;
    // the loop ends with the first paragraph that reaches it.
    int shown = 0;
    while (shown < chars) {
        QString paragraph;
        for (int w = 0; w < 60; ++w)
            paragraph += kWords.at(random.bounded(int(kWords.size()))) + u' ';
        shown += int(paragraph.size());
        // Links to the next chapter, wrapping at 60: chapter 5 points at c6.xhtml#h and chapter 60
        // at c1.xhtml#h, the id each heading carries.
        body += QStringLiteral("<p class=\"text\">%1<em>%2</em> <a href=\"c%3.xhtml#h\">→</a></p>")
                    .arg(paragraph, kWords.at(random.bounded(int(kWords.size()))))
                    .arg(number % 60 + 1);
    }
    return folianto::test::xhtml(body, QStringLiteral("<title>Глава</title><link rel=\"stylesheet\" href=\"s.css\"/>"));
}

QByteArray noisyPng(int width, int height)
{
    // Random pixels leave PNG little to compress, so the picture stays large; seed 7 makes it the
    // same on each call.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString bigBook()
{
    folianto::test::EpubSpec spec;
    spec.metadata = QStringLiteral("<dc:title>Большая книга</dc:title>");
    // One seeded generator runs through all 60 chapters, so the book is the same on every run.
    QRandomGenerator random(42);
    for (int c = 1; c <= 60; ++c)
        spec.chapters.append({QStringLiteral("c%1").arg(c), QStringLiteral("c%1.xhtml").arg(c), chapter(c, 25'000, random)});
    // A chapter has one heading, so the picture lands only before the first chapter's heading.
    spec.chapters[0].content.replace("<h2", "<p><img src=\"cover.png\"/></p><h2");
    spec.extra.append({QStringLiteral("OEBPS/cover.png"), noisyPng(900, 620)});
    const QString path = scratch().filePath(QStringLiteral("big.epub"));
    folianto::test::writeEpub(path, spec);
    return path;
}

void BM_OpenEpubInRichView(benchmark::State& state)
{
    static const QString path = bigBook();
    folianto::reader::ReadingViews views;
    // Sized and shown so the rich view has a real width for the picture limit and the layout.
    views.resize(900, 700);
    views.show();
    for (auto _ : state) {
        folianto::epub::RenderLimits limits;
        limits.imageWidth = views.richView().pictureWidth();
        folianto::epub::EpubResult result{};
        views.showRichDocument([&](QTextDocument& doc) { result = folianto::epub::readEpubInto(path, doc, limits); });
        views.restorePosition(views.richView().textLength() / 2); // lays the text out up to there
        QApplication::processEvents();
        // Any result but Shown marks the run skipped instead of timing a partial book.
        if (result != folianto::epub::EpubResult::Shown)
            state.SkipWithError("the book was not shown whole");
    }
    // Read after the loop, from the last iteration's document.
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.counters["chars"] = double(views.richView().textLength());
}
BENCHMARK(BM_OpenEpubInRichView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadDescriptionsOf10000Epubs(benchmark::State& state)
{
    // Written once in the static's initialiser and reused by all repetitions; each file is a
    // three-chapter book whose series index is its number plus one.
    static const QStringList paths = [] {
        QDir(scratch().path()).mkdir(QStringLiteral("many"));
        QStringList list;
        for (int i = 0; i < 10000; ++i) {
            folianto::test::EpubSpec spec = folianto::test::simpleBook(
                3, QStringLiteral("<dc:title>Том %1</dc:title><dc:creator opf:file-as=\"Толстой, Лев\">Лев Толстой</dc:creator>"
                                  "<dc:subject>Проза</dc:subject><meta name=\"calibre:series\" content=\"Собрание\"/>"
                                  "<meta name=\"calibre:series_index\" content=\"%1\"/>")
                       .arg(i + 1));
            const QString path = scratch().filePath(QStringLiteral("many/%1.epub").arg(i));
            folianto::test::writeEpub(path, spec);
            list << path;
        }
        return list;
    }();
    for (auto _ : state) {
        int found = 0;
        for (const QString& path : paths)
            found += !folianto::exchange::readBookDescription(path).value_or(folianto::fb2::Fb2Description{}).series.isEmpty();
        if (found != paths.size())
            state.SkipWithError("a description was not read");
    }
}
BENCHMARK(BM_ReadDescriptionsOf10000Epubs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
