// Percentages for a progress bar: told only when they change, never past 100.

#include "util/ProgressSteps.h"

#include <QList>
#include <gtest/gtest.h>

namespace folianto::util {
namespace {

TEST(ProgressSteps, TellsEachNewPercentageOnceAndStopsAt100)
{
    QList<int> told;
    ProgressSteps steps([&told](int percent) { told << percent; }, 4);
    for (int i = 0; i < 6; ++i)
        steps.advance(); // two steps past the total
    EXPECT_EQ(told, QList<int>({25, 50, 75, 100}));

    told.clear();
    ProgressSteps many([&told](int percent) { told << percent; }, 300);
    for (int i = 0; i < 300; ++i)
        many.advance();
    EXPECT_EQ(told.size(), 101) << "0 to 100, each once";
    EXPECT_EQ(told.front(), 0);
    EXPECT_EQ(told.back(), 100);
}

TEST(ProgressSteps, ThePercentageAlreadyShownIsNotToldAgain)
{
    QList<int> told;
    ProgressSteps steps([&told](int percent) { told << percent; }, 300, 0);
    steps.advanceTo(1); // still 0 %
    steps.advanceTo(3);
    steps.advanceTo(150); // rows skipped on the way count as done
    steps.advanceTo(300);
    EXPECT_EQ(told, QList<int>({1, 50, 100}));
}

TEST(ProgressSteps, NoTotalOrNoCallbackTellsNothing)
{
    QList<int> told;
    ProgressSteps none([&told](int percent) { told << percent; }, 0);
    none.advance();
    EXPECT_TRUE(told.isEmpty());
    ProgressSteps silent({}, 10);
    silent.advance(); // no callback to call
}

} // namespace
} // namespace folianto::util
