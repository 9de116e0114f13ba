// FictionBook shown formatted: structure, formats, pictures, encodings, and bad input that
// must end in a partial document (how fast it ends is measured in bench/bench_fb2.cpp).
#include "engines/fb2/Fb2Document.h"
#include "engines/fb2/Fb2Stream.h"

#include "Fb2Fixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace folianto;

namespace {

// The result of one render: whether readFb2Into reported reading to the end, and the document's
// plain text afterwards.
struct Shown {
    bool complete = false;
    QString text;
};

// Wraps the bytes in a read-only buffer and renders them into the caller's document with the given
// limits. The plain text is taken after rendering, so tests can check both the text and the
// formats in doc.
Shown render(QByteArray bytes, QTextDocument& doc, fb2::RenderLimits limits = {})
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Shown shown;
    shown.complete = fb2::readFb2Into(device, doc, limits);
    shown.text = doc.toPlainText();
    return shown;
}

// The format of the first character of `needle` in the document.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& needle)
{
    const QTextCursor found = doc.find(needle);
    EXPECT_FALSE(found.isNull()) << needle.toStdString();
    QTextCursor at(const_cast<QTextDocument*>(&doc));
    // The position is one past the match start, because a cursor's charFormat is that of the
    // character before it. The const_cast is only to build a cursor that reads.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Prose paragraphs from the fixture, shared by the bodies below.
const QStringList kParagraphs = test::proseParagraphs(6);

QString structuredBody()
{
    // Holds a body title, an epigraph with its author, and a section with emphasis, strong text, a
    // note link, a subtitle, an empty line, a picture, a poem of two stanzas and a citation, so
    // every kind of block shows up once.
    return QStringLiteral(
               "<title><p>Часть первая</p></title>"
               "<epigraph><p>Мне отмщение, и аз воздам.</p><text-author>Апостол</text-author></epigraph>"
               "<section><title><p>Глава I</p></title><p>%1 <emphasis>курсивом</emphasis> и "
               "<strong>жирным</strong><a l:href=\"#n1\" type=\"note\">1</a>.</p>"
               "<subtitle>* * *</subtitle><empty-line/><p>%2</p>"
               "<image l:href=\"#pic\"/>"
               "<poem><title><p>Стихи</p></title><stanza><v>Мороз и солнце;</v><v>день чудесный!</v></stanza>"
               "<stanza><v>Ещё ты дремлешь,</v></stanza></poem>"
               "<cite><p>%3</p></cite></section>")
        .arg(kParagraphs[0], kParagraphs[1], kParagraphs[2]);
}

QString notesAndBinaries()
{
    // The notes body holds section n1, which the note link points to. The binary pic is a PNG
    // built 1200 by 600.
    return QStringLiteral("<body name=\"notes\"><section id=\"n1\"><title><p>1</p></title><p>Текст сноски.</p>"
                          "</section></body><binary id=\"pic\" content-type=\"image/png\">%1</binary>")
        .arg(QString::fromLatin1(test::pngBase64(1200, 600)));
}

} // namespace

