// EPUB books and FictionBook series in the folder import and in drops: title, author
// "Фамилия Имя", topic from the first subject, the series into the comment; damaged books keep
// the rows any file would get.

#include "ImportFixture.h"
#include "exchange/FolderImport.h"
#include "exchange/ImportSink.h"
#include "fb2/Fb2Fixture.h"
#include "support/EpubFixture.h"

#include <map>

using namespace folianto;
using namespace folianto::test;
using exchange::ImportCommands;
namespace field = catalogue::field;

namespace {

// Row needs a defaulted == for EXPECT_EQ, and gtest finds PrintTo by argument-dependent lookup to
// print rows that do not match.
struct Row {
    QString book, author, topic, comment;
    friend bool operator==(const Row&, const Row&) = default;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << '{' << r.book.toStdString() << " | " << r.author.toStdString() << " | " << r.topic.toStdString() << " | "
        << r.comment.toStdString() << '}';
}

// The shelf holds five books: an EPUB 2 with calibre series metadata, an EPUB 3 whose series comes
// from a refined collection, an EPUB with no subject, an EPUB with no package document, and a
// FictionBook with a sequence.
class FolderImportEpubTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        root = dir.file(QStringLiteral("полка"));
        QDir().mkpath(root);
        book(QStringLiteral("epub2.epub"), QStringLiteral("2.0"),
             QStringLiteral("<dc:title>Полдень, XXII век</dc:title>"
                            "<dc:creator opf:role=\"aut\" opf:file-as=\"Стругацкий, Аркадий\">Аркадий Стругацкий</dc:creator>"
                            "<dc:subject>Фантастика</dc:subject>"
                            "<meta name=\"calibre:series\" content=\"Мир Полудня\"/>"
                            "<meta name=\"calibre:series_index\" content=\"3\"/>"));
        book(QStringLiteral("epub3.epub"), QStringLiteral("3.0"),
             QStringLiteral("<dc:title>Жук в муравейнике</dc:title><dc:creator id=\"a\">Борис Стругацкий</dc:creator>"
                            "<dc:subject>Повесть</dc:subject>"
                            "<meta property=\"belongs-to-collection\" id=\"c\">Мир Полудня</meta>"
                            "<meta refines=\"#c\" property=\"group-position\">7</meta>"));
        book(QStringLiteral("nosubject.epub"), QStringLiteral("3.0"),
             QStringLiteral("<dc:title>Без темы</dc:title><dc:creator>Аноним</dc:creator>"
                            "<meta name=\"calibre:series\" content=\"Сборники\"/>"));
        QList<ZipMember> broken = epubMembers(simpleBook(1));
        // Removing the .opf member leaves a zip that looks like an EPUB but has no description to
        // read.
        broken.removeIf([](const ZipMember& m) { return m.name.endsWith(QLatin1String(".opf")); });
        ASSERT_TRUE(writeZip(root + QStringLiteral("/broken.epub"), broken));
        QString alice = fb2Xml(QStringLiteral("<section><p>Текст</p></section>"));
        // Adds a sequence to the title-info of the standard FictionBook text.
        alice.replace(QStringLiteral("</title-info>"), QStringLiteral("<sequence name=\"Алиса\" number=\"4\"/></title-info>"));
        makeFile(root + QStringLiteral("/alice.fb2"), alice.toUtf8());
    }

    void book(const QString& name, const QString& version, const QString& metadata)
    {
        // A two-chapter book carrying the given metadata, written with the package version under
        // test.
        EpubSpec spec = simpleBook(2, metadata);
        spec.version = version;
        ASSERT_TRUE(writeEpub(root + u'/' + name, spec));
    }

    std::map<QString, Row> importRows()
    {
        const int before = ds().recordCount();
        // Five files are found; answering No stores file names without their paths.
        ui.expectQuestion(ImportCommands::folderQuestion(5), Answer::No, Question::YesNoCancel);
        commands.ImportFiles(root);
        // Only the rows added by this run are kept, so a test can import twice.
        const QStringList books = column(field::BookName).mid(before);
        const QStringList authors = column(field::Author).mid(before);
        const QStringList topics = column(field::Topic).mid(before);
        const QStringList comments = column(field::Comment).mid(before);
        const QStringList files = column(field::FileName).mid(before);
        std::map<QString, Row> rows;
        for (qsizetype i = 0; i < files.size(); ++i)
            rows[QFileInfo(files[i]).fileName()] = {books[i], authors[i], topics[i], comments[i]};
        return rows;
    }

    QString root;
};

