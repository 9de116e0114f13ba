// The window's one error boundary: whatever a bound command throws is shown in the error box
// and the window goes on taking commands.

#include "FormBookFixture.h"

#include <stdexcept>

namespace folianto::test {
namespace {

using ErrorBoundary = FormBookTest;

TEST_F(ErrorBoundary, ACommandThatThrowsShowsTheErrorBoxAndTheWindowGoesOn)
{
    int calls = 0;
    removeTraces = [&](const std::function<void()>&) -> bool {
        if (++calls == 1)
            throw std::runtime_error("Реестр недоступен");
        return true;
    };
    ASSERT_TRUE(start());
    ui.expectMessage(QStringLiteral("Реестр недоступен"), MessageKind::Error);
    form->command(QStringLiteral("mRegistry"))->trigger();
    ui.verifyAllConsumed();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(form->command(QStringLiteral("mRegistry"))->isEnabled());

    // The same item and another one still work.
    form->command(QStringLiteral("mRegistry"))->trigger();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(form->command(QStringLiteral("mRegistry"))->isEnabled());
    form->command(QStringLiteral("mViewLibrary"))->trigger();
    EXPECT_TRUE(form->catalogueShown());
    ui.verifyAllConsumed();
}

TEST_F(ErrorBoundary, AnExceptionOfNoStandardTypeStillEndsInTheErrorBox)
{
    removeTraces = [](const std::function<void()>&) -> bool { throw 42; };
    ASSERT_TRUE(start());
    ui.expectMessage(QStringLiteral("Неизвестная ошибка"), MessageKind::Error);
    form->command(QStringLiteral("mRegistry"))->trigger();
    ui.verifyAllConsumed();
    EXPECT_TRUE(form->command(QStringLiteral("mRegistry"))->isEnabled());
}

} // namespace
} // namespace folianto::test
