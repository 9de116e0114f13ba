// The alarm fired while the window hides in the tray: its real message box, answered OK, is the
// last window to close, and the program goes on (its pending edit kept) until it is closed
// through its own close sequence, which saves the settings and ends the event loop.

#include "../catalogue/CatalogueFixtures.h"
#include "FormBookFixture.h"
#include "app/alarm/AlarmClock.h"
#include "app/alarm/AlarmSound.h"
#include "app/tray/TrayMode.h"
#include "util/QtInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace folianto::test {
namespace {

// Counts the requests to end the event loop, and holds them back so the test's loop goes on.
class QuitWatch : public QObject {
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int quits = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};

class Silence : public app::AlarmSound {
public:
    void beep() override {}
    void pause(int) override {}
    bool play(const QString&, std::function<void()>) override { return true; }
};

class TrayAlarm : public FormBookTest {};

TEST_F(TrayAlarm, TheAlarmBoxClosedInTheTrayDoesNotEndTheProgram)
{
    const QString path = dir.file(QStringLiteral("c.bon"));
    writeCatalogue(path, {{QStringLiteral("Первая")}});
    ASSERT_TRUE(start({path}));
    form->alarm().setSound(std::make_unique<Silence>());
    form->show();
    form->tray().setTrayAvailable([] { return true; });
    triggerCommand(*form, "mTray");
    ASSERT_FALSE(form->isVisible());
    // A pending edit of the row, as a picked reading date leaves it.
    ds().edit();
    ds().setValue(catalogue::field::Comment, QStringLiteral("не сохранено"));

    InstalledInteraction real{util::qtInteraction()};
    QStringList boxes;
    QTimer answer; // answers the real box with OK as soon as it is up
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);

    QuitWatch watch;
    int quitsAfterAlarm = -1, quitsAfterClose = -1;
    bool editKept = false;
    QTimer::singleShot(0, [&] {
        form->alarm().fire();
        QCoreApplication::processEvents(); // a posted request to quit would arrive now
        quitsAfterAlarm = watch.quits;
        editKept = ds().isEditing() && ds().asString(catalogue::field::Comment) == QStringLiteral("не сохранено");
        form->close();
        QCoreApplication::processEvents();
        quitsAfterClose = watch.quits;
        QCoreApplication::exit(0);
    });
    QApplication::exec();

    EXPECT_EQ(boxes, QStringList{QStringLiteral("Время вышло !")});
    EXPECT_EQ(quitsAfterAlarm, 0);
    EXPECT_TRUE(editKept);
    EXPECT_GE(quitsAfterClose, 1);
    EXPECT_TRUE(saved.has_value());
}

} // namespace
} // namespace folianto::test
