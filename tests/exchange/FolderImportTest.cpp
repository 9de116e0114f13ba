// The folder import and dropped files on a tree made in the test.

#include "ImportFixture.h"
#include "exchange/FileDropTarget.h"
#include "exchange/FolderImport.h"
#include "util/FileSystemTestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

using namespace folianto;
using namespace folianto::test;
using exchange::ImportCommands;
namespace field = catalogue::field;

namespace {

// The question the import asks before it adds `count` rows.
QString askedBeforeAdding(int count)
{
    // Lines are separated by bare \r, and the count is put into the second line.
    return QStringLiteral("Внимание! Уникальность файловых ссылок не отслеживается!\r"
                          "В ваш каталог будет добавлено %1 строк\r"
                          "Yes    - в каталог будет записан полный путь к файлу\r"
                          "No     - в каталог будет записано только имя файла\r"
                          "Cancel - отмена")
        .arg(count);
}

// The tree has visible files at the top level, in sub1, in sub1/deep and in sub2, together with
// dot files, a dot folder and a lock file, none of which should ever be imported.
class FolderImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        root = dir.file(QStringLiteral("books"));
        makeFile(root + QStringLiteral("/a.TXT"), "aaaa");
        makeFile(root + QStringLiteral("/b.txt"));
        makeFile(root + QStringLiteral("/noext"));
        makeFile(root + QStringLiteral("/.hidden.txt"));
        makeFile(root + QStringLiteral("/.dotdir/x.txt"));
        makeFile(root + QStringLiteral("/books.bon.lock")); // an open catalogue's, never a book
        makeFile(root + QStringLiteral("/sub1/c.txt"));
        makeFile(root + QStringLiteral("/sub1/deep/d.txt"));
        makeFile(root + QStringLiteral("/sub2/e.rtf"));
        makeFile(root + QStringLiteral("/sub2/f.DOC"));
    }

    // Runs the import of `root` answering the question with `answer`.
    void importRoot(Answer answer, int expectedCount)
    {
        // Every import must ask exactly this question, with the expected count.
        ui.expectQuestion(askedBeforeAdding(expectedCount), answer, Question::YesNoCancel);
        commands.ImportFiles(root);
    }

    QString root;
};

