// The alarm clock: the page `ShAlarm` with its key rules, arming only for a time later today,
// and the firing sequence with its sound file, through a fixed clock and recorded sounds.

#include "FormBookFixture.h"
#include "app/alarm/AlarmClock.h"
#include "app/alarm/AlarmPage.h"
#include "app/alarm/UpDown.h"
#include "support/FixedClock.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace folianto::test {
namespace {

// Records the alarm's sounds in order; `playable` says what play() answers.
class RecordingSound : public app::AlarmSound {
public:
    // Keeps a reference to the fixture's `log`, so the list must outlive this sound; the tests
    // read that list directly to see what the alarm played.
    explicit RecordingSound(QStringList& log) : log_(log) {}
    void beep() override { log_.append(QStringLiteral("beep")); }
    // The length is logged so the tests can check the 300 ms gaps between beeps.
    void pause(int ms) override { log_.append(QStringLiteral("pause %1").arg(ms)); }
    // Logs the path and keeps `failedLater` so a test can later simulate a failure that happens
    // after playing began. Returning `playable` as false makes the alarm treat the file as
    // unplayable, which the tests expect to end in the shell opening it.
    bool play(const QString& path, std::function<void()> failedLater) override
    {
        log_.append(QStringLiteral("play ") + path);
        failLater = std::move(failedLater);
        return playable;
    }
    // True by default, so a firing with an existing non-empty file normally stops after the `play`
    // entry.
    bool playable = true;
    // Empty until `play` has been called; each call replaces the previous callback.
    std::function<void()> failLater;

private:
    QStringList& log_;
};

// Every time falls on one fixed day, so the cases differ only in time of day, which is what the
// "later today" rule compares.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 3, 15), QTime(hour, minute, second));
}

// `sendEvent` delivers synchronously, so the edit's reaction is visible as soon as this returns.
// The stack event is fine because `sendEvent` does not take ownership.
void key(QWidget* to, QEvent::Type type, Qt::Key k, const QString& text)
{
    QKeyEvent event(type, k, Qt::NoModifier, text);
    QApplication::sendEvent(to, &event);
}