TEST(Fb2Document, ShowsTheStructureInOrderWithItsFormats)
{
    QTextDocument doc;
    const Shown shown = render(test::fb2Xml(structuredBody(), QStringLiteral("utf-8"), notesAndBinaries()).toUtf8(), doc);
    EXPECT_TRUE(shown.complete);
    const QStringList inOrder = {QStringLiteral("Часть первая"), QStringLiteral("Мне отмщение"), QStringLiteral("Апостол"),
                                 QStringLiteral("Глава I"), kParagraphs[0], QStringLiteral("курсивом"),
                                 QStringLiteral("* * *"), kParagraphs[1], QStringLiteral("Стихи"),
                                 QStringLiteral("Мороз и солнце;"), QStringLiteral("Ещё ты дремлешь,"), kParagraphs[2],
                                 QStringLiteral("Текст сноски.")};
    // Each search starts just past the end of the previous match, so a piece that is missing or
    // found only earlier fails the order check.
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
        const qsizetype found = shown.text.indexOf(piece, at);
        ASSERT_GE(found, at) << piece.toStdString();
        at = found + piece.size();
    }
    EXPECT_FALSE(shown.text.contains(QStringLiteral("prose_classic"))) << "the description is not shown";
    EXPECT_FALSE(shown.text.contains(QStringLiteral("Анна"))) << "the body has its own title";

    EXPECT_TRUE(formatAt(doc, QStringLiteral("курсивом")).fontItalic());
    EXPECT_FALSE(formatAt(doc, QStringLiteral("курсивом")).fontWeight() > QFont::Normal);
    EXPECT_EQ(formatAt(doc, QStringLiteral("жирным")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, QStringLiteral("Глава I")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("Мне отмщение")).fontItalic());
    // Titles are centred and text authors right-aligned. Only the alignment bit under test is
    // compared.
    EXPECT_EQ(doc.find(QStringLiteral("Глава I")).blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(doc.find(QStringLiteral("Апостол")).blockFormat().alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_GT(doc.find(QStringLiteral("Мороз")).blockFormat().leftMargin(), 0);
    EXPECT_GT(doc.find(kParagraphs[2]).blockFormat().leftMargin(), 0) << "a citation is indented";
    // Each verse and each paragraph is a block of its own; the empty line is an empty block.
    EXPECT_NE(doc.find(QStringLiteral("Мороз")).block(), doc.find(QStringLiteral("день чудесный")).block());
    EXPECT_TRUE(doc.find(QStringLiteral("* * *")).block().next().text().isEmpty());

    // The picture stands where it was, with its resource, scaled to the view's width.
    int pictures = 0;
    // Every image fragment in every block is counted. There must be exactly one: the 1200 by 600
    // picture shown at 600 by 300, its ratio kept, with its image stored as a document resource
    // and placed after the second paragraph as in the body.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            ++pictures;
            const QTextImageFormat image = f.toImageFormat();
            EXPECT_EQ(image.width(), 600);
            EXPECT_EQ(image.height(), 300);
            EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
            EXPECT_GT(it.fragment().position(), shown.text.indexOf(kParagraphs[1]));
        }
    }
    EXPECT_EQ(pictures, 1);
}

TEST(Fb2Document, TheCoverAndTheBookTitleComeFirstWhenTheBodyHasNoTitle)
{
    // A cover page pointing at a 100 by 150 PNG is inserted into title-info before lang. The body
    // here has no title, so the cover and then the book title from the description must open the
    // text.
    const QString withCover = test::fb2Xml(QStringLiteral("<section><p>%1</p></section>").arg(kParagraphs[0]),
                                           QStringLiteral("utf-8"),
                                           QStringLiteral("<binary id=\"c\" content-type=\"image/png\">%1</binary>")
                                               .arg(QString::fromLatin1(test::pngBase64(100, 150))))
                                  .replace(QStringLiteral("<lang>"),
                                           QStringLiteral("<coverpage><image l:href=\"#c\"/></coverpage><lang>"));
    QTextDocument doc;
    const Shown shown = render(withCover.toUtf8(), doc);
    EXPECT_TRUE(shown.complete);
    EXPECT_TRUE(doc.begin().begin().fragment().charFormat().isImageFormat()) << "the cover opens the book";
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().toImageFormat().width(), 100) << "never scaled up";
    EXPECT_LT(shown.text.indexOf(QStringLiteral("Анна Каренина")), shown.text.indexOf(kParagraphs[0]));
}

TEST(Fb2Document, TheDeclaredEncodingIsHonoured)
{
    const QString body = structuredBody();
    QTextDocument utf8Doc;
    const QString utf8 = render(test::fb2Xml(body).toUtf8(), utf8Doc).text;
    ASSERT_TRUE(utf8.contains(kParagraphs[0]));
    struct Case { const char* declared; const char* encoding; };
    // Each case re-encodes the same book, with the encoding named in a different spelling, and its
    // text must match the UTF-8 render exactly.
    for (const Case c : {Case{"windows-1251", "windows-1251"}, Case{"Windows-1251", "windows-1251"},
                         Case{"koi8-r", "KOI8-R"}, Case{"utf-16", "UTF-16LE"}}) {
        QByteArray bytes = test::encodedAs(test::fb2Xml(body, QString::fromLatin1(c.declared)), c.encoding);
        // The UTF-16 case gets the little-endian byte order mark in front.
        if (QByteArray(c.encoding) == "UTF-16LE")
            bytes.prepend("\xFF\xFE");
        QTextDocument doc;
        const Shown shown = render(bytes, doc);
        EXPECT_TRUE(shown.complete) << c.declared;
        EXPECT_EQ(shown.text, utf8) << c.declared;
    }
}

