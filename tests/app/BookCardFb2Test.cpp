// A FictionBook chosen for a new card fills the title, the author and the topic from its
// description, also when the book is packed in a zip; a default author or topic stays.

#include "BookCardFixture.h"
#include "archive/ArchiveFixtures.h"

#include <QStringEncoder>

namespace folianto::test {
namespace {

using CardFromFb2 = BookCardTest;

// Checks that a FictionBook picked for a new card fills its title, author and topic from its
// description, whether the file is UTF-8 or windows-1251, bare or packed in a zip. fb2Book writes
// the same book with the given encoding both declared in the XML header and used for its bytes, so
// a windows-1251 case passes only if the declared encoding is followed. For zips, the card's
// archive entry list must select the book, at index 1 when a readme comes before it, and that
// index is stored in the row's Arc field. A nonempty default author and topic from the settings
// win over the book's own.
QByteArray fb2Book(const char* encoding)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"%1\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
        "<description><title-info><genre>prose_rus_classic</genre><author><first-name>Николай</first-name>"
        "<last-name>Гоголь</last-name></author><book-title>Мёртвые души</book-title></title-info></description>"
        "<body><section><p>В ворота гостиницы губернского города NN въехала довольно красивая рессорная "
        "небольшая бричка.</p></section></body></FictionBook>\n").arg(QString::fromLatin1(encoding));
    QStringEncoder encoder(encoding);
    return encoder.encode(xml);
}

TEST_F(CardFromFb2, TheDescriptionFillsTheEmptyDefaults)
{
    struct Case {
        const char* name;
        const char* encoding;
        bool zipped;
        QString defaultAuthor, defaultTopic, author, topic;
        bool readmeFirst = false; // the zip holds a readme before the book
    };
    const Case cases[] = {
        {"no defaults, utf-8", "utf-8", false, {}, {}, QStringLiteral("Гоголь Николай"),
         QStringLiteral("Русская классическая проза")},
        {"no defaults, windows-1251", "windows-1251", false, {}, {}, QStringLiteral("Гоголь Николай"),
         QStringLiteral("Русская классическая проза")},
        {"zipped, windows-1251", "windows-1251", true, {}, {}, QStringLiteral("Гоголь Николай"),
         QStringLiteral("Русская классическая проза")},
        {"defaults stay", "utf-8", false, QStringLiteral("Толстой"), QStringLiteral("Проза"), QStringLiteral("Толстой"),
         QStringLiteral("Проза")},
        {"zipped after a readme", "utf-8", true, {}, {}, QStringLiteral("Гоголь Николай"),
         QStringLiteral("Русская классическая проза"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty defaults let the description through. The "defaults stay" case sets both to
        // nonempty values, which the card must keep.
        open({{QStringLiteral("Один")}}, [&](settings::ProgramSettings& s) {
            s.defaultAuthor = c.defaultAuthor;
            s.defaultTopic = c.defaultTopic;
        });
        QString file;
        if (c.zipped) {
            QDir().mkpath(dir.file(QStringLiteral("books")));
            file = dir.file(QStringLiteral("books/souls.fb2.zip"));
            if (c.readmeFirst)
                makeZip(file, {{"readme.txt", "Прочти меня"}, {"souls.fb2", fb2Book(c.encoding)}});
            else
                makeZip(file, {{"souls.fb2", fb2Book(c.encoding)}});
        } else {
            file = dir.write(QStringLiteral("books/souls.fb2"), fb2Book(c.encoding));
        }
        expectFileDialog(file);
        expectCard(true, [&](QDialog& d) {
            EXPECT_EQ(card(d).DBEBook->text(), QStringLiteral("Мёртвые души"));
            EXPECT_EQ(card(d).DBEAuthor->text(), c.author);
            EXPECT_EQ(card(d).topicText(), c.topic);
            if (c.zipped) {
                // The archive list holds the entries in zip order, so with readme.txt first the
                // book is entry 1. The selected text must still read souls.fb2.
                EXPECT_EQ(card(d).CbArc->currentIndex(), c.readmeFirst ? 1 : 0);
                EXPECT_EQ(card(d).CbArc->currentText(), QStringLiteral("souls.fb2"));
            }
        });
        // Accepting the card adds the row to the catalogue file, which stored() reads back from
        // disk below.
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
        ui.verifyAllConsumed();
        auto rows = stored();
        ASSERT_TRUE(rows->locate(field::BookName, QStringLiteral("Мёртвые души")));
        EXPECT_EQ(rows->asString(field::Author), c.author);
        EXPECT_EQ(rows->asString(field::Topic), c.topic);
        if (c.zipped) {
            // The Arc field keeps the entry's index from the card's list, matching the
            // currentIndex checked in the card.
            EXPECT_EQ(rows->asInt(field::Arc), c.readmeFirst ? 1 : 0);
        }
        closeForm();
    }
}

} // namespace
} // namespace folianto::test