class Alarm : public FormBookTest {
protected:
    // The form must have started before the sound can be installed. The form owns the sound
    // afterwards, and `sound` is only a raw view that stays valid while the form lives.
    void SetUp() override
    {
        FormBookTest::SetUp();
        // `ASSERT_TRUE` in `SetUp` stops the test here, so no test body runs against a form that
        // failed to start.
        ASSERT_TRUE(start());
        auto owned = std::make_unique<RecordingSound>(log);
        sound = owned.get();
        form->alarm().setSound(std::move(owned));
    }
    // Sets the time on the page and answers it with `result`.
    void setOnPage(int hour, int minute, const QString& file, int result = QDialog::Accepted)
    {
        // The handler runs when a dialog with this title comes up, fills hour, minute and file,
        // and the dialog is then closed with `result`.
        ui.expectDialog(
            QStringLiteral("Будильник"),
            [=](QDialog& d) {
                auto* page = d.findChild<app::AlarmPage*>();
                ASSERT_NE(page, nullptr);
                page->EdH()->setText(QString::number(hour));
                page->EdM()->setText(QString::number(minute));
                page->EdAlarm()->setText(file);
            },
            result);
        triggerCommand(*form, "mAlarm");
        // Fails the test if the page never appeared, so a silent no-op of the command cannot pass.
        ui.verifyAllConsumed();
    }
    // Each firing in these tests starts with four beeps separated by three 300 ms pauses.
    QStringList beeps() const
    {
        return {QStringLiteral("beep"), QStringLiteral("pause 300"), QStringLiteral("beep"), QStringLiteral("pause 300"),
                QStringLiteral("beep"), QStringLiteral("pause 300"), QStringLiteral("beep")};
    }
    // `EXPECT_TRUE` rather than `ASSERT_TRUE` lets the helper still return the path if the file
    // cannot be opened, and the failure is reported.
    QString writeFile(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Emits the timer's `timeout` directly, so a check runs at once without waiting out the 60000
    // ms interval. `DirectConnection` makes the slots finish before `tick` returns.
    void tick() { QMetaObject::invokeMethod(form->alarmTimer(), "timeout", Qt::DirectConnection); }

    FixedClock clock;
    // Declared after `clock`, so the clock is built before it is installed and is destroyed only
    // after it has been uninstalled.
    InstalledClock installedClock{clock};
    RecordingShell shell;
    // The same ordering as `installedClock`: `shell` is constructed first and outlives its
    // installation.
    InstalledShell installedShell{shell};
    QStringList log;
    RecordingSound* sound = nullptr;
};

TEST_F(Alarm, OnlyATimeLaterTodayIsArmed)
{
    struct Case {
        QDateTime now;
        int hour, minute;
        bool armed;
    };
    // At 10:15 an alarm for 10:15 is not later, so it stays off, while 10:16 arms even at
    // 10:15:59. From 23:00, 0:30 would only come tomorrow, so it is not armed. From 0:00, 23:59 is
    // still today and arms. The cases run one after another, so the fourth also shows that an
    // unreachable time stops the timer the third had started.
    const Case cases[] = {
        {at(10, 15), 10, 15, false}, // not later than now
        {at(10, 15), 10, 16, true},
        {at(10, 15, 59), 10, 16, true},
        {at(23, 0), 0, 30, false}, // tomorrow does not count
        {at(0, 0), 23, 59, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString() + " for " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        clock.set(c.now);
        setOnPage(c.hour, c.minute, QString());
        EXPECT_EQ(form->alarmTimer()->isActive(), c.armed);
        // Hour and minute are kept even when the time is not armed.
        EXPECT_EQ(form->alarm().hour(), c.hour);
        EXPECT_EQ(form->alarm().minute(), c.minute);
    }
    // The armed timer checks once a minute.
    EXPECT_EQ(form->alarmTimer()->interval(), 60000);
}

TEST_F(Alarm, ThePageShowsTheAlarmAndCancelLeavesItArmedAsItWas)
{
    clock.set(at(9, 0));
    // Arms 11:05 at 9:00 and stores the file in the settings.
    setOnPage(11, 5, QStringLiteral("/music/bell.wav"));
    EXPECT_EQ(form->settings().alarmFile, QStringLiteral("/music/bell.wav"));
    ui.expectDialog(
        QStringLiteral("Будильник"),
        [](QDialog& d) {
            auto* page = d.findChild<app::AlarmPage*>();
            EXPECT_EQ(page->EdH()->text(), QStringLiteral("11"));
            EXPECT_EQ(page->EdM()->text(), QStringLiteral("5"));
            EXPECT_EQ(page->EdAlarm()->text(), QStringLiteral("/music/bell.wav"));
            // The up arrow moves 11 to 12.
            page->UdH()->upButton()->click();
            EXPECT_EQ(page->EdH()->text(), QStringLiteral("12"));
            page->EdM()->setText(QStringLiteral("0"));
            page->UdM()->downButton()->click(); // no wrap below 0
            EXPECT_EQ(page->EdM()->text(), QStringLiteral("0"));
            page->EdAlarm()->clear();
        },
        QDialog::Rejected);
    triggerCommand(*form, "mAlarm");
    ui.verifyAllConsumed();
    // A rejected page keeps the armed time and the stored file, even though the edits changed all
    // three.
    EXPECT_TRUE(form->alarmTimer()->isActive());
    EXPECT_EQ(form->alarm().hour(), 11);
    EXPECT_EQ(form->alarm().minute(), 5);
    EXPECT_EQ(form->settings().alarmFile, QStringLiteral("/music/bell.wav"));
}

TEST_F(Alarm, TheHourAndMinuteEditsTakeOnlyDigitsAndForgetValuesAboveTheirLimit)
{
    ui.expectDialog(
        QStringLiteral("Будильник"),
        [](QDialog& d) {
            auto* page = d.findChild<app::AlarmPage*>();
            QLineEdit* hour = page->EdH();
            hour->setFocus();
            hour->clear();
            // A letter is dropped, so only digits reach the edit.
            key(hour, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
            key(hour, QEvent::KeyPress, Qt::Key_2, QStringLiteral("2"));
            key(hour, QEvent::KeyRelease, Qt::Key_2, QStringLiteral("2"));
            EXPECT_EQ(hour->text(), QStringLiteral("2"));
            // On the press, 25 is still shown; the limit is checked only on key release.
            key(hour, QEvent::KeyPress, Qt::Key_5, QStringLiteral("5"));
            EXPECT_EQ(hour->text(), QStringLiteral("25"));
            key(hour, QEvent::KeyRelease, Qt::Key_5, QStringLiteral("5"));
            // 25 is above the hour limit of 23, so the release resets the edit to 0.
            EXPECT_EQ(hour->text(), QStringLiteral("0"));
            QLineEdit* minute = page->EdM();
            minute->setText(QStringLiteral("59"));
            key(minute, QEvent::KeyRelease, Qt::Key_9, QStringLiteral("9"));
            // 59 is within the minute limit and stays; 60 in the next step is reset to 0.
            EXPECT_EQ(minute->text(), QStringLiteral("59"));
            minute->setText(QStringLiteral("60"));
            key(minute, QEvent::KeyRelease, Qt::Key_0, QStringLiteral("0"));
            EXPECT_EQ(minute->text(), QStringLiteral("0"));
        },
        QDialog::Rejected);
    triggerCommand(*form, "mAlarm");
    ui.verifyAllConsumed();
}

TEST_F(Alarm, TheBrowseButtonPutsTheChosenFileIntoTheEdit)
{
    ui.expectDialog(
        QStringLiteral("Будильник"), [](QDialog& d) { d.findChild<app::AlarmPage*>()->ButAlarm()->click(); },
        QDialog::Rejected);
    // The open-file prompt is answered with this path; the click on the browse button raises it
    // while the page is up.
    ui.expectOpenFile(QStringLiteral("Файл будильника"), QStringLiteral("/music/gong.wav"));
    triggerCommand(*form, "mAlarm");
    ui.verifyAllConsumed();
    // Prompt 0 is the alarm page and prompt 1 is the open-file request.
    ASSERT_GE(ui.prompts().size(), 2u);
    EXPECT_EQ(ui.prompts()[1].request.filter, QStringLiteral("WAV files (*.wav);;All files (*)"));
}

TEST_F(Alarm, ItFiresOnceAtTheFirstTickAtOrAfterItsTime)
{
    // A non-empty file, so the firing goes as far as playing it.
    const QString wav = writeFile("bell.wav", "RIFF\x24\0\0\0WAVEfmt ");
    clock.set(at(10, 15));
    setOnPage(10, 16, wav);
    // 10:15:59 is still before 10:16, so this tick does nothing and the timer keeps running.
    clock.set(at(10, 15, 59));
    tick();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(form->alarmTimer()->isActive());

    // 40 seconds past the set minute still fires: any tick at or after the time counts.
    clock.set(at(10, 16, 40));
    ui.expectMessage(QStringLiteral("Время вышло !"));
    tick();
    ui.verifyAllConsumed();
    // The beeps come first, then the file is played.
    EXPECT_EQ(log, beeps() << QStringLiteral("play ") + wav);
    // The timer stops after firing, so the alarm fires only once.
    EXPECT_FALSE(form->alarmTimer()->isActive());
    // The file played, so nothing was handed to the shell.
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(Alarm, AFileThatCannotBePlayedIsOpenedAndAMissingOrEmptyOneOnlyBeeps)
{
    const QString doc = writeFile("note.txt", "Позвонить!");
    const QString empty = writeFile("empty.wav", {});
    struct Case {
        QString file;
        bool playable;
        QStringList sounds; // after the beeps
        QStringList opened;
    };
    // The text file cannot be played, so after the `play` attempt it is opened with the shell. A
    // missing file, an empty file and no file at all give only the beeps, without even a `play`
    // entry.
    const Case cases[] = {
        {doc, false, {QStringLiteral("play ") + doc}, {doc}},
        {dir.file(QStringLiteral("gone.wav")), true, {}, {}},
        {empty, true, {}, {}},
        {QString(), true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        log.clear();
        shell.opened.clear();
        sound->playable = c.playable;
        // The file is set in the settings directly, and `fire` below bypasses the timer and the
        // page.
        form->settings().alarmFile = c.file;
        ui.expectMessage(QStringLiteral("Время вышло !"));
        form->alarm().fire();
        ui.verifyAllConsumed();
        EXPECT_EQ(log, beeps() + c.sounds);
        EXPECT_EQ(shell.opened, c.opened);
    }
    // Playing that fails after it started opens the file too.
    const QString wav = writeFile("broken.wav", "RIFF....WAVE");
    form->settings().alarmFile = wav;
    sound->playable = true;
    shell.opened.clear();
    ui.expectMessage(QStringLiteral("Время вышло !"));
    form->alarm().fire();
    // `play` stored the callback for a failure that comes after it has returned true.
    ASSERT_TRUE(sound->failLater);
    // Simulates playing failing after it had started; the alarm answers by opening the file in the
    // shell.
    sound->failLater();
    EXPECT_EQ(shell.opened, QStringList{wav});
}

TEST_F(Alarm, ItFiresWhileTheWindowIsHidden)
{
    clock.set(at(8, 0));
    setOnPage(8, 1, QString());
    form->hide();
    clock.set(at(8, 1));
    ui.expectMessage(QStringLiteral("Время вышло !"));
    tick();
    ui.verifyAllConsumed();
    EXPECT_EQ(log, beeps());
    // Hiding the form does not stop the alarm, and firing does not show the window again.
    EXPECT_FALSE(form->isVisible()); // the message comes up alone
}

} // namespace
} // namespace folianto::test
