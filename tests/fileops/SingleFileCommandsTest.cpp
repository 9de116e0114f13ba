// The current row's file: open its folder, copy or move, rename, delete.

#include "FileOpsFixture.h"
#include "support/FileSizeLimit.h"

namespace folianto::test {
namespace {

using fileops::FileCommands;

const QString kRenamePrompt = QStringLiteral("Новое название:");

QString copyCaption(const QString& source) { return QStringLiteral("Копирование файла ") + source; }

// Four rows: a file in an existing folder, a file in a folder that is gone, a Windows-style path
// and a bare name. Only the first of these has a folder that can be opened.
TEST_F(FileOps, OpenFolderOpensAnExistingFolderOfTheStoredLinkOnly)
{
    const QString a = book(QStringLiteral("sub/a.txt"));
    open({a, dir.file(QStringLiteral("gone/b.txt")), QStringLiteral("C:\\Книги\\c.txt"), QStringLiteral("d.txt")});
    // Rows are numbered from 1 in the order given to open(). This loop makes each row current in
    // turn and runs the command on it.
    for (int row = 1; row <= 4; ++row) {
        window.cat.Ds().setRecNo(row);
        commands.mpOpenFolderClick();
    }
    // The shell records each folder it is asked to open. One entry here means the other three rows
    // asked for nothing.
    EXPECT_EQ(shell.opened, QStringList{dir.file(QStringLiteral("sub"))});
}

TEST_F(FileOps, CopyAnswersDecideTheLinkAndTheSource)
{
    struct Case {
        const char* name;
        Answer copy;            // the three-way question
        std::optional<Answer> deleteSource; // the question after the copy
        bool linkFollows, sourceKept, copied;
    };
    // The first answer decides where the link points: Yes to the copy, No to the source. The
    // second answer decides whether the source is deleted. Cancel stops before any copy, so no
    // second question is queued for it.
    const Case cases[] = {
        {"yes, keep source", Answer::Yes, Answer::No, true, true, true},
        {"yes, move", Answer::Yes, Answer::Yes, true, false, true},
        {"no, keep source", Answer::No, Answer::No, false, true, true},
        // The link keeps naming the deleted file: the user chose both answers.
        {"no, delete source", Answer::No, Answer::Yes, false, false, true},
        {"cancel", Answer::Cancel, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target folder for each case, so the file count at the end sees only this case's
        // copy.
        TempDir target;
        // Written again in every case, because the cases that delete the source would otherwise
        // leave the later ones without it.
        const QString src = book(QStringLiteral("a.txt"));
        const QString to = target.file(QStringLiteral("copy.txt"));
        open({src});
        ui.expectSaveFile(copyCaption(src), to);
        ui.expectQuestion(FileCommands::copyQuestion(src, to), c.copy, Question::YesNoCancel);
        // Queued only when the case expects the second question. verifyAllConsumed then catches an
        // expected question that was never asked.
        if (c.deleteSource)
            ui.expectQuestion(FileCommands::deleteSourceQuestion(), *c.deleteSource, Question::YesNo);
        commands.mpCopyFileClick();
        ui.verifyAllConsumed();
        // There is a single row, so the stored list holds one link: the copy when the link
        // follows, otherwise the source.
        EXPECT_EQ(storedLinks(), QStringList{c.linkFollows ? to : src});
        EXPECT_EQ(exists(src), c.sourceKept);
        EXPECT_EQ(exists(to), c.copied);
        if (c.copied) {
            EXPECT_EQ(contentOf(to), bookBytes(QStringLiteral("a.txt")));
        }
        // The target folder holds exactly one file when copied and none after Cancel.
        EXPECT_EQ(filesIn(target.path()).size(), c.copied ? 1 : 0);
    }
}

TEST_F(FileOps, CopyProposesTheNameInTheHomeFolderAndReplacesAnExistingTarget)
{
    const QString src = book(QStringLiteral("a.txt"));
    // The target already exists and is longer than the book. A copy that kept its tail would fail
    // the content check below.
    const QString old = dir.write(QStringLiteral("there/a.txt"), "older and longer content");
    open({src});
    ui.expectSaveFile(copyCaption(src), old);
    ui.expectQuestion(FileCommands::copyQuestion(src, old), Answer::Yes);
    ui.expectQuestion(FileCommands::deleteSourceQuestion(), Answer::No);
    commands.mpCopyFileClick();
    // The first prompt is the save dialog. The path it proposes is the home folder joined with the
    // source's file name, a.txt.
    EXPECT_EQ(ui.prompts().front().request.directory, QDir(QDir::homePath()).filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(contentOf(old), bookBytes(QStringLiteral("a.txt")));
    // Yes to the copy question moves the link onto the replaced file.
    EXPECT_EQ(link(), old);
}

TEST_F(FileOps, CopyThatFailsChangesNothing)
{
    // 200000 bytes, twice the 100000-byte limit of the disk-full case, so that copy cannot finish.
    const QString src = book(QStringLiteral("a.txt"), 200000);
    struct Case {
        const char* name;
        QString target;
        qint64 sizeLimit; // 0: none
    };
    // The disk-full case copies onto this existing file. The checks after the loop show it keeps
    // its old content.
    const QString kept = dir.write(QStringLiteral("full/a.txt"), "the file that was there");
    // Each case answers Yes and then expects only the failure message. No delete-source question
    // follows a failed copy.
    const Case cases[] = {
        {"onto itself", src, 0},
        {"no write permission", unwritableFolder() + QStringLiteral("/a.txt"), 0},
        {"the disk fills", kept, 100000},
        {"a folder as the target", dir.path(), 0},
    };
    open({src});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.expectSaveFile(copyCaption(src), c.target);
        ui.expectQuestion(FileCommands::copyQuestion(src, c.target), Answer::Yes);
        ui.expectMessage(FileCommands::copyFailedText());
        {
            // Made inside this block, so the limit is held only around the copy call and the
            // checks below run outside it. A sizeLimit of 0 leaves it empty.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(rlim_t(c.sizeLimit));
            commands.mpCopyFileClick();
        }
        ui.verifyAllConsumed();
        // After each failure the link still names the source and the source's bytes are whole,
        // even when the target was the source itself.
        EXPECT_EQ(storedLinks(), QStringList{src});
        EXPECT_EQ(contentOf(src), bookBytes(QStringLiteral("a.txt"), 200000));
    }
    EXPECT_EQ(contentOf(kept), QByteArray("the file that was there"));
    // The folder holds only the old file: the failed copy left nothing beside it.
    EXPECT_EQ(filesIn(dir.file(QStringLiteral("full"))).size(), 1);
}

TEST_F(FileOps, AMissingFileIsReportedByTheLocatedPathOrTheStoredLink)
{
    const QString folderLink = dir.file(QStringLiteral("folder"));
    QDir().mkpath(folderLink);
    const QString missing = dir.file(QStringLiteral("nowhere/a.txt"));
    // Row 1 is a file in a missing folder, row 2 a folder rather than a file. Each command reports
    // either one as not found, by its own path.
    open({missing, folderLink});
    // Member pointers to copy, rename and delete, so each command is run against both rows.
    for (auto command : {&FileCommands::mpCopyFileClick, &FileCommands::mpRenameFileClick,
                         &FileCommands::mpDeleteFileClick}) {
        window.cat.Ds().setRecNo(1);
        ui.expectMessage(FileCommands::notFoundText(missing));
        (commands.*command)();
        window.cat.Ds().setRecNo(2);
        ui.expectMessage(FileCommands::notFoundText(folderLink));
        (commands.*command)();
    }
    // Delete on the folder row only reported it, and the folder is still there.
    EXPECT_TRUE(QFileInfo(folderLink).isDir());
}

TEST_F(FileOps, AStaleLinkIsFoundThroughTheSubstitutionPath)
{
    const QString real = book(QStringLiteral("moved/a.txt"));
    const QString stale = QStringLiteral("C:\\Старое\\a.txt");
    open({stale});
    // The file is looked for under this folder by its name, so the missing Windows path leads to
    // the moved book.
    window.location.substitutionPath = dir.file(QStringLiteral("moved")) + u'/';

    // The input is shown for the located path, with a.txt proposed and b.txt given as the answer.
    ui.expectInput(real, kRenamePrompt, QStringLiteral("b.txt"), QStringLiteral("a.txt"));
    commands.mpRenameFileClick();
    const QString renamed = dir.file(QStringLiteral("moved/b.txt"));
    EXPECT_TRUE(exists(renamed));
    EXPECT_FALSE(exists(real));
    // The link becomes the renamed located path, not the old Windows path.
    EXPECT_EQ(storedLinks(), QStringList{renamed});
}

TEST_F(FileOps, RenameTakesANameInTheSameFolder)
{
    struct Case {
        const char* name;
        std::optional<QString> answer;
        QString expectedName; // the file's name afterwards
        bool fails;
    };
    // A new name, a change of letter case only and the same name all succeed. Another file's name,
    // a name with a folder part and an empty name all fail.
    const Case cases[] = {
        {"new name", QStringLiteral("b.txt"), QStringLiteral("b.txt"), false},
        {"letter case only", QStringLiteral("A.txt"), QStringLiteral("A.txt"), false},
        {"same name", QStringLiteral("a.txt"), QStringLiteral("a.txt"), false},
        {"cancel", std::nullopt, QStringLiteral("a.txt"), false},
        {"another file's name", QStringLiteral("other.txt"), QStringLiteral("a.txt"), true},
        {"a path", QStringLiteral("../b.txt"), QStringLiteral("a.txt"), true},
        {"empty", QString(), QStringLiteral("a.txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const QString src = folder.write(QStringLiteral("a.txt"), "book");
        const QString other = folder.write(QStringLiteral("other.txt"), "other");
        // Row 1 is a path that does not exist, so renaming row 2 also shows that only the current
        // row's link changes.
        open({QStringLiteral("/no/such/a.txt"), src});
        window.cat.Ds().setRecNo(2);
        ui.expectInput(src, kRenamePrompt, c.answer, QStringLiteral("a.txt"));
        if (c.fails)
            ui.expectMessage(FileCommands::renameFailedText());
        commands.mpRenameFileClick();
        ui.verifyAllConsumed();
        const QString now = folder.file(c.expectedName);
        // Exactly the book under its expected name plus other.txt. A failed rename neither
        // replaced other.txt nor added a second file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  (QStringList{c.expectedName, QStringLiteral("other.txt")}));
        EXPECT_EQ(contentOf(now), QByteArray("book"));
        EXPECT_EQ(contentOf(other), QByteArray("other"));
        // Only a changed name changes the link; the same name and every failure keep it as src.
        EXPECT_EQ(storedLinks().at(1), c.expectedName == QStringLiteral("a.txt") ? src : now);
    }
}

TEST_F(FileOps, DeleteWithYesRemovesTheRowAndStepsBack)
{
    struct Case {
        int row, currentAfter;
    };
    // With six rows, deleting row r leaves row r-1 current, but never less than 1: row 1 gives 1,
    // row 3 gives 2, row 5 gives 4.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 4}}) {
        SCOPED_TRACE(c.row);
        QStringList links;
        for (int i = 1; i <= 6; ++i)
            links.append(book(QStringLiteral("b%1.txt").arg(i)));
        open(links);
        window.cat.Ds().setRecNo(c.row);
        // The list is 0-based while rows start at 1.
        const QString victim = links[c.row - 1];
        // Closes are counted before the call; a Yes deletion closes the shown book exactly once.
        const int closes = window.host.bookCloses;
        ui.expectQuestion(FileCommands::deleteQuestion(victim), Answer::Yes, Question::YesNoCancel);
        commands.mpDeleteFileClick();
        EXPECT_FALSE(exists(victim));
        links.removeAt(c.row - 1);
        EXPECT_EQ(storedLinks(), links);
        EXPECT_EQ(window.cat.Ds().recNo(), c.currentAfter);
        EXPECT_EQ(window.host.bookCloses, closes + 1);
    }
}

TEST_F(FileOps, DeleteWithNoOrCancelKeepsTheRow)
{
    // Both answers keep the row and its link and close no book. The file itself is removed on No
    // and kept only on Cancel.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        const QString a = book(QStringLiteral("a.txt"));
        open({a});
        ui.expectQuestion(FileCommands::deleteQuestion(a), answer);
        commands.mpDeleteFileClick();
        EXPECT_EQ(exists(a), answer == Answer::Cancel);
        EXPECT_EQ(storedLinks(), QStringList{a});
        EXPECT_EQ(window.host.bookCloses, 0);
    }
}

TEST_F(FileOps, AFileThatCannotBeDeletedKeepsItsRow)
{
    // A file the process cannot remove. The test is skipped where /proc is absent.
    const QString systemFile = QStringLiteral("/proc/version");
    if (!QFileInfo(systemFile).isFile())
        GTEST_SKIP() << "no /proc file system";
    open({systemFile});
    ui.expectQuestion(FileCommands::deleteQuestion(systemFile), Answer::Yes);
    ui.expectMessage(FileCommands::deleteFailedText());
    commands.mpDeleteFileClick();
    // The failed deletion keeps the row's link.
    EXPECT_EQ(storedLinks(), QStringList{systemFile});
}

} // namespace
} // namespace folianto::test
