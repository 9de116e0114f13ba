// The description of a FictionBook for the catalogue: title, "Фамилия Имя", first genre, read
// from the head of the file only.
#include "engines/fb2/Fb2Description.h"

#include "Fb2Fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace folianto;

TEST(Fb2Description, TitleFirstAuthorAndFirstGenreInEachEncoding)
{
    const QString xml = test::fb2Xml(QStringLiteral("<section><p>Все счастливые семьи похожи друг на друга.</p></section>"));
    // The same book is read once as UTF-8 and once as windows-1251, with the declaration rewritten
    // to name each, so the reader must follow the declared encoding. The author comes back as last
    // name, then first name.
    for (const char* encoding : {"utf-8", "windows-1251"}) {
        QString declared = xml;
        declared.replace(QStringLiteral("utf-8"), QString::fromLatin1(encoding));
        QByteArray bytes = test::encodedAs(declared, encoding);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        const auto found = fb2::readDescription(device);
        ASSERT_TRUE(found) << encoding;
        EXPECT_EQ(found->title, QStringLiteral("Анна Каренина")) << encoding;
        EXPECT_EQ(found->author, QStringLiteral("Толстой Лев")) << encoding;
        EXPECT_EQ(found->genre, QStringLiteral("Классическая проза")) << encoding;
    }
}

TEST(Fb2Description, OnlyTheHeadIsReadAndOtherFilesGiveNothing)
{
    // A long book whose tail is not even XML: the description is still found, from the head.
    QByteArray bytes = test::fb2Xml(QStringLiteral("<p>x</p>")).toUtf8();
    // A second body holding a 4 MiB paragraph is inserted before the first, and bytes that are not
    // XML are appended. The description must still be found, and the device must stay below 64 KiB
    // afterwards, so reading stopped near the head.
    bytes.insert(bytes.indexOf("<body>"), QByteArray("<body><p>") + QByteArray(4 << 20, 'y') + "</p></body>");
    bytes += QByteArray("\x00\x01<<<", 5);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const auto found = fb2::readDescription(device);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, QStringLiteral("Анна Каренина"));
    EXPECT_LT(device.pos(), 64 * 1024);

    // The fixture's author is swapped for one that has only a nickname, and the nickname becomes
    // the author.
    const QString nickOnly = test::fb2Xml(QString()).replace(
        QRegularExpression(QStringLiteral("<author>.*</author>\\n")),
        QStringLiteral("<author><nickname>Аноним</nickname></author>\n"));
    QByteArray nick = nickOnly.toUtf8();
    QBuffer nickDevice(&nick);
    nickDevice.open(QIODevice::ReadOnly);
    const auto anonymous = fb2::readDescription(nickDevice);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->author, QStringLiteral("Аноним"));

    // Plain text, XML with another root and an empty buffer give no description, and neither does
    // a path that cannot be opened.
    for (QByteArray other : {QByteArray("plain text"), QByteArray("<?xml version=\"1.0\"?><html/>"), QByteArray()}) {
        QBuffer otherDevice(&other);
        otherDevice.open(QIODevice::ReadOnly);
        EXPECT_FALSE(fb2::readDescription(otherDevice)) << other.data();
    }
    EXPECT_FALSE(fb2::readDescription(QStringLiteral("/nonexistent/book.fb2")));
}

