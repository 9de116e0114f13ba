/*
 * Builds the main window and answers what the subsystems' hosts ask of it. Much of the window's
 * state lives in its widgets: the book-open flag is the enabled state of mCloseBook, options are
 * the menu actions' check marks, and catalogueShown_ records which panel is in front.
 * connectGridCursor keeps the grid's current row and the dataset's record number in step in both
 * directions. The syncingCursor_ flag stops the two directions from feeding each other.
 */
#include "app/TFormBook.h"

#include "app/ClickLabel.h"
#include "app/GridColumns.h"
#include "app/ProgramIcon.h"
#include "app/PropertiesPanel.h"
#include "app/alarm/AlarmClock.h"
#include "app/help/HelpCommands.h"
#include "app/tray/TrayMode.h"
#include "app/hosts/WindowHosts.h"
#include "app/WindowPlacement.h"
#include "app/opds/OpdsCommands.h"
#include "app/options/OptionsCommands.h"
#include "catalogue/CatalogueCommands.h"
#include "catalogue/CatalogueViewCommands.h"
#include "catalogue/GroupCommands.h"
#include "catalogue/ReadingDateCommands.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportCommands.h"
#include "exchange/inpx/InpxCommands.h"
#include "fileops/FileCommands.h"
#include "reader/ReaderCommands.h"
#include "engines/table/DatasetModel.h"
#include "util/Interaction.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include "util/WorkFolderLease.h"

#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <stdexcept>

namespace folianto::app {

// catalogue_ is built from hosts_->catalogue, so hosts_ must already exist when catalogue_ is
// constructed.
TFormBook::TFormBook(ShellServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)),
      hosts_(std::make_unique<WindowHosts>(*this, services_.haProgram)),
      catalogue_(std::make_unique<catalogue::Catalogue>(hosts_->catalogue))
{
    setObjectName(QStringLiteral("FormBook"));
    setWindowIcon(programIcon());
    // A message box closed while the window hides in the tray is the last window closed: that
    // must not end the program past its close sequence (pending edit, settings, work folder).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ui_.panels = new QStackedWidget(this);
    ui_.panels->setObjectName(QStringLiteral("Panels"));
    setCentralWidget(ui_.panels);
    buildMenus();
    buildCatalogueView();
    buildBookView();
    buildStatusBar();
    buildTimers();
    // The command objects are created before bindCommands binds them to the menu and tool items
    // built above.
    createCommands();
    bindCommands();
    // The default ProgramSettings geometry is passed alongside the stored one.
    setGeometry(clientAreaOnScreen(settings_.geometry, settings::ProgramSettings{}.geometry));
}

TFormBook::~TFormBook()
{
    // The grid's model watches the catalogue's table, which goes before the widgets do.
    ui_.dbg->setModel(nullptr);
    // The model is detached from the view before it is deleted, and the properties panel is
    // unbound too.
    delete ui_.model;
    ui_.model = nullptr;
    ui_.panGrid->bind(nullptr);
}

QString TFormBook::extensionMessage() { return QStringLiteral("Файл должен иметь расширение .bon !"); }
QString TFormBook::closeQuestion() { return QStringLiteral("Закрыть программу?"); }
QString TFormBook::applicationTitle() { return QStringLiteral("Folianto 3.03"); }
QString TFormBook::unsavedCloseQuestion()
{
    return QStringLiteral("Каталог не удалось записать. Закрыть программу без сохранения изменений?");
}

// --- state ----------------------------------------------------------------------------------

bool TFormBook::bookOpen() const
{
    // Any code that enables or disables the mCloseBook action changes this answer.
    return menus_.action(QStringLiteral("mCloseBook"))->isEnabled();
}

void TFormBook::setBookOpen(bool open)
{
    menus_.action(QStringLiteral("mCloseBook"))->setEnabled(open);
}

void TFormBook::showBookView()
{
    ui_.panels->setCurrentWidget(ui_.panBook);
    catalogueShown_ = false;
}

