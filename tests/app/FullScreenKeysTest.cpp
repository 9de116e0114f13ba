// Full screen by the keyboard alone: F11 enters and leaves it from the grid and from the
// reading view, the focus comes back to the view that had it, and the commands' keys (F2, F5,
// F9, F10, Ctrl+F, Escape) keep working with the menus and bars hidden.

#include "OpenBookFixture.h"
#include "app/FullScreen.h"
#include "reader/ReaderCommands.h"
#include "reader/ReadingViews.h"

#include <QApplication>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

namespace folianto::test {
namespace {

class FullScreenKeys : public OpenBookTest {
protected:
    void SetUp() override
    {
        OpenBookTest::SetUp();
        startWith({{QStringLiteral("Первая"), {}, book(QStringLiteral("books/a.txt"), bookLines(40, 60))}});
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->grid()->setFocus();
    }

    // A key as the user presses it: to whatever has the focus, or to the window.
    void press(QKeyCombination key)
    {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(to, key.key(), key.keyboardModifiers());
        // A window shown again after a change of state gets the keyboard from the window
        // manager; the offscreen platform has none, so the test gives it as one would.
        if (form->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(form.get());
            QT_WARNING_POP
        }
    }
    bool full() const { return app::isFullScreenApplied(*form); }
    QWidget* readingView() const
    {
        reader::ReadingViews& views = form->readerCommands().views();
        return views.fastView().isVisible() ? static_cast<QWidget*>(&views.fastView())
                                            : static_cast<QWidget*>(&views.richView());
    }
};

TEST_F(FullScreenKeys, F11EntersAndLeavesFromTheGridAndTheFocusComesBack)
{
    press(Qt::Key_F11);
    EXPECT_TRUE(full());
    EXPECT_TRUE(form->menuBar()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), form->grid());
    press(Qt::Key_F11);
    EXPECT_FALSE(full());
    EXPECT_EQ(QApplication::focusWidget(), form->grid());
}

TEST_F(FullScreenKeys, F11EntersAndLeavesWhileReadingAndF9ClosesTheBook)
{
    press(Qt::Key_F2);
    ASSERT_TRUE(form->bookOpen());
    ASSERT_EQ(form->frontView(), form->bookView());
    QWidget* view = readingView();
    EXPECT_EQ(QApplication::focusWidget(), view);
    press(Qt::Key_F11);
    EXPECT_TRUE(full());
    EXPECT_EQ(QApplication::focusWidget(), view);
    press(Qt::Key_F11);
    EXPECT_FALSE(full());
    EXPECT_EQ(QApplication::focusWidget(), view);
    press(Qt::Key_F11);
    ASSERT_TRUE(full());
    press(Qt::Key_F9); // closes the book where it is, still in full screen
    EXPECT_FALSE(form->bookOpen());
    EXPECT_EQ(form->frontView(), form->catalogueView());
    EXPECT_TRUE(full());
    EXPECT_EQ(QApplication::focusWidget(), form->grid());
}

TEST_F(FullScreenKeys, TheCommandsKeysWorkInFullScreen)
{
    press(Qt::Key_F11);
    ASSERT_TRUE(full());
    ui.expectDialog(QStringLiteral("Редактирование свойств книги"), {}, QDialog::Rejected);
    press(Qt::Key_F5);
    ui.verifyAllConsumed();
    ui.expectInput(QStringLiteral("Поиск по полю Книга"), QStringLiteral("Введите образец поиска:"), std::nullopt);
    press(QKeyCombination(Qt::CTRL, Qt::Key_F));
    ui.verifyAllConsumed();
    press(Qt::Key_F2);
    EXPECT_TRUE(form->bookOpen());
    press(Qt::Key_Escape); // in the reading view: closes the book
    EXPECT_FALSE(form->bookOpen());
    EXPECT_EQ(QApplication::focusWidget(), form->grid());
    press(Qt::Key_F10); // closes the program, as "Закрыть программу" does
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(saved.has_value());
}

TEST_F(FullScreenKeys, EscapeInTheGridClosesTheProgramInFullScreen)
{
    press(Qt::Key_F11);
    ASSERT_TRUE(full());
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(saved.has_value());
}

} // namespace
} // namespace folianto::test
