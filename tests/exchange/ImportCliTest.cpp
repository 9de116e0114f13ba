// The import commands of folianto-cat, run as a process on files made in the test.

#include "ImportFixture.h"
#include "catalogue/CatalogueFixtures.h"
#include "fb2/Fb2Fixture.h"
#include "support/CatTool.h"
#include "support/EpubFixture.h"

using namespace folianto;
using namespace folianto::test;
namespace field = catalogue::field;

namespace {

// Each test gets a fresh temporary folder holding a books tree: a.TXT (4 bytes) and b.rtf at the
// top, and c.txt in sub. The catalogue cat.bon is only a path at this point, and the first import
// run creates it.
class ImportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests start folianto-cat as a separate process through runCat, so without the built
        // binary every test in the fixture is skipped rather than failed.
        if (!QFileInfo(catToolPath()).isExecutable())
            GTEST_SKIP() << "folianto-cat is not built next to this test (build the folianto-cat target)";
        cat = dir.file(QStringLiteral("cat.bon"));
        root = dir.file(QStringLiteral("books"));
        // The content "aaaa" gives a.TXT a size of 4 bytes, which ImportBonAndBbs expects in the
        // Size column. The other files get makeFile's one-byte default.
        makeFile(root + QStringLiteral("/a.TXT"), "aaaa");
        makeFile(root + QStringLiteral("/b.rtf"));
        makeFile(root + QStringLiteral("/sub/c.txt"));
    }

    // Column `name` of the catalogue file, in storage order.
    QStringList column(const QString& name)
    {
        // Each call rereads the file from disk, so the result always shows what the latest tool
        // run wrote.
        return readRows(cat, [&name](const table::Dataset& ds) { return ds.asString(name); });
    }

    TempDir dir;
    QString cat;
    QString root;
};