TEST(Fb2Document, BadInputEndsInWhatCouldBeRead)
{
    const QByteArray good = test::fb2Xml(structuredBody(), QStringLiteral("utf-8"), notesAndBinaries()).toUtf8();
    struct Case { const char* name; QByteArray bytes; const char* shows; const char* hides; };
    // Six entities each repeat the one before ten times, so f would be 100,000 times the length of
    // a, and the body uses it four times. The case expects no run of a's, so none of it may be
    // expanded.
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE FictionBook [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                            "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                            "<FictionBook><body><p>&f;&f;&f;&f;</p></body></FictionBook>";
    QByteArray invalid = good;
    // Bytes that are not valid UTF-8 are put four bytes into the second paragraph. They must show
    // as the replacement character.
    invalid.insert(invalid.indexOf(kParagraphs[1].toUtf8()) + 4, "\xFF\xFE\xC0");
    QByteArray claims = test::encodedAs(test::fb2Xml(structuredBody()), "windows-1251"); // says utf-8
    // A book cut 30 bytes into its second paragraph keeps the text before the cut and drops the
    // poem that follows. Unclosed tags keep their text and leak no markup. An input that starts
    // with NUL bytes shows nothing. An empty expected text means only the hidden part is really
    // checked.
    const Case cases[] = {
        {"truncated", good.left(good.indexOf(kParagraphs[1].toUtf8()) + 30), "Глава I", "Мороз"},
        {"entity bomb", bomb, "", "aaaa"},
        {"unclosed tags", "<FictionBook><body><section><p>Один<p>Два</section>", "Один", "</"},
        {"undeclared html entities", "<FictionBook><body><p>a&nbsp;&mdash;&zzz;b</p></body></FictionBook>",
         "a \u2014&zzz;b", "\uFFFD"}, // the plain text reads the no-break space as a blank
        {"invalid utf-8", invalid, "\uFFFD", "never"},
        {"claims utf-8 but is cp1251", claims, "\uFFFD", "Глава"},
        {"not xml", QByteArray("\x00\x01\x02 plain", 9), "", "plain"},
    };
    // Completeness is not checked here. Each case only needs what could be read shown, and nothing
    // wrong.
    for (const Case& c : cases) {
        QTextDocument doc;
        const Shown shown = render(c.bytes, doc);
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.shows))) << c.name << ": " << shown.text.left(300).toStdString();
        EXPECT_FALSE(shown.text.contains(QString::fromUtf8(c.hides))) << c.name;
    }
}

TEST(Fb2Document, HugeParagraphsAndPicturesStayWithinTheLimits)
{
    // Limits of 2,000,000 characters and 1,048,576 base64 characters face a paragraph of 7,999,998
    // characters (1,333,333 words of 6) and a binary of 4,000,000, so both are exceeded.
    fb2::RenderLimits limits;
    limits.maxCharacters = 2'000'000;
    limits.maxImageBase64 = 1 << 20;
    const QString word = QStringLiteral("слово ");
    const QString paragraph = word.repeated(8'000'000 / word.size()); // 8 million characters, one paragraph
    const QString binary = QStringLiteral("<binary id=\"pic\" content-type=\"image/png\">%1</binary>")
                               .arg(QString(4'000'000, QLatin1Char('A')));
    const QByteArray bytes = test::fb2Xml(QStringLiteral("<p>%1</p><image l:href=\"#pic\"/>").arg(paragraph),
                                          QStringLiteral("utf-8"), binary).toUtf8();
    QTextDocument doc;
    const Shown shown = render(bytes, doc, limits);
    EXPECT_FALSE(shown.complete) << "stopped at the limit";
    // The text may go at most one character over the limit, and must be more than half of it, so
    // reading stops near the limit and not early.
    EXPECT_LE(shown.text.size(), limits.maxCharacters + 1);
    EXPECT_GT(shown.text.size(), limits.maxCharacters / 2);
    EXPECT_GT(doc.blockCount(), 50) << "a long paragraph goes on in blocks a layout can handle";
    // The body has no title, so the book title comes first.
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Анна Каренина\nслово слово")));
}

