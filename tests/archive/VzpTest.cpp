/*
 * Tests for the zip engine Vzp: reading the directory, listing names, extracting with password and
 * CRC checks, overwrite modes, and packing with and without update mode. Each test builds a zip in
 * a TempDir, either with test::makeZip or through Vzp::pack. It then drives a fresh Vzp in a fixed
 * order: setArchiveName, then readDirectory, then the destination and filesToProcess, then
 * extract. Loops create a new Vzp for each case, so no password, mode or callback carries over
 * from one case to the next.
 */
#include "archive/ArchiveFixtures.h"
#include "engines/archive/Vzp.h"
#include "engines/codepage/CodePages.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace folianto::archive {
namespace {

using test::TempDir;
using test::ZipItem;

// Bit 11 of the general purpose flags in the local header of the entry whose name is given.
bool localUtf8Flag(const QString& zipPath, const QByteArray& rawName)
{
    // Reads the whole archive and visits each local header signature in turn, resuming the search
    // four bytes past the last hit.
    const QByteArray bytes = TempDir::read(zipPath);
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4)) {
        // Name length is the little-endian 16-bit field at offsets 26 and 27 of the local header.
        // The name itself starts at offset 30.
        const int nameLength = quint8(bytes[at + 26]) | quint8(bytes[at + 27]) << 8;
        // Offset 7 is the high byte of the flags word, so 0x08 there is 0x0800, bit 11. Offset 7
        // holds bits 8 to 15, and bit 11 is bit 3 of that byte.
        if (bytes.mid(at + 30, nameLength) == rawName)
            return quint8(bytes[at + 7]) & 0x08;
    }
    // An absent name throws instead of returning false, so a typo in a test cannot pass as "flag
    // not set".
    throw std::runtime_error("entry not found");
}

class VzpTest : public ::testing::Test {
protected:
    QString zipPath() const { return dir.file(QStringLiteral("books.zip")); }
    // mkpath also succeeds when the folder exists, so every call hands extract a destination that
    // is already there.
    QString outDir() const
    {
        QDir().mkpath(dir.file(QStringLiteral("out")));
        return dir.file(QStringLiteral("out"));
    }
    TempDir dir;
};

// The five entries come back in the order they were added, so the indexes 0 to 4 below follow the
// makeZip list.
TEST_F(VzpTest, ReadsDirectoryWithFoldersSizesEncryptionAndBothNameEncodings)
{
    const QByteArray dosName = "DOS/" + codepage::toCp866(u"Война и мир.txt");
    test::makeZip(zipPath(), {
        {"folder/", {}, true},
        {"folder/empty.txt", {}},
        {dosName, "text", false, true},
        {"Юникод/Имя.txt", "unicode"},
        {"secret.txt", "hidden text", false, false, "pw"},
    });
    // Before Vzp runs, this proves the DOS entry really lacks the UTF-8 flag and the Unicode one
    // has it. Readable Cyrillic in entry 2 therefore comes from the code page, not from the flag.
    ASSERT_FALSE(localUtf8Flag(zipPath(), dosName));
    ASSERT_TRUE(localUtf8Flag(zipPath(), QByteArray("Юникод/Имя.txt")));

    Vzp vzp;
    vzp.setArchiveName(zipPath());
    ASSERT_TRUE(vzp.readDirectory());
    ASSERT_EQ(vzp.count(), 5);
    EXPECT_TRUE(vzp.entry(0).isFolder());
    EXPECT_FALSE(vzp.entry(1).isFolder());
    // A file added with no data still gets a zero size rather than being dropped.
    EXPECT_EQ(vzp.entry(1).size, 0);
    EXPECT_EQ(vzp.entry(2).path, u"DOS/Война и мир.txt"_qs);
    EXPECT_EQ(vzp.entry(2).fileName, u"Война и мир.txt"_qs);
    EXPECT_EQ(vzp.entry(3).fileName, u"Имя.txt"_qs);
    // Size 7 is the byte length of "unicode". encrypted is set only on the entry packed with a
    // password.
    EXPECT_EQ(vzp.entry(3).size, 7);
    EXPECT_FALSE(vzp.entry(3).encrypted);
    EXPECT_TRUE(vzp.entry(4).encrypted);
}