TEST_F(ImportCli, HelpListsEveryCommand)
{
    const ToolRun r = runCat({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    // This only checks that each command name appears somewhere in stdout, not its usage text.
    for (const char* c : {"dump", "load", "verify", "detect", "import-folder", "import-bon", "import-bbs"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c))) << c;
}

TEST_F(ImportCli, ImportFolderWithOptions)
{
    // With --ext .TXT and --subfolders, a.TXT and sub/c.txt are taken and b.rtf is not, so
    // extension matching ignores case. --author-from-ext fills Author from the extension.
    ToolRun r = runCat({QStringLiteral("import-folder"), cat, root, QStringLiteral("--ext"), QStringLiteral(".TXT"),
                     QStringLiteral("--subfolders"), QStringLiteral("--author-from-ext")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList titles = column(field::BookName);
    // Sorted because the test does not fix the order in which the folder walk adds rows.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"a.TXT", "c.txt"}));
    EXPECT_TRUE(column(field::FileName).contains(QDir(root).absoluteFilePath(QStringLiteral("a.TXT"))));
    EXPECT_TRUE(column(field::Author).contains(QStringLiteral("TXT")));
    // Without --no-topic-from-folder, the topic is the name of the imported folder.
    EXPECT_TRUE(column(field::Topic).contains(QStringLiteral("books"))); // the page's default: on

    // This second run appends after the first two rows, hence mid(2). Without --ext or
    // --subfolders it takes the two top-level files. --names-only stores bare names, --author sets
    // one author on every row, and --no-topic-from-folder leaves Topic empty.
    r = runCat({QStringLiteral("import-folder"), cat, root, QStringLiteral("--names-only"),
                 QStringLiteral("--author"), QStringLiteral("Автор"), QStringLiteral("--no-topic-from-folder")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(column(field::FileName).mid(2).size(), 2);
    for (const QString& link : column(field::FileName).mid(2))
        EXPECT_FALSE(link.contains(u'/'));
    EXPECT_EQ(column(field::Author).mid(2), QStringList(2, QStringLiteral("Автор")));
    EXPECT_EQ(column(field::Topic).mid(2), QStringList(2, QString()));

    // Runtime failures (no file with the extension, a missing folder) exit 1, and an unknown
    // option exits 2.
    EXPECT_EQ(runCat({QStringLiteral("import-folder"), cat, root, QStringLiteral("--ext"), QStringLiteral("pdf")})
                  .exitCode, 1);
    EXPECT_EQ(runCat({QStringLiteral("import-folder"), cat, dir.file(QStringLiteral("none"))}).exitCode, 1);
    EXPECT_EQ(runCat({QStringLiteral("import-folder"), cat, root, QStringLiteral("--bogus")}).exitCode, 2);
    // Still the four rows from the two good runs: the failed runs added nothing to the file.
    EXPECT_EQ(column(field::BookName).size(), 4);
}

TEST_F(ImportCli, ImportFolderTakesFb2DescriptionUnlessTurnedOff)
{
    const QString shelf = dir.file(QStringLiteral("fb2"));
    // The fb2 is written in windows-1251 and declares that encoding, so the tool must decode it to
    // get the Cyrillic title and author checked below.
    makeFile(shelf + QStringLiteral("/book.fb2"), encodedAs(fb2Xml(QStringLiteral("<section><p>Текст</p></section>"),
                                                                   QStringLiteral("windows-1251")),
                                                            "windows-1251"));
    // The first run reads the fb2 description and takes the topic from --topic instead of the
    // folder name.
    ToolRun r = runCat({QStringLiteral("import-folder"), cat, shelf, QStringLiteral("--topic"), QStringLiteral("Тема")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With --no-fb2-description the row falls back to the file name, an empty author and the
    // folder name "fb2" as topic.
    r = runCat({QStringLiteral("import-folder"), cat, shelf, QStringLiteral("--no-fb2-description")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(column(field::BookName), (QStringList{QStringLiteral("Анна Каренина"), QStringLiteral("book.fb2")}));
    // The author is stored surname first, in a different order from the first run's.
    EXPECT_EQ(column(field::Author), (QStringList{QStringLiteral("Толстой Лев"), QString()}));
    EXPECT_EQ(column(field::Topic), (QStringList{QStringLiteral("Тема"), QStringLiteral("fb2")}));
}

TEST_F(ImportCli, ImportFolderDescribesEpubUnlessNoDescription)
{
    const QString shelf = dir.file(QStringLiteral("epub"));
    QDir().mkpath(shelf);
    EpubSpec spec = simpleBook(1, QStringLiteral("<dc:title>Волны гасят ветер</dc:title>"
                                                 "<dc:creator>Аркадий Стругацкий</dc:creator>"
                                                 "<meta name=\"calibre:series\" content=\"Мир Полудня\"/>"
                                                 "<meta name=\"calibre:series_index\" content=\"9\"/>"));
    ASSERT_TRUE(writeEpub(shelf + QStringLiteral("/waves.epub"), spec));
    // Three imports of the same file. The empty entry runs with no extra option. Both
    // --no-description and --no-fb2-description turn off reading the epub metadata.
    for (const char* off : {"", "--no-description", "--no-fb2-description"}) {
        QStringList args{QStringLiteral("import-folder"), cat, shelf};
        if (*off)
            args << QString::fromLatin1(off);
        const ToolRun r = runCat(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    EXPECT_EQ(column(field::BookName),
              (QStringList{QStringLiteral("Волны гасят ветер"), QStringLiteral("waves.epub"), QStringLiteral("waves.epub")}));
    // The creator "Аркадий Стругацкий" is stored surname first.
    EXPECT_EQ(column(field::Author), (QStringList{QStringLiteral("Стругацкий Аркадий"), QString(), QString()}));
    EXPECT_EQ(column(field::Topic), (QStringList(3, QStringLiteral("epub"))));
    // The series meta and its index are joined into the comment as "Мир Полудня № 9".
    EXPECT_EQ(column(field::Comment), (QStringList{QStringLiteral("Мир Полудня № 9"), QString(), QString()}));
}

TEST_F(ImportCli, ImportBonAndBbs)
{
    // Without --subfolders this adds two rows: a.TXT and b.rtf.
    ASSERT_EQ(runCat({QStringLiteral("import-folder"), cat, root}).exitCode, 0);
    const QString copy = dir.file(QStringLiteral("copy.bon"));
    // Copies cat's rows into a new catalogue file and reports the count on stderr.
    ToolRun r = runCat({QStringLiteral("import-bon"), copy, cat});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 row(s) added")));
    // A file that is not a catalogue makes import-bon exit 1 with the catalogue access error.
    const QString damaged = dir.write(QStringLiteral("bad.bon"), "not a catalogue");
    r = runCat({QStringLiteral("import-bon"), copy, damaged});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ошибка обращения к каталогу!")));

    // CRLF lines: a three-field line for an existing file, a two-field line for a missing one, and
    // a line starting with ";".
    const QString bbs = makeFile(root + QStringLiteral("/files.bbs"),
                                 "a.TXT\tTitle\tAuthor\r\nmissing.txt\tOther\r\n; skipped\r\n");
    // The empty first entry of --targets leaves the first field as the file link, and the next
    // fields go to the title and author. --skip ";" drops the third line, so two rows are added.
    r = runCat({QStringLiteral("import-bbs"), cat, bbs, QStringLiteral("--sep1"), QStringLiteral("t"),
                 QStringLiteral("--sep2"), QStringLiteral("T"), QStringLiteral("--targets"),
                 QStringLiteral(",Книга,Автор"), QStringLiteral("--skip"), QStringLiteral(";")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(column(field::BookName).mid(2), (QStringList{"Title", "Other"}));
    EXPECT_EQ(column(field::Author).mid(2), (QStringList{"Author", ""}));
    // An existing file is resolved to its absolute path and its size is filled in (4 for a.TXT). A
    // missing file keeps its text as written and gets an empty size.
    EXPECT_EQ(column(field::FileName).mid(2),
              (QStringList{QDir(root).absoluteFilePath(QStringLiteral("a.TXT")), "missing.txt"}));
    EXPECT_EQ(column(field::Size).mid(2), (QStringList{"4", ""}));

    // Usage errors exit 2: a missing --sep1, and a --targets list the tool rejects.
    EXPECT_EQ(runCat({QStringLiteral("import-bbs"), cat, bbs}).exitCode, 2); // no --sep1
    EXPECT_EQ(runCat({QStringLiteral("import-bbs"), cat, bbs, QStringLiteral("--sep1"), QStringLiteral(" "),
                       QStringLiteral("--targets"), QStringLiteral("Книга,Том")})
                  .exitCode,
              2);
    // A missing .bbs file is a runtime failure with exit code 1.
    EXPECT_EQ(runCat({QStringLiteral("import-bbs"), cat, dir.file(QStringLiteral("none.bbs")),
                       QStringLiteral("--sep1"), QStringLiteral(" ")})
                  .exitCode,
              1);
    // Two rows from the folder plus two from the bbs file. None of the failed runs added any.
    EXPECT_EQ(column(field::BookName).size(), 4);
}

} // namespace
