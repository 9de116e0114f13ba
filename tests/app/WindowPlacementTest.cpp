// The main window's place on the screen: a stored place kept when the whole window fits, moved
// (and shrunk) onto the screen when it does not, and a first start sized to a share of the
// screen, centred, with its title bar on the screen.

#include "FormBookFixture.h"
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace folianto::test {
namespace {

const QRect kDesign(49, 6, 718, 546);
const QMargins kFrame(4, 28, 4, 4);

TEST(WindowPlacement, TheWholeWindowLiesOnTheScreen)
{
    struct Case {
        const char* what;
        QRect screen, stored, placed;
    };
    const QRect fullHd(0, 0, 1920, 1080);
    const Case cases[] = {
        {"a first start takes three quarters of the screen, centred", fullHd, kDesign, QRect(243, 159, 1434, 786)},
        {"on a small screen never less than the design size", QRect(0, 0, 800, 600), kDesign, QRect(41, 39, 718, 546)},
        {"a stored place that fits stays", fullHd, QRect(120, 90, 640, 480), QRect(120, 90, 640, 480)},
        {"a title bar above the screen comes down", fullHd, QRect(300, 6, 640, 480), QRect(300, 28, 640, 480)},
        {"off to the right comes back", fullHd, QRect(1800, 200, 640, 480), QRect(1276, 200, 640, 480)},
        {"larger than the screen is made smaller", QRect(0, 0, 1024, 768), QRect(0, 0, 1600, 1200),
         QRect(4, 28, 1016, 736)},
        {"a second screen to the right counts", QRect(1920, 0, 1280, 1024), QRect(2000, 100, 640, 480),
         QRect(2000, 100, 640, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = app::placeClientArea(c.stored, kDesign, c.screen, kFrame);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(c.screen.contains(placed.marginsAdded(kFrame)));
    }
}

class FirstStart : public FormBookTest {};

TEST_F(FirstStart, TheWindowShowsWithItsTitleBarOnTheScreen)
{
    ASSERT_TRUE(start()); // nothing stored: the design settings
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form->geometry().marginsAdded(app::expectedFrame())));
    EXPECT_GE(form->geometry().top(), screen.top() + app::expectedFrame().top());
}

} // namespace
} // namespace folianto::test