TEST_F(FolderImportTest, CountsByMaskAndScanDepth)
{
    struct Case {
        QStringList mask;
        bool scan;
        QStringList titles; // sorted
    } cases[] = {
        {{QStringLiteral("txt")}, false, {QStringLiteral("a.TXT"), QStringLiteral("b.txt")}},
        {{QStringLiteral("txt")}, true, {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}},
        {{QStringLiteral("doc"), QStringLiteral("rtf")}, true, {QStringLiteral("e.rtf"), QStringLiteral("f.DOC")}},
        {{}, false, {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("noext")}},
        {{}, true,
         {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("e.rtf"),
          QStringLiteral("f.DOC"), QStringLiteral("noext")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask.join(u',').toStdString() + (c.scan ? " scan" : ""));
        // With scan on, the mask "txt" finds a.TXT, b.txt and sub1/c.txt but not sub1/deep/d.txt,
        // so only one level of subfolders is searched; an empty mask also takes noext but never
        // the lock or dot files.
        exchange::FolderImport counter({.extMask = c.mask, .scan = c.scan});
        EXPECT_EQ(counter.count(root), c.titles.size());

        // The adding pass takes exactly what the count accepted.
        host.defaults.extMask = c.mask;
        host.defaults.scan = c.scan;
        const int before = ds().recordCount();
        importRoot(Answer::No, int(c.titles.size()));
        QStringList titles = column(field::BookName).mid(before);
        titles.sort();
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(FolderImportTest, RowFieldsFollowTheOptions)
{
    // With every option on and the answer Yes, a.TXT gets its extension as the author, the folder
    // name as the topic, the folder path with a trailing "/" as the comment, its modification date
    // in First, its full path, and its 4-byte size.
    host.defaults = {.extMask = {QStringLiteral("txt")}, .impExt = true, .impFolder = true, .impPath = true, .impDate = true};
    importRoot(Answer::Yes, 2);
    ASSERT_TRUE(ds().locate(field::BookName, QStringLiteral("a.TXT")));
    const QString path = QDir(root).absoluteFilePath(QStringLiteral("a.TXT"));
    EXPECT_EQ(ds().asString(field::Author), QStringLiteral("TXT")); // as found on disk
    EXPECT_EQ(ds().asString(field::Topic), QStringLiteral("books"));
    EXPECT_EQ(ds().asString(field::Comment), QDir(root).absolutePath() + u'/');
    EXPECT_EQ(ds().asDate(field::First), QFileInfo(path).lastModified().date());
    EXPECT_EQ(ds().asString(field::FileName), path);
    EXPECT_EQ(ds().asInt(field::Size), 4);
    EXPECT_TRUE(ds().isNull(field::Last));

    // "No": the name alone; the options off leave their fields empty.
    host.defaults = {.extMask = {QStringLiteral("txt")}, .impExt = false, .impFolder = false, .impPath = false, .impDate = false};
    importRoot(Answer::No, 2);
    ds().last();
    EXPECT_EQ(ds().asString(field::FileName), ds().asString(field::BookName));
    for (const QString& f : {field::Author, field::Topic, field::Comment, field::First})
        EXPECT_TRUE(ds().isNull(f)) << f.toStdString();
}

TEST_F(FolderImportTest, DefaultsWinOverTheCheckBoxes)
{
    // Scan on with no mask finds six files, and the defaults replace the extension and folder name
    // for every one of them.
    host.defaults = {.scan = true, .author = QStringLiteral("Автор"), .topic = QStringLiteral("Тема"), .impExt = true, .impFolder = true};
    host.window.author = host.defaults.author; // the catalogue's new-row defaults
    host.window.topic = host.defaults.topic;
    importRoot(Answer::Yes, 6);
    EXPECT_EQ(column(field::Author), QStringList(6, QStringLiteral("Автор")));
    EXPECT_EQ(column(field::Topic), QStringList(6, QStringLiteral("Тема")));
}

TEST_F(FolderImportTest, WritesOnceAndRestoresTheWindow)
{
    host.defaults.extMask = {QStringLiteral("txt")};
    const int clearsBefore = host.window.topicCacheClears;
    importRoot(Answer::Yes, 2);
    // Both rows reach the file in a single write; the status line, row events, progress bar, topic
    // cache and view state are all back in place afterwards.
    EXPECT_EQ(rowsOnDisk(), 2);
    EXPECT_EQ(host.statusMessages, QStringList{QStringLiteral("Добавлено записей: 2")});
    EXPECT_TRUE(host.cat.rowEventsOn());
    EXPECT_FALSE(host.window.progressShown);
    EXPECT_EQ(host.window.topicCacheClears, clearsBefore + 1);
    EXPECT_GE(host.window.viewStateUpdates, 1);
    // The position shown in the window ends in "/2", the new total.
    EXPECT_TRUE(host.window.position().endsWith(QStringLiteral("/2")));

    // The same folder again: every file again.
    importRoot(Answer::Yes, 2);
    EXPECT_EQ(rowsOnDisk(), 4);
}

TEST_F(FolderImportTest, CancelAndNothingToAdd)
{
    importRoot(Answer::Cancel, 3);
    EXPECT_EQ(ds().recordCount(), 0);
    // After Cancel, rowsOnDisk returns -1, meaning the catalogue file was never written.
    EXPECT_EQ(rowsOnDisk(), -1); // never written

    host.defaults.extMask = {QStringLiteral("pdf")};
    // A mask that matches nothing and a folder that does not exist both end with the same message
    // and no question.
    ui.expectMessage(QStringLiteral("Нет файлов для добавления!"));
    commands.ImportFiles(root);
    ui.expectMessage(QStringLiteral("Нет файлов для добавления!"));
    commands.ImportFiles(dir.file(QStringLiteral("missing")));
    EXPECT_EQ(ds().recordCount(), 0);
}

TEST_F(FolderImportTest, FolderBrowserStartsTheImport)
{
    ui.expectFolder(QStringLiteral("Выбор корневой директории для сканирования: "), root);
    ui.expectQuestion(askedBeforeAdding(3), Answer::No);
    commands.mImportFoldersClick();
    EXPECT_EQ(ds().recordCount(), 3);

    // An empty folder choice is a cancel and adds nothing.
    ui.expectFolder(QStringLiteral("Выбор корневой директории для сканирования: "), QString());
    commands.mImportFoldersClick();
    EXPECT_EQ(ds().recordCount(), 3);
}

// Answers the question after removing the folder, as if the disk changed between the passes.
class VanishingInteraction : public ScriptedInteraction {
public:
    // Deletes the folder after the counting pass and before the adding pass, then answers from the
    // script as usual.
    Answer ask(const QString& text, Question question, MessageKind kind) override
    {
        QDir(folder).removeRecursively();
        return ScriptedInteraction::ask(text, question, kind);
    }
    QString folder;
};

TEST_F(FolderImportTest, AFolderThatVanishesBeforeTheAddingPassAddsNothing)
{
    VanishingInteraction vanishing;
    InstalledInteraction use(vanishing);
    vanishing.folder = root;
    // The question still counts three files, but the adding pass finds none and adds no rows.
    vanishing.expectQuestion(askedBeforeAdding(3), Answer::Yes);
    commands.ImportFiles(root);
    EXPECT_EQ(ds().recordCount(), 0);
    EXPECT_EQ(rowsOnDisk(), 0); // the single write still happens
}

TEST_F(FolderImportTest, LinksLoopsAndBadNamesAreSkippedSilently)
{
    const QByteArray base = QFile::encodeName(root);
    // A self-link, a link from sub1 back up to the root, and a link to a file that does not exist;
    // none of them may hang the scan or be counted.
    ASSERT_EQ(::symlink("loop", QByteArray(base + "/loop").constData()), 0);              // points at itself
    ASSERT_EQ(::symlink(base.constData(), QByteArray(base + "/sub1/up").constData()), 0); // a cycle upwards
    ASSERT_EQ(::symlink("nowhere.txt", QByteArray(base + "/dangling.txt").constData()), 0);
    // A name that is not valid UTF-8 cannot be looked up again by its decoded name.
    const QByteArray bad = QByteArray(base + "/bad\xff\xfe.txt");
    FILE* f = std::fopen(bad.constData(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    struct Unlink { // the temporary folder's clean-up cannot name it either
        QByteArray path;
        ~Unlink() { ::unlink(path.constData()); }
    } unlinkBad{bad};

    // The count stays at 3 because the dangling link and the name that is not valid UTF-8 are both
    // left out.
    host.defaults.extMask = {QStringLiteral("txt")};
    host.defaults.scan = true;
    // a.TXT, b.txt and sub1/c.txt; the link sub1/up is a folder two levels down, never listed.
    exchange::FolderImport counter(host.defaults);
    const int n = counter.count(root);
    EXPECT_EQ(n, 3);
    importRoot(Answer::Yes, n);
    EXPECT_EQ(ds().recordCount(), n);
}

TEST_F(FolderImportTest, AnUnreadableSubfolderAddsNothingOfItsOwn)
{
    // With sub1 unreadable, only a.TXT and b.txt remain, so the question counts 2.
    const QString locked = root + QStringLiteral("/sub1");
    host.defaults.extMask = {QStringLiteral("txt")};
    host.defaults.scan = true;
    // Root reads any folder: a root run imports as "nobody", to whom the catalogue then belongs.
    if (runningAsRoot()) {
        // The whole tree is handed to "nobody" so that a root run can still be denied access to
        // sub1.
        ASSERT_TRUE(setMode(dir.path(), 0755) && giveTreeToNobody(dir.path()));
    }
    ASSERT_TRUE(setMode(locked, 0));
    // Gives back whether the body recorded any failure, so a failure in the other user's run still
    // reaches the test.
    const std::optional<bool> passed = runAsUser([this] {
        importRoot(Answer::Yes, 2);
        EXPECT_EQ(ds().recordCount(), 2);
        EXPECT_EQ(rowsOnDisk(), 2);
        return !::testing::Test::HasFailure();
    });
    // Restores access so the temporary folder can be removed afterwards.
    setMode(locked, 0755);
    EXPECT_EQ(passed, std::optional<bool>(true));
}

// --- dropped files ---------------------------------------------------------------------------

TEST_F(FolderImportTest, OneDroppedFileOpensTheCard)
{
    // A single dropped file opens the card for that file and adds no row; the window is raised
    // once.
    const QString file = root + QStringLiteral("/a.TXT");
    commands.WMDropFiles({file});
    EXPECT_EQ(host.cardFiles, QStringList{file});
    EXPECT_EQ(ds().recordCount(), 0);
    EXPECT_EQ(host.raised, 1);
}

TEST_F(FolderImportTest, DroppedFoldersAndSeveralFilesAreImported)
{
    // The folder drop counts a.TXT and b.txt; the four paths count 2 because the dot file and the
    // missing path are dropped.
    host.defaults.extMask = {QStringLiteral("txt")};
    // One folder; two files (one of them a dot-name, skipped); a missing path skipped.
    ui.expectQuestion(askedBeforeAdding(2), Answer::Yes);
    commands.WMDropFiles({root});
    ui.expectQuestion(askedBeforeAdding(2), Answer::Yes);
    commands.WMDropFiles({root + QStringLiteral("/a.TXT"), root + QStringLiteral("/.hidden.txt"),
                          root + QStringLiteral("/sub1/c.txt"), root + QStringLiteral("/gone.txt")});
    // Skips the two rows from the folder drop and checks only the two files from the second drop.
    EXPECT_EQ(column(field::BookName).mid(2), (QStringList{QStringLiteral("a.TXT"), QStringLiteral("c.txt")}));
    EXPECT_TRUE(host.cardFiles.isEmpty());
}

TEST_F(FolderImportTest, DropsAreIgnoredUnlessTheCatalogueIsInFront)
{
    const QString file = root + QStringLiteral("/a.TXT");
    // Nothing opens or imports while the window is hidden, while a dialog is open, or with no
    // catalogue; each of the three drops still raises the window.
    host.shown = false;
    commands.WMDropFiles({file});
    host.shown = true;
    host.dialogOpen = true;
    commands.WMDropFiles({root});
    host.dialogOpen = false;
    host.cat.SwitchCatalogue(QString());
    commands.WMDropFiles({file});
    EXPECT_TRUE(host.cardFiles.isEmpty());
    EXPECT_EQ(host.raised, 3);
}

TEST_F(FolderImportTest, ASynthesizedDropReachesTheHandler)
{
    QWidget view;
    QStringList received;
    // The target is owned by `view` as its parent and turns on drops for it.
    new exchange::FileDropTarget(&view, [&](const QStringList& paths) { received = paths; });
    EXPECT_TRUE(view.acceptDrops());

    QMimeData data;
    // Two local paths and one web link; only the local paths reach the handler, in the order they
    // were given.
    data.setUrls({QUrl::fromLocalFile(root), QUrl::fromLocalFile(root + QStringLiteral("/b.txt")),
                  QUrl(QStringLiteral("https://example.org/x.txt"))});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_EQ(received, (QStringList{root, root + QStringLiteral("/b.txt")}));

    // Text without files is not taken.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent textEnter(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The event is ignored before it is sent, so the check below sees only the target's own
    // decision.
    textEnter.ignore();
    QCoreApplication::sendEvent(&view, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
}

} // namespace
