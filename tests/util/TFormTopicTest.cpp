/*
 * Tests util::TFormTopic, a dialog whose pages are named tabs with the tab bar hidden; a page is
 * chosen by name, and OK runs that page's check before accepting. Other tests cover the static
 * current() pointer and show handlers run through util::interaction().runDialog with a scripted
 * interaction installed. The rest check how a shown dialog sizes itself to a page taller than the
 * design size, and which control gets the focus first.
 */
#include "util/TFormTopic.h"
#include "support/ScriptedInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

using util::TFormTopic;

TEST(TFormTopic, IsAFixedSizeDialogWithHiddenTabsAndAnOkPanel)
{
    TFormTopic dialog;
    dialog.addPage(QStringLiteral("ShSearch"));
    dialog.addPage(QStringLiteral("ShPart"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Книга"));
    // The dialog has a fixed design size of 588 by 287; equal minimum and maximum sizes mean it
    // cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(588, 287));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.pages()->tabBar()->isHidden());
    EXPECT_EQ(dialog.BitBtnOk()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.BitBtnOk()->isDefault());
    EXPECT_EQ(dialog.BtCancel()->parentWidget(), dialog.PanOk());
    dialog.selectPage(QStringLiteral("ShPart"));
    EXPECT_EQ(dialog.activePage(), QStringLiteral("ShPart"));
    // An unknown page name throws std::out_of_range; it is not silently ignored.
    EXPECT_THROW(dialog.selectPage(QStringLiteral("ShNone")), std::out_of_range);
}

TEST(TFormTopic, TheGlobalReferenceLivesAsLongAsTheDialog)
{
    // No dialog exists at this point; building one sets the pointer, and destroying it clears it
    // again.
    EXPECT_EQ(TFormTopic::current(), nullptr);
    {
        TFormTopic dialog;
        EXPECT_EQ(TFormTopic::current(), &dialog);
    }
    EXPECT_EQ(TFormTopic::current(), nullptr);
}

TEST(TFormTopic, OkRunsTheActivePagesCheckAndCancelNeverDoes)
{
    TFormTopic dialog;
    dialog.addPage(QStringLiteral("ShCard"));
    dialog.addPage(QStringLiteral("ShPart"));
    int checks = 0;
    bool allow = false;
    dialog.setOkCheck(QStringLiteral("ShCard"), [&] { ++checks; return allow; });
    dialog.selectPage(QStringLiteral("ShCard"));
    // -1 is a marker: it stays in place when OK is refused, so the next check can tell that the
    // dialog is still open.
    dialog.setResult(-1);
    dialog.BitBtnOk()->click();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(dialog.result(), -1); // refused: still open
    allow = true;
    dialog.BitBtnOk()->click();
    // The check now allows it, so OK accepts the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A page without a registered check accepts on OK without calling anything.
    dialog.selectPage(QStringLiteral("ShPart")); // no check on this page
    dialog.setResult(-1);
    dialog.BitBtnOk()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Cancel rejects the dialog without running any check.
    dialog.BtCancel()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Both calls came from ShCard, one refused and one allowed; neither the OK on ShPart nor
    // Cancel added a call.
    EXPECT_EQ(checks, 2);
}

TEST(TFormTopic, ShowingPreparesOnlyTheActivePage)
{
    TFormTopic dialog;
    dialog.addPage(QStringLiteral("ShTopic"));
    dialog.addPage(QStringLiteral("ShTab"));
    QStringList prepared;
    dialog.setShowHandler(QStringLiteral("ShTopic"), [&] { prepared.append(QStringLiteral("ShTopic")); });
    dialog.setShowHandler(QStringLiteral("ShTab"), [&] { prepared.append(QStringLiteral("ShTab")); });
    dialog.selectPage(QStringLiteral("ShTab"));
    dialog.setWindowTitle(QStringLiteral("Работа с таблицей"));

    ScriptedInteraction ui;
    InstalledInteraction installed(ui);
    // The scripted interaction expects a dialog with this title and only shows it, so the title
    // set above must match exactly.
    ui.expectDialog(QStringLiteral("Работа с таблицей"), [](QDialog& d) { d.show(); });
    EXPECT_EQ(util::interaction().runDialog(dialog), QDialog::Accepted);
    // Only the handler of the active page ShTab ran; ShTopic's handler was registered but never
    // called.
    EXPECT_EQ(prepared, QStringList{QStringLiteral("ShTab")});
}

// A page with a button, a check box group taller than the design size and an edit below them.
QLineEdit* fillTallPage(QWidget* page)
{
    // The layout belongs to the page, and every widget is parented to the page or to the group, so
    // all of them go away with the dialog.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QPushButton(QStringLiteral("Кнопка"), page));
    auto* group = new QGroupBox(QStringLiteral("Групповое добавление файлов"), page);
    auto* boxes = new QVBoxLayout(group);
    // Twelve long check boxes make the group taller than the design height, which the test asserts
    // further down.
    for (int i = 0; i < 12; ++i)
        boxes->addWidget(new QCheckBox(QStringLiteral("Флажок номер %1 с длинной подписью").arg(i), group));
    layout->addWidget(group);
    auto* edit = new QLineEdit(QStringLiteral("1000"), page);
    layout->addWidget(edit);
    return edit;
}

TEST(TFormTopic, AShownDialogFitsItsPageFixedOrResizable)
{
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable);
        TFormTopic dialog;
        fillTallPage(dialog.addPage(QStringLiteral("ShDef")));
        dialog.selectPage(QStringLiteral("ShDef"));
        dialog.setResizable(resizable);
        dialog.show();
        // Read after show, when the tall page is laid out.
        const QSize wanted = dialog.sizeHint();
        EXPECT_GT(wanted.height(), TFormTopic::clientSize().height());
        // Fixed: never below the design size either; resizable: at what the page prefers.
        EXPECT_GE(dialog.width(), resizable ? wanted.width() : std::max(wanted.width(), TFormTopic::clientSize().width()));
        EXPECT_GE(dialog.height(), wanted.height());
        // Only the fixed dialog has equal minimum and maximum sizes.
        EXPECT_EQ(dialog.minimumSize() == dialog.maximumSize(), !resizable);
        EXPECT_EQ(dialog.minimumSize(), resizable ? dialog.minimumSizeHint() : dialog.size());
        // No check box may be squeezed below its minimum height in either mode.
        for (auto* box : dialog.findChildren<QCheckBox*>())
            EXPECT_GE(box->height(), box->minimumSizeHint().height());
    }
}

TEST(TFormTopic, TheFirstEditTakesTheFocusWithItsTextSelected)
{
    TFormTopic dialog;
    QLineEdit* edit = fillTallPage(dialog.addPage(QStringLiteral("ShPart")));
    dialog.selectPage(QStringLiteral("ShPart"));
    // The edit is chosen even though it comes after the button and the check boxes in the layout.
    EXPECT_EQ(dialog.firstControl(), edit); // before the button and the check boxes
    dialog.show();
    // The focus is checked only after the window has become active, so the test does not race the
    // window system.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The whole text is selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1000"));
}

TEST(TFormTopic, APageWithoutControlsLeavesTheFocusOnOk)
{
    TFormTopic dialog;
    new QLabel(QStringLiteral("Только текст"), dialog.addPage(QStringLiteral("ShAbout")));
    dialog.selectPage(QStringLiteral("ShAbout"));
    // A label takes no focus, so the first control falls back to the OK button.
    EXPECT_EQ(dialog.firstControl(), dialog.BitBtnOk());
}

} // namespace
} // namespace folianto::test
