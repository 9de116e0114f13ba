// The properties panel: bound to the current row while shown, its typing edits that row, the
// navigator never writes a row nobody filled in, and the reading dates are asked for.

#include "FormBookFixture.h"
#include "app/PropertiesPanel.h"
#include "catalogue/BookCardRowCommands.h"
#include "catalogue/CalendarMonth.h"
#include "catalogue/TFormDate.h"
#include "support/FixedClock.h"
#include "util/Clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace folianto::test {
namespace {

namespace field = catalogue::field;
using Nav = app::PropertiesPanel::NavButton;

// Exercises the properties panel against a catalogue file holding the titles "Азбука" and
// "Букварь". While the panel is shown its edits are bound to the current row, and a row move from
// either the navigator or the grid rebinds them. Typing starts an edit that Post or a row move
// writes and Cancel drops. An inserted row holding only defaults is cancelled however it is left.
// storedTitles reads the file through a separate dataset so that checks see what reached the disk.
// The date buttons, a mouse click in the date edits and Enter each raise readingDateRequested,
// which opens a date picker on the fixed clock's day.
class PropertiesPanelTest : public FormBookTest {
protected:
    // The adjust callback runs after propertiesOffered is set, so a test can change any other
    // setting.
    void startWith(const Adjust& adjust = {})
    {
        path = dir.file(QStringLiteral("c.bon"));
        writeTitles(path, {QStringLiteral("Азбука"), QStringLiteral("Букварь")});
        ASSERT_TRUE(start({path}, {}, [adjust](settings::ProgramSettings& s) {
            s.propertiesOffered = true;
            if (adjust)
                adjust(s);
        }));
        form->show();
        panel = form->propertiesPanel();
    }
    // The command toggles, so it is triggered only when its checked state differs from the one
    // wanted.
    void showPanel(bool on)
    {
        if (form->command(QStringLiteral("mProperties"))->isChecked() != on)
            triggerCommand(*form, "mProperties");
    }
    // The titles the catalogue file holds, in its order.
    QStringList storedTitles() const
    {
        // A separate dataset on the same file, so rows still being edited in the form do not show
        // up here.
        table::Dataset file;
        file.setFieldDefs(catalogue::catalogueFieldDefs());
        file.setFileName(path);
        file.open();
        QStringList titles;
        for (file.first(); !file.eof(); file.next())
            titles << file.asString(field::BookName);
        file.setFileName({});
        file.close();
        return titles;
    }
    void click(Nav b) { panel->navigatorButton(b)->click(); }
    // selectAll followed by insert replaces the whole text. textEdited is emitted by hand so the
    // panel reacts as if the user had typed.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
        Q_EMIT edit->textEdited(edit->text());
    }

    QString path;
    app::PropertiesPanel* panel = nullptr;
};

TEST_F(PropertiesPanelTest, ShownItFollowsTheCurrentRowAndTypingEditsIt)
{
    startWith();
    ds().first();
    // Before the panel is shown its edits are not bound, so they stay empty even with a current
    // row.
    EXPECT_TRUE(panel->DBEBookName->text().isEmpty()) << "unbound while hidden";
    showPanel(true);
    EXPECT_EQ(panel->DBEBookName->text(), QStringLiteral("Азбука"));
    click(Nav::Next);
    EXPECT_EQ(panel->DBEBookName->text(), QStringLiteral("Букварь"));
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    EXPECT_EQ(panel->DBEBookName->text(), QStringLiteral("Азбука")) << "a row move in the grid";

    type(panel->DBEAuthor, QStringLiteral("Автор"));
    type(panel->DBEPercent, QStringLiteral("42"));
    panel->DBMComment->setPlainText(QStringLiteral("заметка"));
    EXPECT_TRUE(ds().isEditing());
    click(Nav::Post);
    EXPECT_FALSE(ds().isEditing());
    // A clone reads the row back separately from the panel's edits.
    auto other = ds().clone();
    ASSERT_TRUE(other->locate(field::BookName, QStringLiteral("Азбука")));
    EXPECT_EQ(other->asString(field::Author), QStringLiteral("Автор"));
    EXPECT_EQ(other->asInt(field::Percent), 42);
    EXPECT_EQ(other->asString(field::Comment), QStringLiteral("заметка"));

    // Typing followed by a row move is posted by the move.
    type(panel->DBETopic, QStringLiteral("Тема"));
    click(Nav::Next);
    ASSERT_TRUE(other->locate(field::BookName, QStringLiteral("Азбука")));
    EXPECT_EQ(other->asString(field::Topic), QStringLiteral("Тема"));

    // Cancel drops typing; hidden, the panel is unbound and read-only.
    type(panel->DBEBookName, QStringLiteral("Опечатка"));
    // The cancel keeps the row on "Букварь", the row reached by the Next above.
    click(Nav::Cancel);
    EXPECT_EQ(panel->DBEBookName->text(), QStringLiteral("Букварь"));
    showPanel(false);
    EXPECT_TRUE(panel->DBEBookName->isReadOnly());
    // Once the panel is hidden, an edit signal must not start editing the dataset.
    Q_EMIT panel->DBEBookName->textEdited(QStringLiteral("Не туда"));
    EXPECT_FALSE(ds().isEditing());
    EXPECT_EQ(storedTitles(), QStringList({QStringLiteral("Азбука"), QStringLiteral("Букварь")}));
}