TEST(Fb2Description, GenreCodesOfTheListAreNamedOthersStayAsWritten)
{
    // Codes of the list are matched after trimming and without regard to case, as "
    // PROSE_RUS_CLASSIC\n" and "Popadanec" show, and they give their Russian topic names. Unknown
    // codes, Latin or Cyrillic, come back exactly as written.
    const struct {
        const char* written;
        QString topic;
    } cases[] = {
        {"sf_fantasy", QStringLiteral("Фэнтези")},
        {" PROSE_RUS_CLASSIC\n", QStringLiteral("Русская классическая проза")},
        {"det_irony", QStringLiteral("Иронический детектив")},
        // Codes of the extended lists that library collections use.
        {"love_sf", QStringLiteral("Любовная фантастика")},
        {"prose_military", QStringLiteral("Проза о войне")},
        {"sci_transport", QStringLiteral("Транспорт и авиация")},
        {"foreign_prose", QStringLiteral("Зарубежная проза")},
        {"love", QStringLiteral("Любовные романы")},
        {"other", QStringLiteral("Прочее")},
        {"sf_postapocalyptic", QStringLiteral("Постапокалипсис")},
        {"Popadanec", QStringLiteral("Попаданцы")},
        {"my_own_shelf", QStringLiteral("my_own_shelf")},
        {"Проза", QStringLiteral("Проза")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The fixture's single genre element is replaced by each code as written.
        QByteArray bytes = test::fb2Xml(QString())
                               .replace(QStringLiteral("<genre>prose_classic</genre>"),
                                        QStringLiteral("<genre>%1</genre>").arg(QString::fromUtf8(c.written)))
                               .toUtf8();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        const auto found = fb2::readDescription(device);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->genre, c.topic);
    }
}

TEST(Fb2Description, TheWholeTextOfTitlesAndNamesInnerMarkupDropped)
{
    // Each case wraps its title-info in a minimal FictionBook. Inner markup is dropped but its
    // text kept. Title paragraphs join with one blank. White space collapses. Bare ampersands and
    // unknown entities stay as written. A tag broken by another tag goes together with its text,
    // so "Сказка <b о <emphasis>рыбаке" gives "Сказка рыбаке". An empty expected value means that
    // field is absent.
    const struct {
        const char* name;
        QString titleInfo;
        QString title, author, genre;
    } cases[] = {
        {"paragraphs in the title",
         QStringLiteral("<book-title><p>Закат техномагов 3.</p><p>ЗАКЛИНАЯ ТЬМУ</p></book-title>"),
         QStringLiteral("Закат техномагов 3. ЗАКЛИНАЯ ТЬМУ"), {}, {}},
        {"emphasis inside words and between them",
         QStringLiteral("<book-title>A <emphasis>B</emphasis> C Сло<strong>во</strong></book-title>"),
         QStringLiteral("A B C Слово"), {}, {}},
        {"white space made one blank", QStringLiteral("<book-title>\n  Война\t\tи\r\n мир  </book-title>"),
         QStringLiteral("Война и мир"), {}, {}},
        {"names with markup",
         QStringLiteral("<author><first-name><emphasis>Лев</emphasis></first-name><last-name>Тол<strong>стой</strong>"
                        "</last-name></author><book-title>Т</book-title>"),
         QStringLiteral("Т"), QStringLiteral("Толстой Лев"), {}},
        {"bare ampersands and an unknown entity",
         QStringLiteral("<genre>prose_classic</genre><author><last-name>Smith & Co</last-name></author>"
                        "<book-title>Путешествуя с GPS&Palm&сотовый телефон &trade &zz;</book-title>"),
         QStringLiteral("Путешествуя с GPS&Palm&сотовый телефон &trade &zz;"), QStringLiteral("Smith & Co"),
         QStringLiteral("Классическая проза")},
        {"a broken tag and control characters",
         QStringLiteral("<genre>love_sf\u0001</genre><author><last-name>Иванов</last-name><first-name>Иван<?></first-name>"
                        "</author><book-title>Сказка <b о <emphasis>рыбаке\u0002</emphasis></book-title>"),
         QStringLiteral("Сказка рыбаке"), QStringLiteral("Иванов Иван"), QStringLiteral("Любовная фантастика")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook><description><title-info>")
                            + c.titleInfo + QStringLiteral("</title-info></description><body><p>x</p></body></FictionBook>"))
                               .toUtf8();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        const auto found = fb2::readDescription(device);
        ASSERT_TRUE(found);
        // Comparing as std::string makes a mismatch print as readable text.
        EXPECT_EQ(found->title.toStdString(), c.title.toStdString());
        EXPECT_EQ(found->author.toStdString(), c.author.toStdString());
        EXPECT_EQ(found->genre.toStdString(), c.genre.toStdString());
    }
}
