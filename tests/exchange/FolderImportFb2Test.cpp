// FictionBook descriptions filling the rows of the folder import, per the import options.

#include "ImportFixture.h"
#include "archive/ArchiveFixtures.h"
#include "exchange/FolderImport.h"
#include "exchange/ImportSink.h"
#include "fb2/Fb2Fixture.h"

#include <map>

using namespace folianto;
using namespace folianto::test;
using exchange::ImportCommands;
namespace field = catalogue::field;

namespace {

// Row needs a defaulted == for EXPECT_EQ, and gtest finds PrintTo by argument-dependent lookup to
// print rows that do not match.
struct Row {
    QString book, author, topic;
    friend bool operator==(const Row&, const Row&) = default;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << '{' << r.book.toStdString() << " | " << r.author.toStdString() << " | " << r.topic.toStdString() << '}';
}

// Four of the five files are FictionBooks: UTF-8, windows-1251, one named .txt, and one inside a
// zip; plain.fb2 is prose only, so a FictionBook name alone does not make it one.
class FolderImportFb2Test : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        root = dir.file(QStringLiteral("полка"));
        const QString body = QStringLiteral("<section><p>%1</p></section>").arg(proseParagraphs(1).front());
        makeFile(root + QStringLiteral("/utf8.fb2"), fb2Xml(body).toUtf8());
        // The text is encoded in windows-1251 and its XML declaration names that encoding, so the
        // reader has to honour the declaration.
        makeFile(root + QStringLiteral("/cp1251.fb2"),
                 encodedAs(fb2Xml(body, QStringLiteral("windows-1251")), "windows-1251"));
        // Recognised by what it holds, not by its name.
        makeFile(root + QStringLiteral("/named.txt"), fb2Xml(body).toUtf8());
        makeFile(root + QStringLiteral("/plain.fb2"), proseParagraphs(2).join(u'\n').toUtf8());
        makeZip(root + QStringLiteral("/zipped.fb2.zip"),
                {{"zipped.fb2", encodedAs(fb2Xml(body, QStringLiteral("windows-1251")), "windows-1251")}});
    }

    // The rows the import of `root` adds, by file name.
    std::map<QString, Row> importRows()
    {
        const int before = ds().recordCount();
        // All five files are counted; answering No stores file names without their paths.
        ui.expectQuestion(ImportCommands::folderQuestion(5), Answer::No, Question::YesNoCancel);
        commands.ImportFiles(root);
        const QStringList books = column(field::BookName).mid(before);
        const QStringList authors = column(field::Author).mid(before);
        const QStringList topics = column(field::Topic).mid(before);
        const QStringList files = column(field::FileName).mid(before);
        std::map<QString, Row> rows;
        for (qsizetype i = 0; i < files.size(); ++i)
            rows[QFileInfo(files[i]).fileName()] = {books[i], authors[i], topics[i]};
        return rows;
    }

    QString root;
};