TEST_F(VzpTest, ListsTheNamesOfTheListedEntriesAsUtf8)
{
    test::makeZip(zipPath(), {
        {"folder/", {}, true},
        {"folder/empty.txt", {}},
        {"DOS/" + codepage::toCp866(u"Война и мир.txt"), "text", false, true},
        {"Юникод/Имя.txt", "unicode"},
        {"secret.txt", "hidden text", false, false, "pw"},
    });
    QList<QByteArray> names;
    // The DOS name arrives re-encoded as UTF-8, matching the list compared below.
    ASSERT_TRUE(Vzp::listFiles(zipPath(), [&](QByteArrayView name) { names.append(name.toByteArray()); }));
    // The folder takes no place, as on the book card.
    EXPECT_EQ(names, QList<QByteArray>({"folder/empty.txt", "DOS/Война и мир.txt", "Юникод/Имя.txt", "secret.txt"}));

    // The file starts with a real local header signature, so the failure must come from parsing,
    // not from a quick magic check.
    dir.write(QStringLiteral("bad.zip"), "PK\x03\x04 not really a zip");
    // FAIL inside the callback makes any name reported for a broken or absent file fail the test.
    EXPECT_FALSE(Vzp::listFiles(dir.file(QStringLiteral("bad.zip")), [](QByteArrayView) { FAIL(); }));
    EXPECT_FALSE(Vzp::listFiles(dir.file(QStringLiteral("missing.zip")), [](QByteArrayView) { FAIL(); }));
}

TEST_F(VzpTest, ExtractsUnderBareNameAndChecksPassword)
{
    test::makeZip(zipPath(), {{"deep/dir/secret.txt", "hidden text", false, false, "pw"}});
    // The entry lies under deep/dir, but the expected target sits directly in out, so extraction
    // drops the stored folders.
    const QString target = QDir(outDir()).filePath(QStringLiteral("secret.txt"));
    const struct {
        const char* password;
        bool good;
    } cases[] = {{"", false}, {"wrong", false}, {"pw", true}};
    for (const auto& c : cases) {
        Vzp vzp;
        vzp.setArchiveName(zipPath());
        ASSERT_TRUE(vzp.readDirectory());
        vzp.setDestinationFolder(outDir());
        vzp.filesToProcess() = {vzp.entry(0).path};
        vzp.setPassword(QString::fromLatin1(c.password));
        bool ok = false;
        EXPECT_EQ(vzp.extract(&ok), c.good ? 1 : 0) << c.password;
        EXPECT_EQ(ok, c.good) << c.password;
        EXPECT_EQ(QFileInfo::exists(target), c.good) << c.password;
        // Counting all files, hidden ones included, shows that a failed password leaves no partial
        // or temporary file behind.
        EXPECT_EQ(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).size(), c.good ? 1 : 0);
    }
    // The file found here is the one written by the last case, the correct password.
    EXPECT_EQ(TempDir::read(target), QByteArray("hidden text"));
}

