// A filter to a set of rows in an order of its own (the text search's result, best first).

#include "TableFixture.h"

#include <gtest/gtest.h>

namespace folianto::table::test {
namespace {

// The fixture makes four rows named a to d; ids takes their row ids in navigation order, so ids[i]
// is the row of the i-th letter.
class FilterRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillNames(ds, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        // No index is active yet, so the walk follows the order in which the rows were filled.
        for (ds.first(); !ds.eof(); ds.next())
            ids.push_back(ds.bookmark().rowId);
    }
    Dataset ds;
    std::vector<qint64> ids; // a, b, c, d
};

TEST_F(FilterRows, KeepsTheRowsInTheGivenOrder)
{
    ds.addIndex(QStringLiteral("byName"), QStringLiteral("name"));
    ds.setIndexName(QStringLiteral("byName"));
    // The rows are given as d, a, c, and that order wins over the active byName index.
    ds.setFilterRows({ids[3], ids[0], ids[2]});
    EXPECT_TRUE(ds.filtered());
    EXPECT_TRUE(ds.filterRowsOn());
    EXPECT_EQ(column(ds, QStringLiteral("name")), (QStringList{QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
    ds.first();
    EXPECT_EQ(ds.asString(QStringLiteral("name")), QStringLiteral("d"));
}

TEST_F(FilterRows, FilteringOffEndsItAndTheIndexOrderComesBack)
{
    // With true as the third argument the expected order is d, c, b, a, which is the index order
    // that comes back below.
    ds.addIndex(QStringLiteral("byName"), QStringLiteral("name"), true);
    ds.setIndexName(QStringLiteral("byName"));
    ds.setFilterRows({ids[0], ids[1]});
    // Switching filtering off ends the row set altogether, so filterRowsOn reads false as well.
    ds.setFiltered(false);
    EXPECT_FALSE(ds.filterRowsOn());
    EXPECT_EQ(column(ds, QStringLiteral("name")),
              (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(FilterRows, AFilterTextReplacesIt)
{
    ds.setFilterRows({ids[0]});
    // The result is c, which was not among the given rows, so the text filter replaced the set
    // rather than narrowing it.
    ds.setFilterText(QStringLiteral("name='c'"));
    EXPECT_FALSE(ds.filterRowsOn());
    EXPECT_EQ(column(ds, QStringLiteral("name")), QStringList{QStringLiteral("c")});
}

TEST_F(FilterRows, ChoosingAnIndexKeepsTheRowsAndSortsThem)
{
    ds.addIndex(QStringLiteral("byName"), QStringLiteral("name"));
    ds.setFilterRows({ids[2], ids[0]});
    // The index is chosen after the rows were set; it keeps c and a but lists them in name order,
    // a then c.
    ds.setIndexName(QStringLiteral("byName"));
    EXPECT_EQ(column(ds, QStringLiteral("name")), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(FilterRows, EditedRowsStayInPlaceAndDeletedOnesGo)
{
    ds.setFilterRows({ids[3], ids[1]});
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("name"), QStringLiteral("z"));
    // The edited row keeps its first place under its new name z.
    ds.post();
    EXPECT_EQ(column(ds, QStringLiteral("name")), (QStringList{QStringLiteral("z"), QStringLiteral("b")}));
    ds.last();
    ds.remove();
    EXPECT_EQ(column(ds, QStringLiteral("name")), QStringList{QStringLiteral("z")});
    // The appended row is not in the given set, so the count stays at the one surviving row.
    ds.append();
    ds.setValue(QStringLiteral("name"), QStringLiteral("new"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1); // a new row is not among the found
}

} // namespace
} // namespace folianto::table::test
