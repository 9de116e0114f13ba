/*
 * Builds the dialog as a tab widget with its tabs hidden, above a panel holding OK and Cancel.
 * Pages, OK checks and show handlers are all keyed by the page's name, and only the active page's
 * check and handler ever run. Showing the dialog runs two steps in order: setVisible sizes it to
 * its pages, then showEvent runs the active page's handler and hands the focus to a control. A
 * file-wide pointer tracks the most recently built dialog for current().
 */
#include "util/TFormTopic.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <stdexcept>

namespace folianto::util {

namespace {
// Set by each constructor. A destructor clears it only while it still points at that dialog, so
// destroying an older dialog leaves a newer one reachable.
TFormTopic* gFormTopic = nullptr;

// How readily a control takes the focus when a page is shown: an edit first (typing reaches
// it), then a list or a choice, then a text area; 0 for one that takes no input.
int inputRank(const QWidget* w)
{
    // Only a strictly higher rank replaces the pick in firstControl. Take a read-only combo (rank
    // 2) followed by a line edit (rank 3): the edit wins although it comes later in the focus
    // chain.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return 3;
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable() ? 3 : 2;
    if (qobject_cast<const QAbstractItemView*>(w))
        return 2;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return 1;
    return 0;
}

// A combo box that is not editable has no line edit, so nothing is selected in it.
void selectText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}
} // namespace

QString TFormTopic::initialCaption() { return QStringLiteral("Книга"); }

TFormTopic::TFormTopic(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FormTopic"));
    setWindowTitle(initialCaption());
    setModal(true);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    // With the tab bar hidden, only selectPage changes the visible page.
    pages_->tabBar()->hide();
    pages_->setDocumentMode(true);

    panOk_ = new QWidget(this);
    panOk_->setObjectName(QStringLiteral("PanOk"));
    ok_ = new QPushButton(QStringLiteral("OK"), panOk_);
    ok_->setObjectName(QStringLiteral("BitBtnOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), panOk_);
    cancel_->setObjectName(QStringLiteral("BtCancel"));
    auto* buttons = new QHBoxLayout(panOk_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    connect(ok_, &QPushButton::clicked, this, &TFormTopic::accept);
    connect(cancel_, &QPushButton::clicked, this, &TFormTopic::reject); // Escape too, by QDialog

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_, 1);
    layout->addWidget(panOk_);
    // This is the size of a dialog that fitToPages has not yet enlarged; setResizable(false) later
    // fixes the dialog at whatever size it has then.
    setFixedSize(clientSize());
    gFormTopic = this;
}

TFormTopic::~TFormTopic()
{
    if (gFormTopic == this)
        gFormTopic = nullptr;
}

TFormTopic* TFormTopic::current() { return gFormTopic; }

QWidget* TFormTopic::addPage(const QString& name)
{
    auto* p = new QWidget(pages_);
    p->setObjectName(name);
    // A repeated name adds a second page, but page() and selectPage reach only the first one with
    // that name.
    pages_->addTab(p, name);
    return p;
}

QWidget* TFormTopic::page(const QString& name) const
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->objectName() == name)
            return pages_->widget(i);
    return nullptr;
}

void TFormTopic::selectPage(const QString& name)
{
    QWidget* p = page(name);
    if (!p)
        throw std::out_of_range("no dialog page " + name.toStdString());
    pages_->setCurrentWidget(p);
}

QString TFormTopic::activePage() const
{
    return pages_->currentWidget() ? pages_->currentWidget()->objectName() : QString();
}

void TFormTopic::setOkCheck(const QString& pageName, std::function<bool()> check)
{
    // A second check for the same page replaces the first.
    okChecks_.insert(pageName, std::move(check));
}

void TFormTopic::setShowHandler(const QString& pageName, std::function<void()> handler)
{
    showHandlers_.insert(pageName, std::move(handler));
}

void TFormTopic::accept()
{
    // value() gives an empty function for a page without a check, so OK closes at once.
    const auto check = okChecks_.value(activePage());
    if (check && !check())
        return;
    QDialog::accept();
}

void TFormTopic::setResizable(bool resizable)
{
    resizable_ = resizable;
    setSizeGripEnabled(resizable);
    if (resizable) {
        // Lifts the fixed size that the constructor set.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void TFormTopic::setVisible(bool visible)
{
    // Sizing happens only on the change from hidden to shown, so a repeated show keeps the size
    // the user gave the dialog.
    if (visible && !isVisible())
        fitToPages();
    QDialog::setVisible(visible);
}

void TFormTopic::fitToPages()
{
    // Activating the layout makes sizeHint count controls that pages added after construction.
    if (QLayout* l = layout())
        l->activate();
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    if (resizable_) {
        setMinimumSize(minimumSizeHint());
        // For example, a preferred size of 500×300 with a minimum hint of 600×200 opens the dialog
        // at 600×300.
        resize(preferredSize_.isValid() ? preferredSize_.expandedTo(minimumSizeHint()) : wanted);
    } else {
        // For example, pages wanting 700×250 give a fixed size of 700×287.
        setFixedSize(clientSize().expandedTo(wanted));
    }
}

QWidget* TFormTopic::firstControl() const
{
    QWidget* page = pages_->currentWidget();
    QWidget* best = nullptr;
    int bestRank = 0; // a control that takes no input is left to Tab
    if (page) {
        // The chain runs through the whole window, so the walk stops on returning to the page and
        // skips widgets outside it.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (!page->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(this)
                || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            const int rank = inputRank(w);
            if (rank > bestRank) {
                best = w;
                bestRank = rank;
            }
        }
    }
    if (best)
        return best;
    return ok_->isVisibleTo(this) ? ok_ : nullptr;
}

void TFormTopic::takeKeyboard()
{
    // Activated explicitly: a window manager may leave the keyboard with the window behind,
    // whose own keys (Escape, Return) must not run while the dialog is up.
    activateWindow();
    raise();
    QWidget* page = pages_->currentWidget();
    // A focus chosen by the show handler is kept only when it lies inside the active page and is
    // visible.
    QWidget* chosen = focusWidget(); // a page's show step may have chosen one
    if (!chosen || !page || !page->isAncestorOf(chosen) || !chosen->isVisibleTo(this))
        chosen = firstControl();
    if (!chosen)
        return;
    chosen->setFocus(Qt::TabFocusReason);
    selectText(chosen);
}

void TFormTopic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event from the window system, such as a restore after minimising, leaves the handler
    // and the current focus alone.
    if (event->spontaneous())
        return;
    if (const auto handler = showHandlers_.value(activePage()))
        handler();
    takeKeyboard();
}

void TFormTopic::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Closing repaints the window below.
    if (mainWindow_)
        mainWindow_->update();
}

} // namespace folianto::util