void TFormBook::bringCatalogueToFront()
{
    ui_.panels->setCurrentWidget(ui_.panCatalog);
    catalogueShown_ = true;
}

QWidget* TFormBook::frontView() const
{
    return ui_.panels->currentWidget();
}

void TFormBook::focusGrid()
{
    if (ui_.dbg->isVisible() && ui_.dbg->isEnabled())
        ui_.dbg->setFocus();
}

void TFormBook::focusFrontView()
{
    // A window shown again (full screen, the tray) takes the keyboard back from the desktop,
    // once its new frame is up.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            activateWindow();
    });
    // With the catalogue in front, only the grid takes focus; the reading views are left as they
    // are.
    if (catalogueShown_) {
        focusGrid();
        return;
    }
    reader::ReadingViews& views = readerCommands_->views();
    // The mFastRead check mark picks the fast view over the rich view.
    QWidget* view = menus_.action(QStringLiteral("mFastRead"))->isChecked() ? static_cast<QWidget*>(&views.fastView())
                                                                             : static_cast<QWidget*>(&views.richView());
    if (view->isVisible() && view->isEnabled())
        view->setFocus();
}

QAction* TFormBook::command(const QString& name) const
{
    const auto it = ui_.toolActions.constFind(name);
    if (it != ui_.toolActions.constEnd())
        return *it;
    // A tool action wins over a menu item of the same name.
    return menus_.action(name);
}

bool TFormBook::progressBarShown() const
{
    return ui_.toolActions.value(QStringLiteral("PbAction"))->isVisible();
}

QString TFormBook::infoText() const
{
    return ui_.labInfo->text();
}

QString TFormBook::statusPanelText(int panel) const
{
    // QList::value gives nullptr out of range, so an unknown panel reads as empty text.
    // setStatusPanelText, by contrast, indexes directly and needs a valid panel.
    return ui_.sb.value(panel) ? ui_.sb[panel]->text() : QString();
}

QString TFormBook::statusMessage() const
{
    return ui_.sbMessage->text();
}

// --- what the subsystems' hosts ask of the window ---------------------------------------------

util::CommandHost& TFormBook::commandHost()
{
    return hosts_->window;
}

void TFormBook::showCatalogueView()
{
    bringCatalogueToFront();
    focusGrid();
}

