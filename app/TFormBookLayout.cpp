// The main window's controls: menus, the catalogue and book panels with their toolbars, the
// grid, the properties panel, the status bar and the timers.

#include "app/ClickLabel.h"
#include "app/GridColumns.h"
#include "app/PropertiesPanel.h"
#include "app/TFormBook.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/GridLook.h"
#include "engines/table/DatasetModel.h"
#include "reader/ReaderCommands.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace folianto::app {

namespace {

// Gives the toolbar a fixed place: it cannot be dragged or torn off, and its buttons show only
// 20×20 icons, with the hint as tooltip.
QToolBar* makeToolbar(QWidget* parent, const char* name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

} // namespace

void TFormBook::buildMenus()
{
    // menus_ keeps every built action reachable by object name through menus_.action(), which
    // later code such as buildGrid and FormCreate relies on.
    menus_.build(*menuBar(), mainMenuEntries(), this);
    // The main menu's keys belong to the window as well, so that they work with the menu bar
    // hidden (full screen).
    for (QAction* a : menus_.actions())
        if (!a->shortcut().isEmpty())
            addAction(a);
    // Both popups must exist before buildGrid and placeReadingViews, which add their actions to
    // the grid and the reading views.
    ui_.pm = new QMenu(this);
    ui_.pm->setObjectName(QStringLiteral("Pm"));
    menus_.build(*ui_.pm, gridPopupEntries(), this);
    ui_.pme = new QMenu(this);
    ui_.pme->setObjectName(QStringLiteral("Pme"));
    menus_.build(*ui_.pme, readingPopupEntries(), this);
    // `BookOpen` lives in this item's enabled state; no book is open at first.
    menus_.action(QStringLiteral("mCloseBook"))->setEnabled(false);
}

// icon is cast to QStyle::StandardPixmap, so callers pass a QStyle::SP_ value. Each button is also
// stored in ui_.toolActions under its object name, so view-state rules can find it by that name.
QAction* TFormBook::addToolButton(QToolBar* bar, const QString& name, const QString& hint, int icon)
{
    QAction* a = bar->addAction(style()->standardIcon(QStyle::StandardPixmap(icon)), hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    ui_.toolActions.insert(name, a);
    return a;
}

// ui_.panels must already exist. The panel stacks, top to bottom, the toolbar, the grid and the
// properties panel; catalogue_ must exist because buildGrid reads its dataset.
void TFormBook::buildCatalogueView()
{
    ui_.panCatalog = new QWidget(ui_.panels);
    ui_.panCatalog->setObjectName(QStringLiteral("PanCatalog"));
    auto* layout = new QVBoxLayout(ui_.panCatalog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildCatalogueToolbar(layout);
    buildGrid();
    // A stretch factor of 1 gives the grid all spare height; the toolbar and the properties panel
    // keep their own height.
    layout->addWidget(ui_.dbg, 1);
    ui_.panGrid = new PropertiesPanel(ui_.panCatalog);
    // Starts hidden; showPropertiesPanel in the hosts shows it later.
    ui_.panGrid->hide();
    layout->addWidget(ui_.panGrid);
    ui_.panels->addWidget(ui_.panCatalog);
}

void TFormBook::buildCatalogueToolbar(QVBoxLayout* layout)
{
    ui_.tbLib = makeToolbar(ui_.panCatalog, "TbLib");
    addToolButton(ui_.tbLib, QStringLiteral("TlBtOpen"), QStringLiteral("Открыть книгу"), QStyle::SP_DialogOpenButton);
    addToolButton(ui_.tbLib, QStringLiteral("TlBtNew"), QStringLiteral("Добавить книгу в список..."),
                  QStyle::SP_FileDialogNewFolder);
    addToolButton(ui_.tbLib, QStringLiteral("TlBtEdit"), QStringLiteral("Изменить свойства книги..."),
                  QStyle::SP_FileDialogDetailedView);
    addToolButton(ui_.tbLib, QStringLiteral("TlBtDel"), QStringLiteral("Удалить книгу из списка..."),
                  QStyle::SP_TrashIcon);

    // Expanding horizontally, the info label fills the toolbar between the buttons, which pushes
    // the combo box, the exit button and the progress bar to the right end.
    ui_.labInfo = new ClickLabel(QStringLiteral("Откройте или создайте Bon-каталог"), ui_.tbLib);
    ui_.labInfo->setObjectName(QStringLiteral("LabInfo"));
    ui_.labInfo->setAlignment(Qt::AlignCenter);
    ui_.labInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui_.tbLib->addWidget(ui_.labInfo);

    ui_.cb = new QComboBox(ui_.tbLib);
    ui_.cb->setObjectName(QStringLiteral("Cb"));
    // A widget on a toolbar is shown or hidden through the action that addWidget returns, not
    // through the widget. So the action is named, hidden at first and registered for lookup by
    // name.
    QAction* cbAction = ui_.tbLib->addWidget(ui_.cb);
    cbAction->setObjectName(QStringLiteral("CbAction"));
    cbAction->setVisible(false);
    ui_.toolActions.insert(cbAction->objectName(), cbAction);

    addToolButton(ui_.tbLib, QStringLiteral("TlBtExitLib"), QStringLiteral("Закрыть программу"),
                  QStyle::SP_DialogCloseButton);

    ui_.pb = new QProgressBar(ui_.tbLib);
    ui_.pb->setObjectName(QStringLiteral("Pb"));
    // A 0–100 range matches the percent that setProgress passes in.
    ui_.pb->setRange(0, 100);
    ui_.pb->setMaximumWidth(120);
    // Hidden at first, like the combo box; setProgressVisible toggles this action.
    QAction* pbAction = ui_.tbLib->addWidget(ui_.pb);
    pbAction->setObjectName(QStringLiteral("PbAction"));
    pbAction->setVisible(false);
    ui_.toolActions.insert(pbAction->objectName(), pbAction);
    layout->addWidget(ui_.tbLib);
}

void TFormBook::buildGrid()
{
    ui_.dbg = new QTableView(ui_.panCatalog);
    ui_.dbg->setObjectName(QStringLiteral("DBG"));
    // The model reads catalogue_->Ds() and is parented to the view, so it is deleted with the
    // grid.
    ui_.model = new table::DatasetModel(catalogue_->Ds(), ui_.dbg);
    ui_.model->setHeaderTitles(catalogue::catalogueColumnTitles());
    ui_.dbg->setModel(ui_.model);
    // The lambda reads the menu item each time it is called, so toggling "mTestFile" changes the
    // grid's look without reinstalling it. buildMenus must have run first, or action() has no item
    // to return.
    catalogue::installGridLook(*ui_.dbg, catalogue_->Ds(),
                               [this] { return menus_.action(QStringLiteral("mTestFile"))->isChecked(); });
    ui_.dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    // One cell at a time is selected and nothing is edited in place; changes go through the
    // commands.
    ui_.dbg->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui_.dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels, e.g. a 16-pixel font gives 22-pixel rows.
    ui_.dbg->verticalHeader()->setDefaultSectionSize(ui_.dbg->fontMetrics().height() + 6);
    ui_.dbg->verticalHeader()->setVisible(false);
    ui_.dbg->horizontalHeader()->setHighlightSections(false);
    ui_.dbg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.dbg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ui_.pm->popup(ui_.dbg->viewport()->mapToGlobal(at)); });
    // The popup's keys work while the grid is in front, wherever the focus is in the window
    // and whether the menus are shown or not.
    for (QAction* a : ui_.pm->actions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        ui_.dbg->addAction(a);
    }
    // Runs after setModel, so there is a model whose current-row changes can be followed.
    connectGridCursor();
}

// Built like the catalogue panel: a toolbar above a stretching area, added as another page of
// ui_.panels.
void TFormBook::buildBookView()
{
    ui_.panBook = new QWidget(ui_.panels);
    ui_.panBook->setObjectName(QStringLiteral("PanBook"));
    auto* layout = new QVBoxLayout(ui_.panBook);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ui_.tbBook = makeToolbar(ui_.panBook, "TbBook");
    QAction* back = addToolButton(ui_.tbBook, QStringLiteral("TlBtLib"), QStringLiteral("< -  Список книг"),
                                  QStyle::SP_ArrowBack);
    back->setText(QStringLiteral("< -  Список книг"));
    addToolButton(ui_.tbBook, QStringLiteral("TlBtFont"), QStringLiteral("Шрифт..."), QStyle::SP_FileDialogContentsView);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtColor"), QStringLiteral("Цвет фона..."), QStyle::SP_DesktopIcon);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtFind"), QStringLiteral("Поиск..."), QStyle::SP_FileDialogInfoView);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtSetMark"), QStringLiteral("Поместить закладку"), QStyle::SP_DialogSaveButton);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtGotoMark"), QStringLiteral("Перейти к закладке"), QStyle::SP_ArrowForward);
    addToolButton(ui_.tbBook, QStringLiteral("ButCopyClip"), QStringLiteral("Копировать в буфер"), QStyle::SP_FileIcon);
    ui_.cbPage = new QComboBox(ui_.tbBook);
    ui_.cbPage->setObjectName(QStringLiteral("CbPage"));
    // Hidden like the catalogue's combo box and registered under "CbPageAction" so it can be shown
    // by name.
    QAction* pageAction = ui_.tbBook->addWidget(ui_.cbPage);
    pageAction->setObjectName(QStringLiteral("CbPageAction"));
    pageAction->setVisible(false);
    ui_.toolActions.insert(pageAction->objectName(), pageAction);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtClose"), QStringLiteral("Закрыть книгу в данном месте"),
                  QStyle::SP_MediaPause);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtFin"), QStringLiteral("Закрыть книгу в конце"),
                  QStyle::SP_MediaStop);
    addToolButton(ui_.tbBook, QStringLiteral("TlBtExitBook"), QStringLiteral("Закрыть программу"),
                  QStyle::SP_DialogCloseButton);
    layout->addWidget(ui_.tbBook);

    // Left empty here; placeReadingViews later adds the reading views to this layout, so it must
    // run after buildBookView.
    auto* host = new QWidget(ui_.panBook);
    host->setObjectName(QStringLiteral("BookViews"));
    ui_.bookViewsLayout = new QVBoxLayout(host);
    ui_.bookViewsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host, 1);
    ui_.panels->addWidget(ui_.panBook);
}