TEST_F(FolderImportFb2Test, DescriptionFillsTitleAuthorAndTopicUnlessDefaultsOrOff)
{
    const QString title = QStringLiteral("Анна Каренина");
    const QString author = QStringLiteral("Толстой Лев");
    const QString genre = QStringLiteral("Классическая проза");
    const QString folder = QStringLiteral("полка");
    struct Case {
        const char* name;
        bool fb2;
        QString defaultAuthor, defaultTopic;
        // An empty book in fb2Row means the expected title is the file's own name, filled in by
        // the loop below.
        Row fb2Row; // for each of the four FictionBooks, the name standing for the file's own
    } cases[] = {
        {"on", true, {}, {}, {title, author, genre}},
        {"on, default author", true, QStringLiteral("Автор"), {}, {title, QStringLiteral("Автор"), genre}},
        {"on, default topic", true, {}, QStringLiteral("Тема"), {title, author, QStringLiteral("Тема")}},
        {"on, both defaults", true, QStringLiteral("Автор"), QStringLiteral("Тема"),
         {title, QStringLiteral("Автор"), QStringLiteral("Тема")}},
        {"off", false, {}, {}, {{}, {}, folder}},
        {"off, defaults", false, QStringLiteral("Автор"), QStringLiteral("Тема"),
         {{}, QStringLiteral("Автор"), QStringLiteral("Тема")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same options are changed in place for each case, and each case imports the folder
        // again; importRows keeps only the rows that run added.
        host.defaults.fb2Description = c.fb2;
        host.defaults.author = c.defaultAuthor;
        host.defaults.topic = c.defaultTopic;
        const std::map<QString, Row> rows = importRows();
        ASSERT_EQ(rows.size(), 5u);
        for (const QString& name : {QStringLiteral("utf8.fb2"), QStringLiteral("cp1251.fb2"), QStringLiteral("named.txt"),
                                    QStringLiteral("zipped.fb2.zip")}) {
            SCOPED_TRACE(name.toStdString());
            Row expected = c.fb2Row;
            if (expected.book.isEmpty())
                expected.book = name;
            EXPECT_EQ(rows.at(name), expected);
        }
        // A file that is not a FictionBook keeps what the options give it.
        const Row plain{QStringLiteral("plain.fb2"), c.defaultAuthor,
                        c.defaultTopic.isEmpty() ? folder : c.defaultTopic};
        EXPECT_EQ(rows.at(QStringLiteral("plain.fb2")), plain);
    }
}

TEST_F(FolderImportFb2Test, DroppedFileTakesItsDescription)
{
    table::Dataset& table = ds();
    exchange::TableSink sink(table);
    exchange::FileDefaults options;
    options.impFolder = false;
    const int before = table.recordCount();
    // A single dropped FictionBook is added straight into the sink, and addList reports one row.
    ASSERT_EQ(exchange::FolderImport(options).addList({root + QStringLiteral("/cp1251.fb2")}, true, sink), 1);
    EXPECT_EQ(column(field::BookName).mid(before), QStringList{QStringLiteral("Анна Каренина")});
    EXPECT_EQ(column(field::Author).mid(before), QStringList{QStringLiteral("Толстой Лев")});
    EXPECT_EQ(column(field::Topic).mid(before), QStringList{QStringLiteral("Классическая проза")});
}

// The row's _Arc holds the position of the described book among the zip's file entries, with
// folders not counted; when no book is found it stays empty and the title is the zip's name.
TEST_F(FolderImportFb2Test, AZipWithMoreThanTheBookPointsAtTheEntryDescribed)
{
    const QByteArray book = fb2Xml(QStringLiteral("<section><p>Текст.</p></section>")).toUtf8();
    const QByteArray readme = "Ваш уютный дом";
    struct Case {
        const char* name;
        QList<ZipItem> entries;
        QString arc; // `_Arc` of the row; empty when not set
    };
    const Case cases[] = {
        {"the book alone", {{"book.fb2", book}}, QStringLiteral("0")},
        {"a readme first", {{"readme.txt", readme}, {"book.fb2", book}}, QStringLiteral("1")},
        {"folders are not counted",
         {{"docs/", {}, true}, {"docs/readme.txt", readme}, {"text/", {}, true}, {"text/book.fb2", book}},
         QStringLiteral("1")},
        {"not named as a FictionBook, after two texts",
         {{"a.txt", readme}, {"b.txt", readme}, {"book.xml", book}}, QStringLiteral("2")},
        {"no book inside", {{"readme.txt", readme}}, QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so zips from earlier cases are not picked up again.
        const QString folder = dir.file(QStringLiteral("zips%1").arg(++n));
        QDir().mkpath(folder);
        makeZip(folder + QStringLiteral("/book.zip"), c.entries);
        exchange::TableSink sink(ds());
        exchange::FileDefaults options;
        options.impFolder = false;
        const int before = ds().recordCount();
        // The folder holds only book.zip, so each case adds exactly one row.
        ASSERT_EQ(exchange::FolderImport(options).addList({folder}, true, sink), 1);
        EXPECT_EQ(column(field::Arc).mid(before), QStringList{c.arc});
        EXPECT_EQ(column(field::BookName).mid(before),
                  QStringList{c.arc.isEmpty() ? QStringLiteral("book.zip") : QStringLiteral("Анна Каренина")});
    }
}

} // namespace