void TFormBook::bringToFront()
{
    // A hidden window, such as one in the tray, is not raised; setWindowShown shows it first.
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TFormBook::setWindowShown(bool shown)
{
    if (!shown) {
        hide();
        return;
    }
    show();
    bringToFront();
}

void TFormBook::setStatusPanelText(int panel, const QString& text)
{
    ui_.sb[panel]->setText(text);
}

void TFormBook::setInfoText(const QString& text)
{
    ui_.labInfo->setText(text);
}

void TFormBook::setProgressShown(bool shown)
{
    ui_.toolActions.value(QStringLiteral("PbAction"))->setVisible(shown);
}

void TFormBook::showStatusMessage(const QString& text)
{
    ui_.sbMessage->setText(text);
}

void TFormBook::showServerStatus(const QString& text)
{
    ui_.sbServer->setText(text);
}

bool TFormBook::checked(const char* item) const
{
    return menus_.action(QString::fromLatin1(item))->isChecked();
}

void TFormBook::setChecked(const char* item, bool on)
{
    menus_.action(QString::fromLatin1(item))->setChecked(on);
}

// How an open book is closed before another command, or by the catalogue's close.
void TFormBook::closeOpenBook()
{
    // The reader's close also tidies up when no book is open (the catalogue switch relies on it).
    if (bookCloser_) {
        // Once the reader has installed a closer, that closer does all the work, even with no book
        // open. Otherwise only the flag and status panel 3 are reset here.
        bookCloser_(false);
        return;
    }
    if (!bookOpen())
        return;
    setBookOpen(false);
    ui_.sb[3]->clear();
}

// --- the grid follows the catalogue's cursor and moves it -----------------------------------

void TFormBook::connectGridCursor()
{
    // The user's column survives a reset of the model (a filter change, a sort): the current
    // index does not, so it is kept across it.
    auto keptColumn = std::make_shared<int>(-1);
    auto syncGrid = [this, keptColumn](int row) {
        // This guard blocks the selection's currentRowChanged handler, so it does not write the
        // row back to the dataset while the grid is being moved from the dataset.
        if (syncingCursor_)
            return;
        syncingCursor_ = true;
        QItemSelectionModel* selection = ui_.dbg->selectionModel();
        // A row outside the model, such as -1 after a filter that leaves nothing, clears the
        // selection.
        if (row < 0 || row >= ui_.model->rowCount()) {
            selection->clear();
        } else {
            // The column to land on is the current index's column; without a current index, it is
            // the column saved just before a reset.
            int column = selection->currentIndex().isValid() ? selection->currentIndex().column() : *keptColumn;
            if (column < 0 || column >= ui_.model->columnCount() || ui_.dbg->isColumnHidden(column))
                column = ui_.dbg->horizontalHeader()->logicalIndex(0);
            // Walks the visual positions from the left until it finds a visible column. If every
            // column is hidden, it stops after columnCount steps.
            for (int v = 0; column >= 0 && ui_.dbg->isColumnHidden(column) && v < ui_.model->columnCount(); ++v)
                column = ui_.dbg->horizontalHeader()->logicalIndex(v);
            // logicalIndex gives -1 when there are no sections, so the column is clamped to 0.
            const QModelIndex index = ui_.model->index(row, std::max(column, 0));
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            ui_.dbg->scrollTo(index);
        }
        syncingCursor_ = false;
    };
    connect(ui_.model, &table::DatasetModel::cursorRowChanged, this, syncGrid);
    // Column layouts are kept across resets of the model; the header's own sections are only
    // taken while they hold a layout that was applied.
    connect(ui_.model, &QAbstractItemModel::modelAboutToBeReset, this, [this, keptColumn] {
        *keptColumn = ui_.dbg->selectionModel()->currentIndex().column();
        // The column layout is saved only while an applied layout is live and the model has
        // columns, so an empty model's header never overwrites the stored layout.
        if (gridColumnsLive_ && ui_.model->columnCount() > 0)
            settings_.gridColumns = currentGridColumns(*ui_.dbg, *ui_.model, settings_.gridColumns);
    });
    connect(ui_.model, &QAbstractItemModel::modelReset, this, [this, syncGrid] {
        // The layout becomes live only after a reset that brings columns.
        gridColumnsLive_ = ui_.model->columnCount() > 0;
        if (gridColumnsLive_)
            applyGridColumns(*ui_.dbg, *ui_.model, settings_.gridColumns);
        syncGrid(ui_.model->currentRow());
    });
    connect(ui_.dbg->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                auto& ds = catalogue_->Ds();
                // Dataset records count from 1, so grid row 0 is record 1. Nothing happens when
                // the dataset is inactive or already on that record.
                if (syncingCursor_ || !current.isValid() || !ds.isActive() || ds.recNo() == current.row() + 1)
                    return;
                // The pending edit is finished before the cursor moves, so the edit lands on the
                // row it was made in. Anything thrown here goes to the error box.
                util::runCommand([&] {
                    catalogue_->finishPendingEdit();
                    ds.setRecNo(current.row() + 1);
                });
            });
}

void TFormBook::applyToolbarAndStatusChecks()
{
    // One check mark controls both toolbars together.
    const bool bars = menus_.action(QStringLiteral("mShowBar"))->isChecked();
    ui_.tbLib->setVisible(bars);
    ui_.tbBook->setVisible(bars);
    statusBar()->setVisible(menus_.action(QStringLiteral("mShowStatus"))->isChecked());
}

} // namespace folianto::app
