// Reading an INPX library ahead on worker threads: the index while the catalogue opens, the
// archives' directories from the moment the lists are named. The rows and counts are those of
// reading everything in turn.

#include "InpxFixtures.h"
#include "exchange/inpx/ArchiveScan.h"
#include "exchange/inpx/LibraryReadAhead.h"

#include <QFile>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

namespace field = catalogue::field;
namespace inpx = exchange::inpx;

class InpxReadAhead : public ::testing::Test {
protected:
    QString lib(const QString& name) const { return QDir::cleanPath(dir.file(name)); }

    // Four lists: a good archive, a missing one, one that is not a zip, another good one.
    void makeLibrary()
    {
        InpBookLine second;
        second.file = "102";
        second.title = "Вторая";
        InpxSpec spec;
        spec.lists = {{"fb2-000001.inp", InpBookLine().line() + second.line()},
                      {"fb2-000002.inp", InpBookLine().line()},
                      {"fb2-000003.inp", InpBookLine().line()},
                      {"fb2-000004.inp", second.line() + InpBookLine().line()}};
        writeInpx(lib("lib.inpx"), spec);
        writeArchive(lib("fb2-000001.zip"), {"101.fb2", "102.fb2"});
        dir.write(QStringLiteral("fb2-000003.zip"), "not a zip");
        writeArchive(lib("fb2-000004.zip"), {"books/", "102.fb2", "101.fb2"});
    }

    TempDir dir;
};

TEST_F(InpxReadAhead, GivesTheRowsAndCountsOfReadingInTurn)
{
    makeLibrary();
    table::Dataset inTurn;
    newCatalogueTable(inTurn);
    exchange::TableSink inTurnSink(inTurn);
    const inpx::InpxCounts expected = inpx::importInpx(inpx::InpxIndex::read(lib("lib.inpx")), {}, inTurnSink);

    inpx::LibraryReadAhead ahead(lib("lib.inpx"), {});
    table::Dataset ds;
    newCatalogueTable(ds);
    exchange::TableSink sink(ds);
    const inpx::InpxCounts counts = inpx::importInpx(ahead.index(), {}, sink, ahead.scan());

    EXPECT_EQ(counts.added, 4);
    EXPECT_EQ(counts.notFound, 2);
    EXPECT_EQ(counts.damagedArchives, QStringList{lib("fb2-000003.zip")});
    EXPECT_EQ(counts.added, expected.added);
    EXPECT_EQ(counts.notFound, expected.notFound);
    EXPECT_EQ(counts.damagedArchives, expected.damagedArchives);
    for (const QString& f : {field::BookName, field::FileName, field::Arc})
        EXPECT_EQ(inpxColumn(ds, f), inpxColumn(inTurn, f)) << f.toStdString();
    EXPECT_EQ(inpxColumn(ds, field::Arc), QStringList({"0", "1", "0", "1"}));
}

TEST_F(InpxReadAhead, ARefusedIndexIsThrownWhenItIsAskedFor)
{
    dir.write(QStringLiteral("lib.inpx"), "not a zip");
    inpx::LibraryReadAhead ahead(lib("lib.inpx"), {});
    try {
        ahead.index();
        ADD_FAILURE() << "read without error";
    } catch (const inpx::InpxError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Файл lib.inpx не является INPX-индексом или повреждён!"));
    }
    EXPECT_THROW(ahead.index(), inpx::InpxError); // and again
}

TEST_F(InpxReadAhead, TheListsAreNamedBeforeAnyIsUnpacked)
{
    InpxSpec spec;
    spec.lists = {{"b.inp", InpBookLine().line()}, {"notes.txt", "x"}, {"a.INP", "\xCC\xE8\xF0\x04" "1\x04\n"}};
    writeInpx(lib("lib.inpx"), spec);
    QStringList named;
    EXPECT_THROW(inpx::InpxIndex::read(lib("lib.inpx"), [&](const QStringList& lists) { named = lists; }), inpx::InpxError);
    EXPECT_EQ(named, QStringList({"b", "a"})); // told even though the second list is refused afterwards
}

TEST_F(InpxReadAhead, TheScanReadsWhatItIsAskedForInAnyOrder)
{
    makeLibrary();
    const std::vector<QString> paths{lib("fb2-000001.zip"), lib("fb2-000002.zip"), lib("fb2-000004.zip")};
    inpx::ArchiveScan scan(paths);
    // Out of order, twice, and a path not on the list: each still gives that archive.
    EXPECT_EQ(scan.take(lib("fb2-000004.zip"))->arcOf("101.fb2"), 1);
    EXPECT_EQ(scan.take(lib("fb2-000004.zip"))->arcOf("101.fb2"), 1);
    EXPECT_EQ(scan.take(lib("fb2-000003.zip"))->state(), inpx::LibraryArchive::State::Damaged);
    EXPECT_EQ(scan.take(lib("fb2-000002.zip"))->state(), inpx::LibraryArchive::State::Missing);
    EXPECT_EQ(scan.take(lib("fb2-000001.zip"))->arcOf("102.fb2"), 1);
}

TEST_F(InpxReadAhead, AScanLeftUnusedEnds)
{
    makeLibrary();
    std::vector<QString> paths;
    for (int i = 0; i < 200; ++i)
        paths.push_back(lib("fb2-000001.zip"));
    { inpx::ArchiveScan scan(paths); } // the destructor stops the worker and waits for it
    inpx::LibraryReadAhead ahead(lib("lib.inpx"), {}); // nor does an unused read-ahead hang
    SUCCEED();
}

} // namespace
} // namespace folianto::test
