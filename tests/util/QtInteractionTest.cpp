/*
 * Tests util::QtInteraction by working its real dialogs from inside their own modal event loop.
 * whenBoxShows starts a polling timer before the blocking ask call; on each tick the timer looks
 * for the active modal widget, and once the box is up it records what is shown and then presses,
 * closes or rejects it. Other tests cover displayText's line-break conversion, the default
 * caption, the Russian button texts and fontInUse together with chooseFont.
 */
#include "util/QtInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace folianto;
using util::Answer;
using util::Question;

namespace {

// Runs `act` on the message box once it is showing, from inside its event loop.
void whenBoxShows(std::function<void(QMessageBox&)> act)
{
    // The timer lives on the heap because it must outlive this function, which returns before ask
    // opens the box; it removes itself with deleteLater once it has acted.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up the tick does nothing and waits for the next one, 5 ms later.
        if (!box)
            return;
        // The timer is stopped before act runs, so no later tick can act on the box a second time.
        timer->stop();
        timer->deleteLater();
        act(*box);
    });
    timer->start();
}

} // namespace

TEST(QtInteraction, DisplayTextTurnsCarriageReturnsIntoLineBreaks)
{
    EXPECT_EQ(util::displayText(QStringLiteral("Копирование завершено!\rУдалить?")),
              QStringLiteral("Копирование завершено!\nУдалить?"));
    // "\r\n" becomes a single "\n", a lone "\r" becomes "\n", and an existing "\n" is kept.
    EXPECT_EQ(util::displayText(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
}

TEST(QtInteraction, QuestionShowsItsButtonsAndReturnsThePressedOne)
{
    util::QtInteraction ui;
    ui.setCaption(QStringLiteral("Folianto 3.03"));
    QString shownText, shownTitle;
    // These are filled from inside the box's event loop and read only after ask has returned.
    QMessageBox::StandardButtons shownButtons;
    whenBoxShows([&](QMessageBox& box) {
        shownText = box.text();
        shownTitle = box.windowTitle();
        shownButtons = box.standardButtons();
        // Pressing No ends the box's loop, so ask returns Answer::No.
        box.button(QMessageBox::No)->click();
    });
    // whenBoxShows was called before this point on purpose, because ask blocks until the box is
    // closed.
    const Answer answer = ui.ask(QStringLiteral("Первая строка\rвторая"), Question::YesNoCancel);
    EXPECT_EQ(answer, Answer::No);
    EXPECT_EQ(shownText, QStringLiteral("Первая строка\nвторая"));
    EXPECT_EQ(shownTitle, QStringLiteral("Folianto 3.03"));
    EXPECT_EQ(shownButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST(QtInteraction, ClosingAQuestionAnswersItsNegativeButton)
{
    // Each kind of question is paired with the answer expected when the box is dismissed without a
    // button.
    const struct {
        Question question;
        Answer closed;
    } cases[] = {
        {Question::YesNo, Answer::No},
        {Question::OkCancel, Answer::Cancel},
        {Question::YesNoCancel, Answer::Cancel},
    };
    util::QtInteraction ui;
    for (const auto& c : cases) {
        // close and reject are each tried, and each needs a fresh whenBoxShows because the timer
        // is gone after it has acted on one box.
        whenBoxShows([](QMessageBox& box) { box.close(); });
        EXPECT_EQ(ui.ask(QStringLiteral("?"), c.question), c.closed);
        whenBoxShows([](QMessageBox& box) { box.reject(); });
        EXPECT_EQ(ui.ask(QStringLiteral("?"), c.question), c.closed);
    }
}

TEST(QtInteraction, MessageCaptionDefaultsToTheApplicationName)
{
    util::QtInteraction ui;
    // Until setCaption is called, the caption is the application's display name.
    EXPECT_EQ(ui.caption(), QGuiApplication::applicationDisplayName());
    ui.setCaption(QStringLiteral("Свой"));
    EXPECT_EQ(ui.caption(), QStringLiteral("Свой"));
}

TEST(QtInteraction, RussianTranslationGivesRussianButtons)
{
    // False means the translation could not be loaded, and the test is then skipped.
    if (!util::installQtRussianTranslation())
        GTEST_SKIP() << "Qt's Russian translation (qt6-translations-l10n) is not installed";
    QStringList texts;
    whenBoxShows([&texts](QMessageBox& box) {
        for (const auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << box.button(b)->text().remove(QLatin1Char('&'));
        box.button(QMessageBox::Yes)->click();
    });
    util::QtInteraction ui;
    EXPECT_EQ(ui.ask(QStringLiteral("?"), Question::YesNoCancel), Answer::Yes);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
}

TEST(QtInteraction, TheFontDialogStartsFromTheFontActuallyUsed)
{
    // A stored family that is not installed: the text is shown in a fallback, upright.
    const QFont stored(QStringLiteral("Нет Такого Шрифта 12345"), 13);
    // QFontInfo reports the font the system actually resolved, here a fallback family.
    const QFontInfo used(stored);
    ASSERT_FALSE(used.italic());

    // fontInUse keeps the stored point size of 13 but takes the family that was actually resolved.
    const QFont start = util::fontInUse(stored);
    EXPECT_EQ(start.family(), used.family());
    EXPECT_EQ(start.pointSize(), 13);
    EXPECT_FALSE(start.italic());
    EXPECT_FALSE(QFontInfo(start).italic());

    // The real dialog shows it so; "OK" with nothing changed gives it back upright.
    util::QtInteraction ui;
    QFont shown;
    // This is the same polling as whenBoxShows, but it looks for a QFontDialog instead of a
    // message box.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        // The starting font is recorded before the dialog is accepted with nothing changed.
        shown = dialog->currentFont();
        dialog->accept();
    });
    timer->start();
    const std::optional<QFont> chosen = ui.chooseFont(stored);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFontInfo(shown).family(), used.family());
    EXPECT_FALSE(QFontInfo(shown).italic());
    // Accepting without any change must not make the chosen font italic.
    EXPECT_FALSE(QFontInfo(*chosen).italic());
    EXPECT_EQ(chosen->pointSize(), 13);
}