void TFormBook::placeReadingViews()
{
    // The reading views belong to readerCommands_, which must exist by now; the layout only places
    // them.
    reader::ReadingViews& views = readerCommands_->views();
    ui_.bookViewsLayout->addWidget(&views);
    // The casts give both entries the type QWidget*, so one initializer list can hold the fast and
    // the rich view.
    for (QWidget* owner : {static_cast<QWidget*>(&views.fastView()), static_cast<QWidget*>(&views.richView())}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { ui_.pme->popup(owner->mapToGlobal(at)); });
        // Each popup action is added to both views, so its key works whichever of the two is
        // shown.
        for (QAction* a : ui_.pme->actions()) {
            a->setShortcutContext(Qt::WindowShortcut); // while the book is in front, as above
            owner->addAction(a);
        }
    }
}

void TFormBook::buildStatusBar()
{
    // The sixth panel shows the percentage read of the open book.
    static const int widths[] = {85, 80, 120, 250, 100, 60};
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("Sb"));
    sb->setSizeGripEnabled(true);
    for (int i = 0; i < int(std::size(widths)); ++i) {
        auto* panel = new QLabel(sb);
        panel->setObjectName(QStringLiteral("SbPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        sb->addWidget(panel);
        ui_.sb.append(panel);
    }
    ui_.sbMessage = new QLabel(sb);
    ui_.sbMessage->setObjectName(QStringLiteral("SbMessage"));
    sb->addWidget(ui_.sbMessage, 1);
    ui_.sbServer = new QLabel(sb);
    ui_.sbServer->setObjectName(QStringLiteral("SbServer"));
    sb->addPermanentWidget(ui_.sbServer);
    // Panels 0 and 2 hold fixed captions; the panels after them are filled in by other code.
    ui_.sb[0]->setText(QStringLiteral("В каталоге:"));
    ui_.sb[2]->setText(QStringLiteral("Открыта книга:"));
}

void TFormBook::buildTimers()
{
    // Single-shot 500 ms timer that ends the title-click guard. armTitleClickGuard starts it.
    ui_.timer1 = new QTimer(this);
    ui_.timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.timer1->setInterval(500);
    connect(ui_.timer1, &QTimer::timeout, this, [this] {
        titleClickGuard_ = false;
        ui_.timer1->stop();
    });
    ui_.timer1->setSingleShot(true);
    ui_.tim = new QTimer(this);
    // No interval is set here, and nothing is connected to its timeout in this method.
    ui_.tim->setObjectName(QStringLiteral("Tim")); // the alarm clock sets its period
}

// start() restarts a running timer, so the guard clears 500 ms after the latest call. A second
// click within that time extends the guard.
void TFormBook::armTitleClickGuard()
{
    titleClickGuard_ = true;
    ui_.timer1->start();
}

} // namespace folianto::app
