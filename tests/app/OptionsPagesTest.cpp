// The options pages run through the page registry: "Размер &части считывания..." in and out,
// Cancel on every page, and what the pages of tags 4 and 5 take and give back.

#include "FormBookFixture.h"
#include "app/options/PartPage.h"
#include "app/options/WorkOptions.h"
#include "util/TFormTopic.h"

#include <QLineEdit>

namespace folianto::test {
namespace {

// Drives the options pages through the form's commands and the page registry. The part size page
// shows the setting divided by 1000 and stores what is typed times 1000. An overflow brings an
// error and leaves the size as it was, and Cancel leaves it as well. The file and table pages are
// checked through their In/Out converters for round trips. A runner registered under tag 4 stands
// in for a page, which shows that a cancelled runner copies nothing back.
class PartOptions : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        ASSERT_TRUE(start());
    }
    // Runs the page: checks what it shows, types `typed`, answers with `result`.
    void run(const QString& shown, const QString& typed, int result = QDialog::Accepted,
             const std::optional<QString>& error = std::nullopt)
    {
        // The dialog is queued before the command runs; the handler runs while the page is shown,
        // checks the page and types into the edit.
        ui.expectDialog(
            QStringLiteral("Размер части считывания"),
            [&](QDialog& d) {
                // The dialog must be the topic form, opened on the page named "ShPart".
                auto* topic = qobject_cast<util::TFormTopic*>(&d);
                ASSERT_NE(topic, nullptr);
                EXPECT_EQ(topic->activePage(), QStringLiteral("ShPart"));
                auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EdPart"));
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), shown);
                edit->setText(typed);
            },
            result);
        // The error is queued too, because it appears while the command is still running.
        if (error)
            ui.expectMessage(*error, MessageKind::Error);
        triggerCommand(*form, "mPart");
    }
};