TEST_F(FolderImportEpubTest, DescriptionsOfEpubAndFb2FillTheRows)
{
    const QString folder = QStringLiteral("полка");
    const std::map<QString, Row> rows = importRows();
    ASSERT_EQ(rows.size(), 5u);
    // "Стругацкий, Аркадий" becomes "Стругацкий Аркадий" with the comma dropped, and the series
    // with its index becomes "Мир Полудня № 3".
    EXPECT_EQ(rows.at(QStringLiteral("epub2.epub")),
              (Row{QStringLiteral("Полдень, XXII век"), QStringLiteral("Стругацкий Аркадий"), QStringLiteral("Фантастика"),
                   QStringLiteral("Мир Полудня № 3")}));
    // Without a file-as form, "Борис Стругацкий" is still turned into "Стругацкий Борис".
    EXPECT_EQ(rows.at(QStringLiteral("epub3.epub")),
              (Row{QStringLiteral("Жук в муравейнике"), QStringLiteral("Стругацкий Борис"), QStringLiteral("Повесть"),
                   QStringLiteral("Мир Полудня № 7")}));
    // With no subject, the topic falls back to the folder name; with no series index, the comment
    // is the series name alone.
    EXPECT_EQ(rows.at(QStringLiteral("nosubject.epub")),
              (Row{QStringLiteral("Без темы"), QStringLiteral("Аноним"), folder, QStringLiteral("Сборники")}));
    // A book whose description cannot be read gets only what any file gets: its file name as the
    // title and the folder name as the topic.
    EXPECT_EQ(rows.at(QStringLiteral("broken.epub")), (Row{QStringLiteral("broken.epub"), {}, folder, {}}));
    EXPECT_EQ(rows.at(QStringLiteral("alice.fb2")),
              (Row{QStringLiteral("Анна Каренина"), QStringLiteral("Толстой Лев"), QStringLiteral("Классическая проза"),
                   QStringLiteral("Алиса № 4")}));
}

TEST_F(FolderImportEpubTest, DefaultsThePathInTheCommentAndTheOptionOff)
{
    // Default author and topic take the place of what the descriptions give, and impPath adds the
    // folder path after the series.
    host.defaults.author = QStringLiteral("Автор");
    host.defaults.topic = QStringLiteral("Тема");
    host.defaults.impPath = true;
    std::map<QString, Row> rows = importRows();
    // The expected path uses native separators and ends with a separator; after a series it
    // follows "; ".
    const QString path = QDir::toNativeSeparators(root) + QDir::separator();
    EXPECT_EQ(rows.at(QStringLiteral("epub2.epub")),
              (Row{QStringLiteral("Полдень, XXII век"), QStringLiteral("Автор"), QStringLiteral("Тема"),
                   QStringLiteral("Мир Полудня № 3; ") + path}));

    // With descriptions off, both the EPUB and the FictionBook get their file name as the title
    // and only the path as the comment.
    host.defaults.fb2Description = false;
    rows = importRows();
    EXPECT_EQ(rows.at(QStringLiteral("epub3.epub")),
              (Row{QStringLiteral("epub3.epub"), QStringLiteral("Автор"), QStringLiteral("Тема"), path}));
    EXPECT_EQ(rows.at(QStringLiteral("alice.fb2")),
              (Row{QStringLiteral("alice.fb2"), QStringLiteral("Автор"), QStringLiteral("Тема"), path}));
}

TEST_F(FolderImportEpubTest, DroppedFilesTakeTheirDescriptions)
{
    table::Dataset& table = ds();
    exchange::TableSink sink(table);
    exchange::FileDefaults options;
    options.impFolder = false;
    const int before = table.recordCount();
    // Two dropped files give two rows in the order they were listed, each with the title and
    // series from its own description.
    ASSERT_EQ(exchange::FolderImport(options).addList({root + QStringLiteral("/epub3.epub"), root + QStringLiteral("/alice.fb2")},
                                                      true, sink),
              2);
    EXPECT_EQ(column(field::BookName).mid(before), (QStringList{QStringLiteral("Жук в муравейнике"), QStringLiteral("Анна Каренина")}));
    EXPECT_EQ(column(field::Comment).mid(before), (QStringList{QStringLiteral("Мир Полудня № 7"), QStringLiteral("Алиса № 4")}));
}

} // namespace