TEST_F(VzpTest, CrcMismatchIsReportedAndLeavesNothing)
{
    // The entry is stored uncompressed so that the marker text appears verbatim in the archive
    // bytes. damageFile can then find it and flip one byte while the recorded CRC stays as it was.
    test::makeZip(zipPath(), {{"book.txt", "UNIQUE-MARKER-CONTENT", false, false, {}, true}});
    test::damageFile(zipPath(), "MARKER");
    Vzp vzp;
    QStringList reported;
    vzp.onBadCrc = [&](const QString& name) { reported << name; };
    vzp.setArchiveName(zipPath());
    ASSERT_TRUE(vzp.readDirectory());
    vzp.setDestinationFolder(outDir());
    vzp.filesToProcess() = {u"book.txt"_qs};
    // ok starts true so the test proves extract itself sets it to false.
    bool ok = true;
    EXPECT_EQ(vzp.extract(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reported, QStringList({u"book.txt"_qs}));
    // The corrupt data must not survive as a file, complete or partial.
    EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(VzpTest, OverwriteModes)
{
    test::makeZip(zipPath(), {{"a.txt", "from zip"}});
    const QString target = QDir(outDir()).filePath(QStringLiteral("a.txt"));
    const struct {
        VzpOverwrite mode;
        // With no answer in the case, no onAskOverwrite callback is set at all. Ask then keeps the
        // old file, as the second case shows.
        std::optional<bool> answer; // the Ask callback's answer, when one is installed
        const char* expected;
    } cases[] = {
        {VzpOverwrite::Never, std::nullopt, "old"},
        {VzpOverwrite::Ask, std::nullopt, "old"},
        {VzpOverwrite::Ask, false, "old"},
        {VzpOverwrite::Ask, true, "from zip"},
        {VzpOverwrite::Always, std::nullopt, "from zip"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the target as "old" first, so every mode starts from an existing
        // file.
        dir.write(QStringLiteral("out/a.txt"), "old");
        Vzp vzp;
        vzp.setArchiveName(zipPath());
        vzp.setDestinationFolder(outDir());
        vzp.setOverwriteMode(c.mode);
        if (c.answer)
            vzp.onAskOverwrite = [&](const QString& path) { EXPECT_EQ(path, target); return *c.answer; };
        ASSERT_TRUE(vzp.readDirectory());
        vzp.filesToProcess() = {u"a.txt"_qs};
        vzp.extract();
        EXPECT_EQ(TempDir::read(target), QByteArray(c.expected));
    }
}

TEST_F(VzpTest, PacksWithDeflateUpdatesAndEncrypts)
{
    // The phrase is 25 UTF-8 bytes: "Глава" 10, "первая" 12, a space, a dot and a space. Repeated
    // 2000 times that gives 50000 bytes, so the size check below demands an archive under 5000
    // bytes.
    const QByteArray text = QByteArray("Глава первая. ").repeated(2000);
    const QString one = dir.write(QStringLiteral("src/one.txt"), text);
    const QString two = dir.write(QStringLiteral("src/sub/two.txt"), "two");
    QList<int> percents;
    {
        // The packer lives in its own block, so it is destroyed before the archive file is
        // measured or reopened.
        Vzp vzp;
        vzp.setArchiveName(zipPath());
        // Entries are named relative to the root folder, which gives one.txt and sub/two.txt as
        // checked below.
        vzp.setRootFolder(dir.file(QStringLiteral("src")));
        vzp.filesToProcess() = {one, two};
        vzp.onFilePercentDone = [&](const QString&, int p) { percents << p; };
        ASSERT_TRUE(vzp.pack()) << vzp.lastError().toStdString();
    }
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    EXPECT_LT(QFileInfo(zipPath()).size(), text.size() / 10); // deflated

    // Update mode replaces the same-named entry and keeps the other one.
    dir.write(QStringLiteral("src/one.txt"), "replaced");
    {
        Vzp vzp;
        vzp.setArchiveName(zipPath());
        vzp.setRootFolder(dir.file(QStringLiteral("src")));
        // Only one.txt is repacked, now with a password. The later count of 2 shows the default
        // mode keeps sub/two.txt and replaces the old one.txt rather than adding a second one.
        vzp.filesToProcess() = {one};
        vzp.setPassword(QStringLiteral("pw"));
        ASSERT_TRUE(vzp.pack());
    }
    Vzp reader;
    reader.setArchiveName(zipPath());
    ASSERT_TRUE(reader.readDirectory());
    ASSERT_EQ(reader.count(), 2);
    QStringList paths;
    for (int i = 0; i < reader.count(); ++i)
        paths << reader.entry(i).path;
    paths.sort();
    EXPECT_EQ(paths, QStringList({u"one.txt"_qs, u"sub/two.txt"_qs}));
    reader.setDestinationFolder(outDir());
    reader.filesToProcess() = {u"one.txt"_qs};
    // Without "pw" the replaced, encrypted one.txt would not extract.
    reader.setPassword(QStringLiteral("pw"));
    EXPECT_EQ(reader.extract(), 1);
    EXPECT_EQ(TempDir::read(QDir(outDir()).filePath(QStringLiteral("one.txt"))), QByteArray("replaced"));

    // Without update mode the archive holds only the new list.
    Vzp fresh;
    // No root folder is set here, so the entry is stored under its bare name two.txt, not
    // sub/two.txt.
    fresh.setArchiveName(zipPath());
    fresh.setUpdateMode(false);
    fresh.filesToProcess() = {two};
    ASSERT_TRUE(fresh.pack());
    // The same object that packed can read the directory back straight away.
    ASSERT_TRUE(fresh.readDirectory());
    ASSERT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.entry(0).path, u"two.txt"_qs);
}

TEST_F(VzpTest, DamagedArchivesAndMissingFilesFail)
{
    dir.write(QStringLiteral("bad.zip"), "PK\x03\x04 not really a zip");
    Vzp vzp;
    vzp.setArchiveName(dir.file(QStringLiteral("bad.zip")));
    EXPECT_FALSE(vzp.readDirectory());
    // A failed read leaves no stale entries behind.
    EXPECT_EQ(vzp.count(), 0);

    Vzp packer;
    packer.setArchiveName(zipPath());
    packer.filesToProcess() = {dir.file(QStringLiteral("missing.txt"))};
    EXPECT_FALSE(packer.pack());
    // A pack that fails on a missing source leaves no archive file at all.
    EXPECT_FALSE(QFileInfo::exists(zipPath()));
}

} // namespace
} // namespace folianto::archive
