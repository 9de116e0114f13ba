// Unicode and FictionBook budgets: detecting the encoding of a 100 MB UTF-8 file (5 ms: only
// the sample is read), opening a 5 MB FictionBook novel in the rich view (1 s), reading the
// descriptions of 10,000 FictionBook files (2 s: only their heads).

#include "engines/codepage/TextDetect.h"
#include "engines/fb2/Fb2Description.h"
#include "engines/fb2/Fb2Document.h"
#include "reader/ReadingViews.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Function-local static folder shared by all benchmarks here, made on first use and kept until
// exit.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// 65 characters, 51 of them Cyrillic letters, so 116 bytes in UTF-8.
const QString kSentence = QStringLiteral("Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный. ");

// No error is checked; f flushes and closes when it goes out of scope, and the path is returned
// either way.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QString description(int n)
{
    // Stops after the description, leaving the FictionBook element open for the caller's body and
    // closing tag; the cover refers to the binary with id cover that novel appends.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook "
                          "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">"
                          "<description><title-info><genre>prose_classic</genre><author><first-name>Лев</first-name>"
                          "<last-name>Толстой</last-name></author><book-title>Том %1</book-title>"
                          "<annotation><p>%2</p></annotation><coverpage><image l:href=\"#cover\"/></coverpage>"
                          "</title-info></description>\n")
        .arg(n)
        .arg(kSentence.repeated(4));
}

// A novel of about `bytes` bytes: chapters of paragraphs with emphasis, a poem, a picture.
QByteArray novel(qsizetype bytes)
{
    QImage image(400, 600, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString xml = description(1) + QStringLiteral("<body><title><p>Том 1</p></title>");
    // QString size counts UTF-16 units; doubling it counts every character as two UTF-8 bytes,
    // which holds for Cyrillic letters but overstates the ASCII markup, so the text stops short of
    // bytes; the base64 picture is added after the loop.
    for (int chapter = 1; xml.size() * 2 < bytes; ++chapter) {
        xml += QStringLiteral("<section><title><p>Глава %1</p></title><epigraph><p>%2</p></epigraph>")
                   .arg(chapter)
                   .arg(kSentence);
        for (int p = 0; p < 40; ++p)
            xml += QStringLiteral("<p>%1<emphasis>%2</emphasis> %1</p>").arg(kSentence.repeated(3), kSentence);
        xml += QStringLiteral("<poem><stanza><v>%1</v><v>%1</v></stanza></poem></section>").arg(kSentence);
    }
    xml += QStringLiteral("</body><binary id=\"cover\" content-type=\"image/png\">%1</binary></FictionBook>\n")
               .arg(QString::fromLatin1(png.toBase64()));
    return xml.toUtf8();
}

void BM_DetectEncodingOf100MbUtf8(benchmark::State& state)
{
    // 100,000,000 / 120 gives 833,333 copies of the 116-byte sentence, about 96.7 MB; written once
    // and reused by every repetition.
    static const QString path = writeFile(QStringLiteral("big.txt"), kSentence.toUtf8().repeated(100'000'000 / 120));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(folianto::codepage::plainTextEncodingCode(file));
    }
}
BENCHMARK(BM_DetectEncodingOf100MbUtf8)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The worst case of the look past an ASCII head: no byte above 0x7F as far as it looks.
void BM_DetectEncodingOf100MbAscii(benchmark::State& state)
{
    // 4,761,904 copies of the 21-byte phrase make 99,999,984 bytes, all ASCII.
    static const QString path = writeFile(QStringLiteral("ascii.txt"), QByteArray("Plain English words. ").repeated(100'000'000 / 21));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(folianto::codepage::plainTextEncodingCode(file));
    }
}
BENCHMARK(BM_DetectEncodingOf100MbAscii)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The views need an application; made on first use, offscreen.
void ensureApplication()
{
    // Static because QApplication keeps references to argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "bench_fb2";
    static char* argv[] = {name, nullptr};
    // Statics are initialised in order on the first call, so the platform variable is set before
    // the QApplication below is constructed; the flag exists only to run qputenv there.
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)platform;
}

void BM_OpenFb2NovelInRichView(benchmark::State& state)
{
    // Needed here because this file uses BENCHMARK_MAIN, which makes no application, and widgets
    // cannot be built without one.
    ensureApplication();
    static const QByteArray book = novel(5'000'000);
    static const QString path = writeFile(QStringLiteral("novel.fb2"), book);
    folianto::reader::ReadingViews views;
    views.resize(900, 700);
    views.show();
    for (auto _ : state) {
        // Reopened on each iteration so readFb2Into reads the book from its start.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        folianto::fb2::RenderLimits limits;
        // Pictures are limited to the width the rich view can show.
        limits.imageWidth = views.richView().pictureWidth();
        views.showRichDocument([&](QTextDocument& doc) { folianto::fb2::readFb2Into(file, doc, limits); });
        views.restorePosition(views.richView().textLength() / 2); // lays the text out up to there
        QApplication::processEvents();
    }
    // The real size of the book, which the estimate in novel only approaches.
    state.counters["bytes"] = double(book.size());
}
BENCHMARK(BM_OpenFb2NovelInRichView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadDescriptionsOf10000Files(benchmark::State& state)
{
    static const QStringList paths = [] {
        QDir(scratch().path()).mkdir(QStringLiteral("many"));
        QStringList list;
        // One body of 60 sentences shared by all files; each file differs only in its description
        // number.
        const QString body = QStringLiteral("<body><section><p>%1</p></section></body></FictionBook>\n")
                                 .arg(kSentence.repeated(60));
        for (int i = 0; i < 10000; ++i)
            list << writeFile(QStringLiteral("many/%1.fb2").arg(i), (description(i) + body).toUtf8());
        return list;
    }();
    for (auto _ : state) {
        int found = 0;
        for (const QString& path : paths)
            found += folianto::fb2::readDescription(path).has_value();
        if (found != paths.size())
            state.SkipWithError("a description was not read");
    }
}
BENCHMARK(BM_ReadDescriptionsOf10000Files)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
