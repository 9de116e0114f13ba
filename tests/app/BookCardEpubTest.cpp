// An EPUB or a FictionBook with a series chosen for a new card: the title, the author, the topic
// and the series in the comment come from the book; a default author or topic stays.

#include "BookCardFixture.h"
#include "support/EpubFixture.h"

namespace folianto::test {
namespace {

using CardFromBookDescription = BookCardTest;

// Checks that picking an EPUB 3 package or a FictionBook file for a new card fills its title,
// author, topic and comment from the book's metadata, and that the accepted card is saved to the
// catalogue file. Each case opens a one-row catalogue with its own default topic, scripts the file
// dialog and the card, and then rereads the file through stored().
TEST_F(CardFromBookDescription, EpubAndFb2SeriesFillTheCard)
{
    // The file-as refinement gives the author as surname, comma, first name, and the card shows it
    // without the comma. The group-position 3 that refines collection c ends up after the series
    // name in the comment.
    const QString epubMetadata = QStringLiteral(
        "<dc:title>Обитаемый остров</dc:title><dc:creator id=\"a\">Аркадий Стругацкий</dc:creator>"
        "<meta refines=\"#a\" property=\"file-as\">Стругацкий, Аркадий</meta><dc:subject>Фантастика</dc:subject>"
        "<meta property=\"belongs-to-collection\" id=\"c\">Мир Полудня</meta>"
        "<meta refines=\"#c\" property=\"group-position\">3</meta>");
    // Here the genre is given only as the code child_sf, and the series as a sequence element with
    // number 4. The matching case expects the genre's spelled-out name as the topic.
    const QByteArray fb2 = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
        "<description><title-info><genre>child_sf</genre><author><first-name>Кир</first-name>"
        "<last-name>Булычёв</last-name></author><book-title>Сто лет тому вперёд</book-title>"
        "<sequence name=\"Алиса\" number=\"4\"/></title-info></description>"
        "<body><section><p>Текст.</p></section></body></FictionBook>\n").toUtf8();
    struct Case {
        const char* name;
        QString file, defaultTopic, title, author, topic, comment;
    };
    QDir().mkpath(dir.file(QStringLiteral("books")));
    const QString epubPath = dir.file(QStringLiteral("books/island.epub"));
    ASSERT_TRUE(writeEpub(epubPath, simpleBook(1, epubMetadata)));
    const QString fb2Path = dir.write(QStringLiteral("books/alice.fb2"), fb2);
    const Case cases[] = {
        {"EPUB 3", epubPath, {}, QStringLiteral("Обитаемый остров"), QStringLiteral("Стругацкий Аркадий"),
         QStringLiteral("Фантастика"), QStringLiteral("Мир Полудня № 3")},
        {"EPUB 3, default topic", epubPath, QStringLiteral("Своя"), QStringLiteral("Обитаемый остров"),
         QStringLiteral("Стругацкий Аркадий"), QStringLiteral("Своя"), QStringLiteral("Мир Полудня № 3")},
        {"FB2 with a sequence", fb2Path, {}, QStringLiteral("Сто лет тому вперёд"), QStringLiteral("Булычёв Кир"),
         QStringLiteral("Детская фантастика"), QStringLiteral("Алиса № 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nonempty default topic replaces the book's subject in the second case, while an empty
        // one lets the subject through.
        open({{QStringLiteral("Один")}}, [&](settings::ProgramSettings& s) { s.defaultTopic = c.defaultTopic; });
        expectFileDialog(c.file);
        expectCard(true, [&](QDialog& d) {
            EXPECT_EQ(card(d).DBEBook->text(), c.title);
            EXPECT_EQ(card(d).DBEAuthor->text(), c.author);
            EXPECT_EQ(card(d).topicText(), c.topic);
            EXPECT_EQ(card(d).DBMComment->toPlainText(), c.comment);
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
        ui.verifyAllConsumed();
        auto rows = stored();
        ASSERT_TRUE(rows->locate(field::BookName, c.title));
        EXPECT_EQ(rows->asString(field::Comment), c.comment);
        closeForm();
    }
}

} // namespace
} // namespace folianto::test
