/*
 * Tests ExtractFromZip in two modes. Given a list, it appends each file entry's bare name and
 * extracts nothing. Given none, it writes the entry numbered request.arc into the work folder and
 * returns that path, or returns an empty string, with a message where the test expects one. The
 * ZipExtract fixture builds archives with makeZip, and its extract helper sets the number before
 * each call; request also carries the password and the removeFile hook from one call to the next.
 * The cases cover numbering that skips folders, empty and password-protected entries, repeated
 * names, a full disk, stored paths that lead elsewhere, damaged archives and a name already taken
 * in the work folder.
 */
#include "archive/ExtractFixture.h"
#include "engines/codepage/CodePages.h"
#include "support/FileSizeLimit.h"

namespace folianto::test {
namespace {

using reader::ExtractFromZip;

// Fixture with a sample archive and a shortcut that extracts one entry by its number.
class ZipExtract : public ExtractFixture {
protected:
    QString makeBooks()
    {
        const QString path = dir.file(QStringLiteral("books.zip"));
        // A folder entry first, a file inside it, an empty file, a file whose name is stored
        // through toCp866, and a file protected by the password pw.
        makeZip(path, {
            {"Книги/", {}, true},
            {"Книги/a.txt", "first book"},
            {"b/empty.txt", {}},
            {"DOS/" + codepage::toCp866(u"Война.txt"), "Война и мир", false, true},
            {"secret.txt", "hidden text", false, false, "pw"},
        });
        return path;
    }
    // Passes no list, which selects extraction rather than listing.
    QString extract(const QString& archive, int arc)
    {
        request.arc = arc;
        return ExtractFromZip(archive, nullptr, request);
    }
};

TEST_F(ZipExtract, ListsFileEntriesByBareNameAfterWhatTheListHeld)
{
    QStringList list{u"earlier"_qs};
    EXPECT_TRUE(ExtractFromZip(makeBooks(), &list, request).isEmpty());
    // New names follow what the list already held. The folder entry adds nothing, and each name
    // loses its folder part.
    EXPECT_EQ(list, QStringList({u"earlier"_qs, u"a.txt"_qs, u"empty.txt"_qs, u"Война.txt"_qs, u"secret.txt"_qs}));
    EXPECT_TRUE(workEntries().isEmpty());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(ZipExtract, FolderAsFirstEntryTakesNoIndex)
{
    const QString books = makeBooks();
    // Numbers count file entries only and the folder takes none, so 0 is a.txt, 1 empty.txt, 2
    // Война.txt and 3 secret.txt.
    EXPECT_EQ(extract(books, 0), work(u"a.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"a.txt"_qs)), QByteArray("first book"));
    // The name stored through CP866 comes back as the Unicode name.
    EXPECT_EQ(extract(books, 2), work(u"Война.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"Война.txt"_qs)), QByteArray("Война и мир"));
    // There are four file entries, so 5 and -1 name none, and neither shows a message.
    EXPECT_TRUE(extract(books, 5).isEmpty()); // beyond the entries: no message
    EXPECT_TRUE(extract(books, -1).isEmpty());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(ZipExtract, EmptyAndEncryptedEntries)
{
    const QString books = makeBooks();
    ui.expectMessage(u"Файл пуст !"_qs);
    EXPECT_TRUE(extract(books, 1).isEmpty());
    // An empty password and a wrong one both give the archive error naming the entry.
    for (const QString& password : {QString(), u"wrong"_qs}) {
        request.password = password;
        ui.expectMessage(u"Ошибка в архивном файле secret.txt"_qs);
        EXPECT_TRUE(extract(books, 3).isEmpty());
    }
    // No failed attempt leaves a file in the work folder.
    EXPECT_TRUE(workEntries().isEmpty());
    ui.verifyAllConsumed();

    request.password = u"pw"_qs;
    EXPECT_EQ(extract(books, 3), work(u"secret.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"secret.txt"_qs)), QByteArray("hidden text"));
}

TEST_F(ZipExtract, SameBareNameInTwoFoldersIsTheEntryAsked)
{
    const QString path = dir.file(QStringLiteral("two.zip"));
    makeZip(path, {{"one/book.txt", "from one"}, {"two/book.txt", "from two"}});
    // Both entries extract to the same work file, each time with the content of the entry asked
    // for.
    EXPECT_EQ(extract(path, 1), work(u"book.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"book.txt"_qs)), QByteArray("from two"));
    EXPECT_EQ(extract(path, 0), work(u"book.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"book.txt"_qs)), QByteArray("from one"));
}

TEST_F(ZipExtract, TwoEntriesWithTheSameStoredNameAreToldApartByTheirNumber)
{
    // libzip refuses to write a duplicate name: write "one/x.txt" and "two/x.txt" and make the
    // second name equal to the first in its local header and the central directory.
    const QString path = dir.file(QStringLiteral("same.zip"));
    makeZip(path, {{"one/x.txt", "first copy"}, {"two/x.txt", "second copy"}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The name appears once in the local header and once in the central directory. The replacement
    // has the same length, so no offset in the archive moves.
    ASSERT_EQ(bytes.count("two/x.txt"), 2);
    bytes.replace("two/x.txt", "one/x.txt");
    file.seek(0);
    file.write(bytes);
    file.close();

    EXPECT_EQ(listing(&ExtractFromZip, path), QStringList({u"x.txt"_qs, u"x.txt"_qs}));
    // Asking for 1 before 0 shows that the number, not the shared name, picks the entry.
    const std::pair<int, QByteArray> asked[] = {{1, "second copy"}, {0, "first copy"}};
    for (const auto& [arc, content] : asked) {
        EXPECT_EQ(extract(path, arc), work(u"x.txt"_qs));
        EXPECT_EQ(TempDir::read(work(u"x.txt"_qs)), content) << arc;
    }
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(ZipExtract, AFullDiskIsReportedAsSuchNotAsADamagedArchive)
{
    const QString path = dir.file(QStringLiteral("big.zip"));
    makeZip(path, {{"big.txt", QByteArray(20000, 'x')}});
    // The write error with the system's own text is expected, not the damaged-archive message.
    ui.expectMessage(QStringLiteral("Не удалось записать файл ") + work(u"big.txt"_qs)
                     + QStringLiteral(": File too large"));
    {
        // 4096 bytes is below the entry's 20000, so the write fails part way through extraction.
        const FileSizeLimit full(4096);
        EXPECT_TRUE(extract(path, 0).isEmpty());
    }
    ui.verifyAllConsumed();
    EXPECT_TRUE(workEntries().isEmpty());
}

TEST_F(ZipExtract, StoredPathsNeverWriteOutsideTheWorkFolder)
{
    const QString path = dir.file(QStringLiteral("evil.zip"));
    makeZip(path, {
        {"../../evil1.txt", "1"},
        {"/tmp/evil2.txt", "2"},
        {"C:\\Windows\\evil3.txt", "3"},
        {"a\\..\\..\\evil4.txt", "4"},
        {"..", "5"},
    });
    // Each listed name is the last part of the stored path, whatever its separators. The bare ".."
    // gives an empty name.
    EXPECT_EQ(listing(&ExtractFromZip, path), QStringList({u"evil1.txt"_qs, u"evil2.txt"_qs, u"evil3.txt"_qs, u"evil4.txt"_qs, u""_qs}));
    for (int arc = 0; arc < 4; ++arc) {
        const QString name = QStringLiteral("evil%1.txt").arg(arc + 1);
        // The first four each land in the work folder under their bare name.
        EXPECT_EQ(extract(path, arc), work(name));
    }
    ui.expectMessage(u"Ошибка в архивном файле .."_qs);
    EXPECT_TRUE(extract(path, 4).isEmpty());
    EXPECT_EQ(workEntries().size(), 4);
    // The scratch folder holds only the work folder and the archive, so nothing was written beside
    // them.
    EXPECT_EQ(scratchEntries(), QStringList({u"BOOKDATA"_qs, u"evil.zip"_qs}));
}

TEST_F(ZipExtract, DamagedArchivesLeaveNoBookBehind)
{
    const QString crc = dir.file(QStringLiteral("crc.zip"));
    makeZip(crc, {{"book.txt", "MARKED CONTENT OF THE BOOK", false, false, {}, true}});
    // The marked content is changed after the archive is written, so the stored bytes no longer
    // match the entry.
    damageFile(crc, "CONTENT");
    ui.expectMessage(u"Ошибка в архивном файле book.txt"_qs);
    EXPECT_TRUE(extract(crc, 0).isEmpty());

    // Only a local header signature and some text. Listing finds nothing, and extraction reports
    // the archive by its own file name.
    const QString junk = dir.write(QStringLiteral("junk.zip"), "PK\x03\x04 truncated");
    EXPECT_TRUE(listing(&ExtractFromZip, junk).isEmpty());
    ui.expectMessage(u"Ошибка в архивном файле junk.zip"_qs);
    EXPECT_TRUE(extract(junk, 0).isEmpty());
    EXPECT_TRUE(workEntries().isEmpty());
}

TEST_F(ZipExtract, TargetClash)
{
    const QString books = makeBooks();
    // A leftover that can be deleted is replaced.
    dir.write(QStringLiteral("BOOKDATA/a.txt"), "leftover");
    EXPECT_EQ(extract(books, 0), work(u"a.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"a.txt"_qs)), QByteArray("first book"));

    // A file the system keeps locked is returned as it is.
    dir.write(QStringLiteral("BOOKDATA/a.txt"), "still open");
    // A remove hook that always fails, so the old file cannot be cleared.
    request.removeFile = [](const QString&) { return false; };
    // The existing file's path is returned with its content untouched, and no message is shown.
    EXPECT_EQ(extract(books, 0), work(u"a.txt"_qs));
    EXPECT_EQ(TempDir::read(work(u"a.txt"_qs)), QByteArray("still open"));
    EXPECT_TRUE(ui.prompts().empty());

    // A folder of that name is never taken for the book.
    request.removeFile = nullptr;
    dir.write(QStringLiteral("BOOKDATA/Война.txt/inside"), "x");
    ui.expectMessage(u"Ошибка в архивном файле Война.txt"_qs);
    EXPECT_TRUE(extract(books, 2).isEmpty());
    // The folder named like the book and the file inside it are left as they were.
    EXPECT_TRUE(QFileInfo(work(u"Война.txt/inside"_qs)).isFile());
}

} // namespace
} // namespace folianto::test
