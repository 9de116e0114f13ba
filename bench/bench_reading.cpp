// The reading page's budget: opening a 4.4 MB FictionBook novel of long Russian words in the
// rich view with hyphenation on takes at most 1.3 times as long as with it off, and under
// 1 s, the whole text laid out in both.

#include "QtBenchMain.h"

#include "engines/fb2/Fb2Document.h"
#include "engines/hyphen/Hyphenator.h"
#include "reader/ReadingViews.h"
#include "reader/SetPage.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Sentences of long words, so that most words break in several places.
const QString kSentence = QStringLiteral(
    "Достопримечательности губернского города производили на путешественника неизгладимое "
    "впечатление, и высокопревосходительство, переосвидетельствованный накануне, рассматривал "
    "полуразрушенные колокольни с непередаваемым воодушевлением. ");

quint32 nextRandom(quint32& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A vocabulary of made-up words of two to six syllables, as many distinct words as a long
// novel has word forms.
const QStringList& vocabulary()
{
    static const QStringList words = [] {
        static const char16_t* const syllables[] = {u"ра", u"сто", u"при", u"ме", u"ча", u"тель", u"ность", u"пере",
                                                    u"вы", u"сокий", u"гу", u"берн", u"ско", u"го", u"дол", u"жно",
                                                    u"ства", u"по", u"лу", u"раз", u"ру", u"шен", u"ный", u"кра"};
        QStringList list;
        quint32 seed = 7;
        for (int i = 0; i < 50000; ++i) {
            QString word;
            const int count = 2 + int(nextRandom(seed) % 5);
            for (int k = 0; k < count; ++k)
                word += QStringView(syllables[nextRandom(seed) % std::size(syllables)]);
            list << word;
        }
        return list;
    }();
    return words;
}

// Twelve words of the vocabulary, the frequent ones far more often (as in a real text).
QString madeUpSentence(quint32& seed)
{
    const QStringList& words = vocabulary();
    QString out;
    for (int w = 0; w < 12; ++w) {
        const double r = double(nextRandom(seed) % 1000000) / 1000000.0;
        out += words[qsizetype(r * r * r * double(words.size() - 1))];
        out += w == 11 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return out;
}

QByteArray novel(qsizetype bytes)
{
    QByteArray out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook "
                                    "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><description><title-info>"
                                    "<book-title>Роман</book-title></title-info></description><body>")
                         .toUtf8();
    quint32 seed = 1;
    for (int chapter = 1; out.size() < bytes; ++chapter) {
        QString xml = QStringLiteral("<section><title><p>Глава %1</p></title>").arg(chapter);
        for (int p = 0; p < 40; ++p)
            xml += QStringLiteral("<p>%1<emphasis>%2</emphasis> %3</p>").arg(kSentence, madeUpSentence(seed), madeUpSentence(seed));
        out += (xml + QStringLiteral("</section>")).toUtf8();
    }
    out += "</body></FictionBook>\n";
    return out;
}

const QByteArray& book()
{
    static const QByteArray bytes = novel(4'400'000);
    return bytes;
}

void BM_OpenFb2NovelLaidOut(benchmark::State& state)
{
    // 0: off; 1: on, the book's words hyphenated before (the book opened again); 2: on, with
    // the dictionaries loaded afresh for each opening, as for the first book after start-up.
    const bool hyphenation = state.range(0) != 0;
    const bool cold = state.range(0) == 2;
    static const auto learned = std::make_shared<folianto::hyphen::Hyphenator>(
        folianto::hyphen::defaultRussianDictionary(), folianto::hyphen::defaultEnglishDictionary());
    static const bool warmedUp = [] {
        QBuffer file;
        file.setData(book());
        file.open(QIODevice::ReadOnly);
        QTextDocument doc;
        folianto::fb2::readFb2Into(file, doc, {});
        folianto::reader::insertSoftHyphens(doc, *learned);
        return true;
    }();
    (void)warmedUp;
    folianto::reader::ReadingViews views;
    views.resize(900, 700);
    views.show();
    views.richView().setHyphenator(learned);
    views.setHyphenation(hyphenation);
    for (auto _ : state) {
        if (cold)
            views.richView().setHyphenator(std::make_shared<folianto::hyphen::Hyphenator>(
                folianto::hyphen::defaultRussianDictionary(), folianto::hyphen::defaultEnglishDictionary()));
        QBuffer file;
        file.setData(book());
        file.open(QIODevice::ReadOnly);
        folianto::fb2::RenderLimits limits;
        limits.imageWidth = views.richView().pictureWidth();
        views.showRichDocument([&](QTextDocument& doc) { folianto::fb2::readFb2Into(file, doc, limits); });
        // The whole text laid out, as scrolling to its end would.
        benchmark::DoNotOptimize(views.richView().document()->documentLayout()->documentSize());
    }
    state.counters["bytes"] = double(book().size());
    state.counters["chars"] = double(views.richView().textLength());
}
BENCHMARK(BM_OpenFb2NovelLaidOut)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
