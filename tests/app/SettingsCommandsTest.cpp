// "&X-Files..." keeps the archive password in memory; "Время &HA-распаковки..." sets the HA
// time-out in minutes; removing the program's traces stops the saving of settings.

#include "FormBookFixture.h"
#include "app/TFormCommon.h"
#include "app/settings/MemorySettingsStore.h"
#include "app/settings/RemoveTraces.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace folianto::test {
namespace {

using app::TFormBook;

// Builds a key press with no modifiers and delivers it with sendEvent, which is synchronous. The
// dialog therefore handles the key before this returns, and its result can be checked on the next
// line.
void press(QWidget* widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Each test here starts the window with no argument and no recent catalogue. ASSERT_TRUE in SetUp
// stops the test body from running if the start fails.
class SettingsCommands : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        ASSERT_TRUE(start());
    }
};

// The typed text is 27 characters: three six-letter words joined by hyphens make 20, and "-лишнее"
// adds 7. The box keeps only the first 20, and only an accepted dialog changes the stored
// password.
TEST_F(SettingsCommands, ThePasswordBoxShowsStarsTakesTwentyCharactersAndKeepsTheAnswerOnOkOnly)
{
    // The expectation is set up before the command runs. Its handler receives the dialog titled
    // "X-Files" once it is open and drives it through the "EdPas" line edit.
    ui.expectDialog(QStringLiteral("X-Files"), [](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdPas"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // No password is held yet, so the box opens empty.
        EXPECT_TRUE(edit->text().isEmpty());
        edit->insert(QStringLiteral("секрет-секрет-секрет-лишнее"));
        press(edit, Qt::Key_Return); // Enter is OK
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    triggerCommand(*form, "mX");
    // Only the 20-character prefix was kept; the 7 extra characters were refused by the edit.
    EXPECT_EQ(form->options().archivePassword(), QStringLiteral("секрет-секрет-секрет"));

    // The box opens with the password held; Cancel (Escape) keeps it.
    ui.expectDialog(QStringLiteral("X-Files"), [](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdPas"));
        // The second opening is prefilled with the password accepted the first time.
        EXPECT_EQ(edit->text(), QStringLiteral("секрет-секрет-секрет"));
        edit->setText(QStringLiteral("другой"));
        press(edit, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    triggerCommand(*form, "mX");
    // Escape rejected the dialog, so "другой" was discarded and the earlier password remains.
    EXPECT_EQ(form->options().archivePassword(), QStringLiteral("секрет-секрет-секрет"));
    // Fails if any expected dialog was never shown.
    ui.verifyAllConsumed();
}

// The setting is stored in seconds but asked in minutes. For example, 300 s prefills "5", and the
// answer "7" stores 7 × 60 = 420.
TEST_F(SettingsCommands, TheTimeOutIsAskedInMinutesAndOnlyValuesFromOneOnAreTaken)
{
    // beforeSeconds is written into the settings, prefill is the minutes text the box must show,
    // and afterSeconds is the stored result.
    struct Case {
        int beforeSeconds;
        std::optional<QString> answer; // nullopt: Cancel
        QString prefill;
        int afterSeconds;
    };
    // " 3 " is trimmed and taken as 180 s. "0" and "-4" are below one minute and are refused.
    // 40000000 minutes would be 2,400,000,000 s, above the int maximum of 2,147,483,647, and is
    // refused too. Every refused or cancelled answer leaves 300.
    const Case cases[] = {
        {300, QStringLiteral("7"), QStringLiteral("5"), 420},
        {90, QStringLiteral(" 3 "), QStringLiteral("2"), 180}, // 1.5 minutes shown rounded
        {300, QStringLiteral("0"), QStringLiteral("5"), 300},
        {300, QStringLiteral("-4"), QStringLiteral("5"), 300},
        {300, QStringLiteral("много"), QStringLiteral("5"), 300}, // not a number: the prefill
        {300, QStringLiteral("40000000"), QStringLiteral("5"), 300},
        {300, std::nullopt, QStringLiteral("5"), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        // The time-out is reset at the start of each case, so no case depends on the one before
        // it.
        form->settings().haTimeout = c.beforeSeconds;
        // The title and prompt must match exactly. The answer is returned as typed, or as Cancel
        // when it is nullopt.
        ui.expectInput(QStringLiteral("Максимальное время HA-распаковки в минутах"),
                       QStringLiteral("Тайм-аут более 1 минуты:"), c.answer, c.prefill);
        triggerCommand(*form, "mOut");
        EXPECT_EQ(form->settings().haTimeout, c.afterSeconds);
        ui.verifyAllConsumed();
    }
}

// Records what the removal asked of the file type.
class RecordingRegistrar : public settings::FileTypeRegistrar {
public:
    bool registerType(const settings::FileTypeInfo&) override { return true; }
    // Only removals are counted. registration succeeds with nothing recorded.
    bool removeType(const settings::FileTypeInfo&) override
    {
        ++removals;
        return true;
    }
    int removals = 0;
};

using TracesCommand = FormBookTest;

// Runs once for No and once for Yes. Each pass gets a fresh store, registrar and counter.
TEST_F(TracesCommand, RemovingTheTracesDisablesTheCommandAndSkipsSavingAtClose)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        settings::MemorySettingsStore store;
        // Creates the key and writes an entry into it, so the key exists before the command runs.
        store.openKey();
        store.writeString(QStringLiteral("Recent_Catalog"), QStringLiteral("x.bon"));
        RecordingRegistrar registrar;
        int repaints = 0;
        // The hook is assigned before start() so the form picks it up. It runs the real removal
        // against the recording registrar and the in-memory store, and counts each repaint the
        // removal asks for before passing it on.
        removeTraces = [&](const std::function<void()>& repaint) {
            return settings::removeProgramTraces(registrar, store, settings::FileTypeInfo(), [&] {
                ++repaints;
                repaint();
            });
        };
        ASSERT_TRUE(start());
        ui.expectQuestion(QStringLiteral("Удалить Folianto-записи в регистре?"), answer);
        form->command(QStringLiteral("mRegistry"))->trigger();
        const bool removed = answer == Answer::Yes;
        // Yes disables the command and leaves one removal, one repaint and no key. No leaves all
        // three unchanged.
        EXPECT_EQ(form->command(QStringLiteral("mRegistry"))->isEnabled(), !removed);
        EXPECT_EQ(registrar.removals, removed ? 1 : 0);
        EXPECT_EQ(repaints, removed ? 1 : 0);
        EXPECT_EQ(store.keyExists(), !removed);
        // Saving at close writes nothing back into a removed key.
        settings::SaveSettings(store, *settingsHost);
        EXPECT_EQ(store.keyExists(), !removed);
        ui.verifyAllConsumed();
        // Destroys the form inside the loop. It goes before the store and registrar that the hook
        // captures by reference, and the next pass starts a new form.
        form.reset();
    }
}

} // namespace
} // namespace folianto::test