TEST_F(PartOptions, ThePartSizeIsShownAndTakenInThousands)
{
    struct Case {
        qint32 before;
        QString shown, typed;
        qint32 after;
    };
    // Traced: 1000000 shows 1000, and typed 250 becomes 250000. 1500 shows 1 because the division
    // drops the remainder. " 64 " is trimmed to 64000. 2147483 gives 2147483000, the largest
    // multiple of 1000 that fits qint32.
    const Case cases[] = {
        {1000000, QStringLiteral("1000"), QStringLiteral("250"), 250000},
        {250000, QStringLiteral("250"), QString(), 0},                 // empty: never divided
        {1500, QStringLiteral("1"), QStringLiteral("много"), 0},       // not a number
        {0, QStringLiteral("0"), QStringLiteral(" 64 "), 64000},
        {1000000, QStringLiteral("1000"), QStringLiteral("2147483"), 2147483000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form->settings().partSize = c.before;
        run(c.shown, c.typed);
        ui.verifyAllConsumed();
        EXPECT_EQ(form->settings().partSize, c.after);
    }
}

TEST_F(PartOptions, AnOverflowingSizeIsAnErrorAndCancelKeepsTheSize)
{
    // 2147484 × 1000 = 2147484000 exceeds the qint32 maximum of 2147483647, and −2147484000 is
    // below its minimum of −2147483648. The twenty-digit case cannot be held at all.
    for (const QString& typed : {QStringLiteral("2147484"), QStringLiteral("99999999999999999999"),
                                 QStringLiteral("-2147484")}) {
        SCOPED_TRACE(typed.toStdString());
        form->settings().partSize = 300000;
        run(QStringLiteral("300"), typed, QDialog::Accepted, QStringLiteral("Целочисленное переполнение"));
        ui.verifyAllConsumed();
        EXPECT_EQ(form->settings().partSize, 300000);
    }
    // Rejected after typing 5 must still leave 300000.
    run(QStringLiteral("300"), QStringLiteral("5"), QDialog::Rejected);
    EXPECT_EQ(form->settings().partSize, 300000);
}

TEST(WorkOptions, TheFilePageTakesItsSettingsAndGivesThemAllBack)
{
    settings::ProgramSettings s;
    s.defaultTopic = QStringLiteral("Проза");
    s.defaultAuthor = QStringLiteral("Чехов");
    s.impDate = true;
    s.extMask = {QStringLiteral("*.txt"), QStringLiteral("*.fb2")};
    s.externalProgram = QStringLiteral("/usr/bin/less");
    const app::FileWorkOptions in = app::fileWorkIn(s);
    EXPECT_EQ(in.topic, s.defaultTopic);
    EXPECT_EQ(in.extMask, s.extMask);
    // Expected true although s never sets impFolder.
    EXPECT_TRUE(in.impFolder);
    EXPECT_TRUE(in.impDate);

    // Every member of the options is set, so the round trip below covers them all.
    const app::FileWorkOptions changed{{QStringLiteral("rtf")}, true, QStringLiteral("Блок"), QStringLiteral("Поэзия"),
                                       true, false, true, false, false, QStringLiteral("/opt/viewer"), true};
    settings::ProgramSettings out = s;
    app::fileWorkOut(changed, out);
    // Out followed by In must return exactly what was given, so each field survives the trip.
    EXPECT_EQ(app::fileWorkIn(out), changed);
    EXPECT_EQ(out.partSize, s.partSize); // nothing else moves
}

using TableOptions = PartOptions;

TEST_F(TableOptions, SortEntriesNamingNoFieldAreDroppedOnTheWayIn)
{
    settings::ProgramSettings& s = form->settings();
    // "_Gone" is the entry that names no field; the two around it must keep their order.
    s.sortFields = {QStringLiteral("_Author"), QStringLiteral("_Gone"), QStringLiteral("_BookName")};
    s.filterConditions = {QStringLiteral("_Topic = 'Проза'")};
    const QStringList filters = s.filterConditions;
    // The dialog is accepted untouched, so any change comes from loading the page.
    ui.expectDialog(QStringLiteral("Работа с таблицей"), {}, QDialog::Accepted);
    triggerCommand(*form, "mDefTable");
    ui.verifyAllConsumed();
    EXPECT_EQ(s.sortFields, (QStringList{QStringLiteral("_Author"), QStringLiteral("_BookName")}));
    EXPECT_EQ(s.filterConditions, filters);
    const app::TableWorkOptions in = app::tableWorkIn(s);
    // Feeding the cleaned lists back must change nothing more.
    app::tableWorkOut(in, s);
    EXPECT_EQ(s.sortFields, in.sortFields);
}

TEST_F(PartOptions, ARegisteredPageRunsOnItsTagAndCancelCopiesNothing)
{
    // The way the pages of tags 4 and 5 plug in: a runner under the tag.
    int runs = 0;
    // Registering under tag 4 makes mDefFiles run this runner instead of a page. The runner edits
    // a copy and returns false.
    form->options().pages().add(4, [&](QWidget*, settings::ProgramSettings& s) {
        ++runs;
        settings::ProgramSettings changed = s;
        changed.defaultAuthor = QStringLiteral("Гоголь");
        return false; // cancelled: `changed` is dropped
    });
    triggerCommand(*form, "mDefFiles");
    EXPECT_EQ(runs, 1);
    // Still empty, because only the discarded copy was changed.
    EXPECT_EQ(form->settings().defaultAuthor, QString());
    // The table page cancelled leaves its lists as they were.
    form->settings().sortFields = QStringList{QStringLiteral("_Author")};
    ui.expectDialog(QStringLiteral("Работа с таблицей"), {}, QDialog::Rejected);
    triggerCommand(*form, "mDefTable");
    EXPECT_EQ(form->settings().sortFields, QStringList{QStringLiteral("_Author")});
    ui.verifyAllConsumed();
}

} // namespace
} // namespace folianto::test
