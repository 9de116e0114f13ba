// Every page dialog, run for real from the window with the grid focused behind it, owns the
// keyboard while it is shown: its first edit or list has the focus (an edit's text selected),
// Escape is Cancel, Return is OK, typed digits reach the part size and Page Down scrolls the
// description. Nothing reaches the grid: no "Закрыть программу?", no book opened. And every
// page fits its controls: each one lies inside the dialog at no less than the size it needs.

#include "../catalogue/CatalogueFixtures.h"
#include "../dbf/DbfBytes.h"
#include "FormBookFixture.h"
#include "util/TFormTopic.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

namespace folianto::test {
namespace {

bool takesInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A control the user must see whole; not a part of another one (a list's scroll bar or header,
// a combo box's edit).
bool isWholeControl(const QWidget* w, const QWidget* dialog)
{
    if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QGroupBox*>(w)
        && !takesInput(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p))
            return false;
    return true;
}

// The size below which a control is cut: a label's text and a button's caption whole, an edit
// as wide as it asks for (or its maximum), a wrapped label as high as its text at its width.
QSize neededSize(const QWidget* w)
{
    QSize need = w->minimumSizeHint();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        need.setWidth(std::min(w->sizeHint().width(), w->maximumWidth()));
    if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap())
        need.setHeight(label->heightForWidth(label->width()));
    return need.boundedTo(w->maximumSize());
}

void expectControlsFit(QDialog& d)
{
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!w->isVisible() || !isWholeControl(w, &d))
            continue;
        const QString what = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' '
                           + (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                              : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                 : QString());
        SCOPED_TRACE(what.toStdString());
        for (QWidget* outer = w->parentWidget(); outer; outer = outer->parentWidget()) {
            const QRect r(w->mapTo(outer, QPoint(0, 0)), w->size());
            EXPECT_TRUE(outer->rect().contains(r)) << "outside " << outer->metaObject()->className();
            if (outer == &d)
                break;
        }
        const QSize need = neededSize(w);
        EXPECT_GE(w->width(), need.width());
        EXPECT_GE(w->height(), need.height());
    }
}

// One page as the user reaches it: the item, the file chosen first (if any) and the caption.
struct PageCase {
    const char* item;
    QString fileCaption; // the open dialog before the page; empty: none
    QString caption;
    bool returnIsOk = true; // false: Return serves the page itself
};

class PageKeys : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        book = dir.write(QStringLiteral("books/a.txt"), "text");
        const QString path = dir.file(QStringLiteral("c.bon"));
        writeCatalogue(path, {{QStringLiteral("Первая"), {}, book}, {QStringLiteral("Вторая"), {}, book}});
        bbs = dir.write(QStringLiteral("list.bbs"), "a.txt  Первая книга\r\nb.txt  Вторая книга\r\n");
        const QList<RawField> fields = {{"TITLE", 'C', 12}};
        dbf = dir.write(QStringLiteral("in.dbf"), rawTable(0x03, fields, {rawRecord(fields, {"Idiot"})}));
        // Escape in the grid would ask before closing.
        ASSERT_TRUE(start({path}, {}, [](settings::ProgramSettings& s) { s.confirmClose = true; }));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->grid()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form->grid());
    }

    // Opens the page, lets `whileShown` act on it and returns how it closed.
    int run(const PageCase& c, const std::function<void(QDialog&)>& whileShown)
    {
        if (!c.fileCaption.isEmpty())
            ui.expectOpenFile(c.fileCaption, c.fileCaption == QStringLiteral("Импорт из таблицы DBF") ? dbf : bbs);
        int result = -1;
        ui.expectModalDialog(c.caption, [&](QDialog& d) {
            QObject::connect(&d, &QDialog::finished, [&result](int r) { result = r; });
            whileShown(d);
        });
        triggerCommand(*form, c.item);
        ui.verifyAllConsumed();
        return result;
    }

    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // What the grid behind must not have done.
    void expectGridUntouched()
    {
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->bookOpen());
        EXPECT_EQ(QApplication::focusWidget(), form->grid());
    }

    QString book, bbs, dbf;
};

const PageCase kPages[] = {
    {"mCondition", {}, QStringLiteral("Условия поиска файла")},
    {"mPart", {}, QStringLiteral("Размер части считывания")},
    {"mAlarm", {}, QStringLiteral("Будильник")},
    {"mDefFiles", {}, QStringLiteral("Работа с файлами")},
    {"mDefTable", {}, QStringLiteral("Работа с таблицей")},
    {"mpReplacePaths", {}, QStringLiteral("Замена (удаление) путей в файловых ссылках"), false},
    {"mDescription", {}, QStringLiteral("Описание..."), false},
    {"mEdit", {}, QStringLiteral("Редактирование свойств книги")},
    {"mImportBBS", QStringLiteral("Импорт из файлов описаний"), QStringLiteral("Импорт из файла описаний"), false},
    {"mImport", QStringLiteral("Импорт из таблицы DBF"), QStringLiteral("Импорт из таблицы DBF"), false},
};

TEST_F(PageKeys, EveryPageTakesTheFocusAndEscapeCancelsIt)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.item);
        const int result = run(c, [&](QDialog& d) {
            auto* page = static_cast<util::TFormTopic&>(d).pages()->currentWidget();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            // A page without an edit or list leaves the focus on OK.
            const auto inputs = page->findChildren<QWidget*>();
            const bool pageTakesInput = std::any_of(inputs.begin(), inputs.end(), [](QWidget* w) {
                return takesInput(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
            });
            if (pageTakesInput) {
                EXPECT_TRUE(page->isAncestorOf(focused)) << focused->metaObject()->className();
                EXPECT_TRUE(takesInput(focused)) << focused->metaObject()->className();
            } else {
                EXPECT_EQ(focused, static_cast<QWidget*>(static_cast<util::TFormTopic&>(d).BitBtnOk()));
            }
            if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
            press(Qt::Key_Escape);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        expectGridUntouched();
        EXPECT_EQ(ds().recordCount(), 2);
    }
}

TEST_F(PageKeys, EveryPageFitsItsControls)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.item);
        run(c, [&](QDialog& d) {
            d.layout()->activate();
            EXPECT_GE(d.width(), d.minimumSizeHint().width());
            EXPECT_GE(d.height(), d.minimumSizeHint().height());
            expectControlsFit(d);
            d.reject();
        });
    }
}

TEST_F(PageKeys, ReturnConfirmsThePage)
{
    for (const PageCase& c : kPages) {
        if (!c.returnIsOk)
            continue;
        SCOPED_TRACE(c.item);
        const int result = run(c, [&](QDialog&) { press(Qt::Key_Return); });
        EXPECT_EQ(result, QDialog::Accepted);
        expectGridUntouched();
    }
}

TEST_F(PageKeys, TypedDigitsReachThePartSize)
{
    form->settings().partSize = 300000;
    const int result = run(kPages[1], [&](QDialog&) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("64"));
        press(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form->settings().partSize, 64000);
    expectGridUntouched();
}

TEST_F(PageKeys, PageDownScrollsTheDescription)
{
    int before = -1, after = -1;
    const int result = run(kPages[6], [&](QDialog& d) {
        auto* text = d.findChild<QTextBrowser*>(QStringLiteral("M"));
        ASSERT_NE(text, nullptr);
        before = text->verticalScrollBar()->value();
        press(Qt::Key_PageDown);
        after = text->verticalScrollBar()->value();
        press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_GT(after, before);
    expectGridUntouched();
}

} // namespace
} // namespace folianto::test
