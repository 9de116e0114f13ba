// FictionBook text as libraries hand it out, mended into well-formed XML before the XML reader
// sees it; the same XML whatever the pieces it arrives in.
#include "engines/fb2/Fb2Mender.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace folianto;

namespace {

// Mends the text in one call. The last call, with an empty piece and true, gives whatever the
// mender still holds.
QString mendWhole(const QString& text)
{
    fb2::Fb2Mender mender;
    QString xml = mender.mend(text, false);
    return xml + mender.mend({}, true);
}

// Splits the text at cut into two pieces before the same closing call. The result must equal the
// whole-text result.
QString mendInPieces(const QString& text, qsizetype cut)
{
    fb2::Fb2Mender mender;
    QString xml = mender.mend(QStringView(text).first(cut), false);
    xml += mender.mend(QStringView(text).sliced(cut), false);
    return xml + mender.mend({}, true);
}

// Reads to the end and reports whether the reader found an error.
bool wellFormed(const QString& xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false); // as the stream reads: l:href with its prefix
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

struct Case {
    const char* name;
    QString in;
    QString out;
};

// Each case gives damaged input and its exact mended output. A bare & becomes &amp; while &amp;
// and numeric references stay. Named HTML entities become their characters. An end tag first
// closes what was opened after its match: "</p>" inside e closes e first. Only the first root is
// kept. The XML declaration goes, but a DOCTYPE is passed on.
const Case kCases[] = {
    {"bare ampersands are text", QStringLiteral("<a>GPS&Palm & сотовый &amp; &#1103;&#x44F;</a>"),
     QStringLiteral("<a>GPS&amp;Palm &amp; сотовый &amp; &#1103;&#x44F;</a>")},
    {"unknown entities shown as written, html ones as their characters",
     QStringLiteral("<a>&zzz; &nbsp;&mdash;&laquo; &lt;&gt;</a>"), QStringLiteral("<a>&amp;zzz; \u00A0\u2014\u00AB &lt;&gt;</a>")},
    {"references to control characters go", QStringLiteral("<a>x&#1;y&#x0;z&#99999999999;</a>"), QStringLiteral("<a>xyz</a>")},
    {"control characters go", QStringLiteral("<a>раз\u0001\u0002два\u000Bтри\tи\r\n\uFFFF</a>"),
     QStringLiteral("<a>раздватри\tи\r\n</a>")},
    {"a bare < and > are text", QStringLiteral("<a>1 < 2 > 0 ]]> <3</a>"), QStringLiteral("<a>1 &lt; 2 &gt; 0 ]]&gt; &lt;3</a>")},
    {"stray and real processing instructions go", QStringLiteral("<?xml version=\"1.0\"?><a>один<?>два<?pi x?></a>"),
     QStringLiteral("<a>одиндва</a>")},
    {"comments go", QStringLiteral("<!-- head --><a>a<!-- x -- y -->b</a>"), QStringLiteral("<a>ab</a>")},
    {"a tag broken by another tag goes", QStringLiteral("<a>раз <b два</a>"), QStringLiteral("<a>раз </a>")},
    {"a tag with an unclosed quote goes up to its first >", QStringLiteral("<a><b c=\"x>текст</b></a>"), QStringLiteral("<a>текст</a>")},
    {"attributes mended", QStringLiteral("<a x=1 y z='q\"r' x=\"2\" w=\"a&b>c\" =\"\"><i l:href=#p/></a>"),
     QStringLiteral("<a x=\"1\" z=\"q&quot;r\" w=\"a&amp;b>c\"><i l:href=\"#p\"/></a>")},
    {"end tags close what was opened after them", QStringLiteral("<a><p><e>раз</p><p>два</e></p></a>"),
     QStringLiteral("<a><p><e>раз</e></p><p>два</p></a>")},
    {"end tags that close nothing go", QStringLiteral("<a></x>раз</p x></a>"), QStringLiteral("<a>раз</a>")},
    {"nothing outside the root", QStringLiteral("\uFEFF junk <a>x</a> tail <b>y</b>"), QStringLiteral("<a>x</a>")},
    {"an empty root ends the document", QStringLiteral("<a/><b>y</b>"), QStringLiteral("<a/>")},
    {"CDATA kept, its controls dropped", QStringLiteral("<a><![CDATA[1 < 2 && 3 > \u0001 2]]></a>"),
     QStringLiteral("<a><![CDATA[1 < 2 && 3 >  2]]></a>")},
    {"a document type passed on as written", QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"),
     QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")},
    {"unpaired surrogates go, pairs stay", QStringLiteral("<a>x") + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00)
                                               + QStringLiteral("\U0001F600</a>"),
     QStringLiteral("<a>xy\U0001F600</a>")},
    {"a broken markup start at the end of a piece waits for the next",
     QStringLiteral("<a>x<!\uFFFD-- y >z<!\uFFFDw</a>"), QStringLiteral("<a>xz</a>")},
    {"a truncated book is left open", QStringLiteral("<a><p>раз</p><p>два"), QStringLiteral("<a><p>раз</p><p>два")},
};

} // namespace

TEST(Fb2Mender, DamagedTextBecomesWellFormedXmlWhereverItIsCut)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString whole = mendWhole(c.in);
        EXPECT_EQ(whole.toStdString(), c.out.toStdString());
        const QLatin1StringView name(c.name);
        // The truncated case is left open, so it cannot be well-formed, and the DOCTYPE case is
        // exempt too.
        if (!name.startsWith(QLatin1String("a truncated")) && !name.startsWith(QLatin1String("a document type"))) {
            EXPECT_TRUE(wellFormed(whole)) << whole.toStdString();
        }
        // Every cut from 0 to the full length is tried, including an empty first or last piece, so
        // state carried between pieces must never change the output.
        for (qsizetype cut = 0; cut <= c.in.size(); ++cut)
            ASSERT_EQ(mendInPieces(c.in, cut).toStdString(), whole.toStdString()) << "cut at " << cut;
    }
}

TEST(Fb2Mender, LongRunsAreCutOutsideAndInsideCData)
{
    // A run of 100,000 x's, bare and inside CDATA, must come out as character chunks no longer
    // than kLongRun plus 16, with every x kept and no marker text added.
    const QString run(100'000, QLatin1Char('x'));
    const QString bodies[] = {run, QStringLiteral("<![CDATA[a > b ") + run + QStringLiteral("]]>")};
    for (const QString& body : bodies) {
        const QString xml = mendWhole(QStringLiteral("<a>") + body + QStringLiteral("</a>"));
        ASSERT_TRUE(wellFormed(xml));
        QXmlStreamReader reader(xml);
        QString text;
        qsizetype longest = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters) {
                text += reader.text();
                longest = std::max(longest, reader.text().size());
            }
        }
        EXPECT_LE(longest, fb2::Fb2Mender::kLongRun + 16);
        EXPECT_EQ(text.count(QLatin1Char('x')), run.size()) << "no marker shows, nothing is lost";
        EXPECT_FALSE(text.contains(QLatin1String("cut")));
    }
}