TEST(Fb2Document, RecognisedByContent)
{
    struct Case { const char* head; bool fb2; };
    // A FictionBook root counts with a BOM, a comment before it, a prefix or a line break after
    // its name. The word inside other markup, a longer element name, an RTF head or empty input
    // does not.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook xmlns=\"x\">", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- made by hand --><FictionBook>", true},
        {"<fb:FictionBook xmlns:fb=\"x\">", true},
        {"<FictionBook\n xmlns=\"x\">", true},
        {"<?xml version=\"1.0\"?><html><body>FictionBook</body></html>", false},
        {"<FictionBookmark>", false},
        {"{\\rtf1 <FictionBook>", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fb2::looksLikeFb2(QByteArrayView(c.head)), c.fb2) << c.head;
    // A UTF-16LE head with its byte order mark is recognised too. declaredEncoding returns
    // "Windows-1251" in lower case here, and utf-8 when there is no declaration.
    QByteArray utf16 = test::encodedAs(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><FictionBook>"), "UTF-16LE");
    EXPECT_TRUE(fb2::looksLikeFb2(utf16.prepend("\xFF\xFE")));
    EXPECT_EQ(fb2::declaredEncoding("<?xml version='1.0' encoding='Windows-1251'?>"), QByteArray("windows-1251"));
    EXPECT_EQ(fb2::declaredEncoding("<FictionBook>"), QByteArray("utf-8"));
}

TEST(Fb2Document, DamagedBooksReadOnPastTheirErrors)
{
    struct Case { const char* name; QString in; const char* shows; };
    const QString tail = QStringLiteral("<p>Последний абзац.</p></section></body></FictionBook>");
    // Each damaged book must still be read to the end. The title with bare ampersands opens the
    // text and the last paragraph closes it. Between them, bare ampersands and unknown entities
    // stay as written, a stray instruction and a broken tag go, a mismatched end tag splits the
    // paragraphs, and control characters are removed.
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><description><title-info>"
                                        "<book-title>Путешествуя с GPS&Palm&сотовый телефон</book-title>"
                                        "</title-info></description><body><section>");
    const Case cases[] = {
        {"bare ampersands in the description and the text", head + QStringLiteral("<p>Tom & Jerry</p>") + tail,
         "Tom & Jerry\nПоследний абзац."},
        {"an undeclared entity", head + QStringLiteral("<p>Глава&sect1; первая&zwj;</p>") + tail,
         "Глава&sect1; первая&zwj;\nПоследний абзац."},
        {"a stray instruction and a broken tag", head + QStringLiteral("<p>Один<?>два <emphasis=1>три</emphasis></p>") + tail,
         "Одиндва три\nПоследний абзац."},
        {"a mismatched end tag", head + QStringLiteral("<p><strong>Жирный</p><p>обычный</strong></p>") + tail,
         "Жирный\nобычный\nПоследний абзац."},
        {"control characters", head + QStringLiteral("<p>Сло\u0001во\u001F</p>") + tail, "Слово\nПоследний абзац."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        const Shown shown = render(c.in.toUtf8(), doc);
        EXPECT_TRUE(shown.complete);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Путешествуя с GPS&Palm&сотовый телефон\n")));
        EXPECT_TRUE(shown.text.endsWith(QString::fromUtf8(c.shows))) << shown.text.toStdString();
    }
}

TEST(Fb2Document, RaisedAndLoweredTextKeepsItsPlace)
{
    QTextDocument doc;
    const QString body = QStringLiteral("<section><p>E=mc<sup>два</sup>, H<sub>вода</sub>, "
                                        "x<sup>верх<sub>вложено</sub></sup>, сноска<a l:href=\"#n1\" "
                                        "type=\"note\">1</a>.</p></section>");
    // Only formats are checked, so the flag and the text of this render are ignored.
    render(test::fb2Xml(body, QStringLiteral("utf-8"), notesAndBinaries()).toUtf8(), doc);
    EXPECT_EQ(formatAt(doc, QStringLiteral("два")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, QStringLiteral("вода")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(doc, QStringLiteral("вложено")).verticalAlignment(), QTextCharFormat::AlignSuperScript)
        << "a subscript inside a superscript stays raised";
}