TEST_F(PropertiesPanelTest, AnUntouchedInsertedRowIsCancelledNotPosted)
{
    // The new row's defaults alone do not make it filled in.
    startWith([](settings::ProgramSettings& s) { s.defaultAuthor = QStringLiteral("Обычный автор"); });
    showPanel(true);
    const struct {
        const char* what;
        // One way of leaving the inserted row. Each one must end the edit without adding a record.
        std::function<void()> leave;
    } ways[] = {
        {"navigator row move", [&] { click(Nav::First); }},
        {"grid row move", [&] { form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0)); }},
        {"post button", [&] { click(Nav::Post); }},
        {"delete button", [&] { click(Nav::Delete); }},
        {"another insert", [&] {
             // A second Insert while the first is still untouched; the Cancel after it must still
             // leave two rows.
             click(Nav::Insert);
             click(Nav::Cancel);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        ds().last();
        click(Nav::Insert);
        ASSERT_TRUE(ds().isEditing());
        EXPECT_TRUE(panel->DBEBookName->text().isEmpty());
        // The default author fills the new row, but it does not count as filled in, so the row is
        // not posted.
        EXPECT_EQ(panel->DBEAuthor->text(), QStringLiteral("Обычный автор"));
        w.leave();
        EXPECT_FALSE(ds().isEditing());
        EXPECT_EQ(ds().recordCount(), 2);
        EXPECT_EQ(storedTitles(), QStringList({QStringLiteral("Азбука"), QStringLiteral("Букварь")}));
    }

    // The catalogue's close drops it too.
    click(Nav::Insert);
    // Switching to no catalogue closes this one while the insert is still pending; the file is
    // reopened for the check after it.
    form->catalogue().SwitchCatalogue({});
    EXPECT_EQ(storedTitles(), QStringList({QStringLiteral("Азбука"), QStringLiteral("Букварь")}));
    form->catalogue().OpenCatalogue(path);

    // A filled one is posted by the row move.
    ds().last();
    click(Nav::Insert);
    type(panel->DBEBookName, QStringLiteral("Новая"));
    click(Nav::First);
    // A title typed into the new row makes it filled, so moving to the first row posts it.
    EXPECT_EQ(ds().recordCount(), 3);
    EXPECT_TRUE(storedTitles().contains(QStringLiteral("Новая")));
}

TEST_F(PropertiesPanelTest, DeleteAsksFirst)
{
    startWith();
    showPanel(true);
    ds().first();
    ui.expectQuestion(QStringLiteral("Удалить книгу из списка ?"), util::Answer::No);
    click(Nav::Delete);
    // No keeps both rows on disk; Yes then deletes the current first row, and the panel follows to
    // "Букварь".
    EXPECT_EQ(storedTitles().size(), 2);
    ui.expectQuestion(QStringLiteral("Удалить книгу из списка ?"), util::Answer::Yes);
    click(Nav::Delete);
    EXPECT_EQ(storedTitles(), QStringList({QStringLiteral("Букварь")}));
    EXPECT_EQ(panel->DBEBookName->text(), QStringLiteral("Букварь"));
}

TEST_F(PropertiesPanelTest, TheReadingDatesAreAskedForByButtonClickAndEnter)
{
    startWith();
    showPanel(true);
    QList<int> tags;
    QObject::connect(panel, &app::PropertiesPanel::readingDateRequested, [&tags](int tag) { tags << tag; });
    const FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    // Fixes today as 15 March 2024, which gives the picker caption "15-Март-2024".
    const InstalledClock clockInstalled(clock);
    // Each request opens the date picker on today, cancelled here.
    for (int i = 0; i < 6; ++i)
        ui.expectDialog(QStringLiteral("15-Март-2024"), {}, QDialog::Rejected);
    panel->ButFirst->click();
    panel->ButLast->click();
    for (QLineEdit* edit : {panel->DBEFirst, panel->DBELast}) {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
    // Counts Enter presses that get through to the edit; the panel is expected to take them all.
    int reachedTheEdit = 0;
    for (QLineEdit* edit : {panel->DBEFirst, panel->DBELast}) {
        QObject::connect(edit, &QLineEdit::returnPressed, [&reachedTheEdit] { ++reachedTheEdit; });
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }
    EXPECT_EQ(reachedTheEdit, 0) << "Enter is consumed";
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(panel->DBEFirst, &letter);
    // Each pair of requests is 1 for the first date and 2 for the last. The letter adds none.
    EXPECT_EQ(tags, QList<int>({1, 2, 1, 2, 1, 2}));
    EXPECT_TRUE(panel->DBEFirst->text().isEmpty()) << "the date is not typed";
    ui.verifyAllConsumed();
}

TEST_F(PropertiesPanelTest, ADatePickedForTheFirstReadingShowsInThePanelAndIsPostedWithTheRow)
{
    startWith();
    showPanel(true);
    const FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    const InstalledClock clockInstalled(clock);
    ui.expectDialog(QStringLiteral("15-Март-2024"),
                    [](QDialog& d) { dynamic_cast<catalogue::TFormDate&>(d).ButTodayClick(); });
    panel->ButFirst->click();
    ui.verifyAllConsumed();
    EXPECT_EQ(panel->DBEFirst->text(), QStringLiteral("15.03.2024"));
    triggerCommand(*form, "mSave");
    EXPECT_EQ(form->catalogue().Ds().asDate(field::First), QDate(2024, 3, 15));
}

} // namespace
} // namespace folianto::test
