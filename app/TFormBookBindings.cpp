// The window's command objects and the binding of every menu item, tool button and shortcut
// to one method of one of them. A new command is one line here: its items, its object, its
// method.

#include "app/ClickLabel.h"
#include "app/CommandBinding.h"
#include "app/PropertiesPanel.h"
#include "app/SearchRoom.h"
#include "app/TFormBook.h"
#include "app/hosts/WindowHosts.h"
#include "app/alarm/AlarmClock.h"
#include "app/help/HelpCommands.h"
#include "app/opds/OpdsCommands.h"
#include "app/options/OptionsCommands.h"
#include "app/tray/TrayMode.h"
#include "catalogue/CatalogueCommands.h"
#include "catalogue/CatalogueViewCommands.h"
#include "catalogue/FilterCommands.h"
#include "catalogue/GroupCommands.h"
#include "catalogue/ReadingDateCommands.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/FileDropTarget.h"
#include "exchange/ImportCommands.h"
#include "exchange/inpx/InpxCommands.h"
#include "fileops/FileCommands.h"
#include "reader/LibreOfficeConverter.h"
#include "reader/ReaderCommands.h"
#include "util/Interaction.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QTableView>

namespace folianto::app {

// Builds every command object on the shared catalogue and the per-subsystem hosts, then hands the
// hosts the callbacks that reach objects built after them. The order matters. viewCommands_ takes
// catalogueCommands_->topicCache(), so CatalogueCommands comes first. options_ takes *alarm_, so
// the alarm clock is built before it. The closer at the end dereferences readerCommands_, which
// exists by then.
void TFormBook::createCommands()
{
    WindowHosts& hosts = *hosts_;
    catalogue::Catalogue& cat = *catalogue_;
    // The catalogue commands work on the grid `Dbg` and the topic combo box `Cb`. They reach the
    // rest of the window through hosts.catalogueCommands, which they share with the view and group
    // commands.
    catalogueCommands_ = std::make_unique<catalogue::CatalogueCommands>(cat, catalogue::CatalogueControls{*ui_.dbg, *ui_.cb},
                                                                        hosts.catalogueCommands);
    // command() throws std::out_of_range for an unknown name, so the menus must already be built
    // when this runs. The three filter items go to the view commands, which check and uncheck
    // them.
    const catalogue::FilterItems filterItems{*command(QStringLiteral("mpFilter")), *command(QStringLiteral("mpFiltGroup")),
                                             *command(QStringLiteral("mFilter"))};
    viewCommands_ = std::make_unique<catalogue::CatalogueViewCommands>(
        cat, catalogue::CatalogueViewControls{*ui_.dbg, filterItems, catalogueCommands_->topicCache()},
        hosts.catalogueCommands);
    QTableView* grid = ui_.dbg;
    // The lambda keeps the grid pointer and a catalogue reference, and it is evaluated on each
    // call. The field under the grid cursor is therefore read when a group command runs, not when
    // the object is built.
    groupCommands_ = std::make_unique<catalogue::GroupCommands>(
        cat, [grid, &cat] { return catalogue::selectedFieldOf(*grid, cat.Ds()); }, hosts.catalogueCommands);
    // A change of a reading date ends by recomputing what is usable, through the window's
    // UpdateViewState.
    readingDates_ = std::make_unique<catalogue::ReadingDateCommands>(cat, [this] { UpdateViewState(); });
    alarm_ = std::make_unique<AlarmClock>(*ui_.tim, hosts.alarm);
    options_ = std::make_unique<OptionsCommands>(cat, menus_, hosts.options, *alarm_, services_.removeTraces);
    exchange_ = std::make_unique<exchange::ExchangeCommands>(cat, hosts.exchange);
    imports_ = std::make_unique<exchange::ImportCommands>(cat, hosts.exchange);
    // The INPX import and the help commands take the window host rather than a subsystem host.
    inpx_ = std::make_unique<exchange::inpx::InpxCommands>(cat, hosts.window);
    files_ = std::make_unique<fileops::FileCommands>(cat, hosts.fileops);
    readerCommands_ = std::make_unique<reader::ReaderCommands>(cat, hosts.reader);
    // When the tray mode restores the window, focus goes to the grid or to the reading view in
    // use.
    tray_ = std::make_unique<TrayMode>(*this, [this] { focusFrontView(); });
    help_ = std::make_unique<HelpCommands>(hosts.window);
    opds_ = std::make_unique<OpdsCommands>(hosts.opds);
    // What the hosts reach of the command objects made after them.
    catalogue::CatalogueCommands& cards = *catalogueCommands_;
    // These lambdas hold references to objects owned by the window's unique_ptrs. They stay valid
    // as long as those pointers are neither reset nor replaced.
    hosts.catalogue.setTopicCacheClear([&cards] { cards.clearTopicCache(); });
    hosts.reader.setBookCardEditor([&cards] { cards.ShowBookCard(false); });
    hosts.exchange.setBookAdder([&cards](const QString& path) { cards.ShowBookCard(true, path); });
    OptionsCommands& options = *options_;
    // The password is asked of the options at every call rather than copied now, so a later change
    // in the options is seen.
    hosts.files.setPasswordSource([&options] { return options.archivePassword(); });
    // SearchRoom is shared rather than unique, so that its type can stay private to this binding.
    // It needs the window host and the window itself.
    search_ = std::make_shared<SearchRoom>(hosts.window, *this);
    // Word and HTML books through LibreOffice; the window is repainted while it works.
    reader::LibreOfficeSettings office;
    office.whileWaiting = [this] { repaint(); };
    // The reader session receives the converter as a unique_ptr and becomes its owner. The
    // converter's only wait hook is the repaint set just above.
    readerCommands_->session().setConverter(std::make_unique<reader::LibreOfficeConverter>(office));
    placeReadingViews();
    // This replaces the default closer. It looks up readerCommands_ when called, not when set.
    setBookCloser([this](bool atEnd) { readerCommands_->session().CloseBook(atEnd); });
}

// Must run after createCommands, because it dereferences every command object. Each bind call ties
// all the listed object names to one method, so a menu item, its popup twin and its tool button
// all run the same code. Each name is resolved through command(), and an unknown name throws.
void TFormBook::bindCommands()
{
    // The binder looks up each object name through the window's own command(), which covers menu
    // items, submenus and toolbar buttons alike.
    const CommandBinder bind(*this, [this](const QString& name) { return command(name); });
    using catalogue::CatalogueCommands;
    using reader::ReaderCommands;

    // the window
    bind({"mExit", "mpExit", "mbExit", "TlBtExitLib", "TlBtExitBook"}, *this, &TFormBook::mExitClick);
    bind({"mViewLibrary", "mpViewLibrary", "TlBtLib"}, *this, &TFormBook::mViewLibraryClick);

    // the catalogue
    CatalogueCommands& cat = *catalogueCommands_;
    bind({"mCatalog"}, cat, &CatalogueCommands::mCatalogClick);
    bind({"mSave"}, cat, &CatalogueCommands::mSaveClick);
    bind({"mNew", "mpNew", "TlBtNew"}, cat, &CatalogueCommands::mNewClick);
    bind({"mEdit", "mpEdit", "mpEditBook", "TlBtEdit"}, cat, &CatalogueCommands::mEditClick);
    bind({"mDelete", "mpDelete", "TlBtDel"}, cat, &CatalogueCommands::mDeleteClick);
    bind({"mpClone"}, cat, &CatalogueCommands::mpCloneClick);
    bind({"mpDef"}, cat, &CatalogueCommands::mpDefClick);
    // The info label is not a QAction, so its click is connected directly instead of going through
    // the binder.
    connect(ui_.labInfo, &ClickLabel::clicked, this, [&cat] { cat.LabInfoClick(); });
    // Just before the grid popup opens, the visibility of mpDef and the enabled state of mpReplace
    // are set from what the catalogue commands offer at that moment.
    connect(ui_.pm, &QMenu::aboutToShow, this, [this, &cat] { // PmPopup
        command(QStringLiteral("mpDef"))->setVisible(cat.mpDefOffered());
        command(QStringLiteral("mpReplace"))->setEnabled(cat.mpReplaceOffered());
    });

    // the catalogue view: sort, find, filter, topics
    catalogue::SortCommands& sort = viewCommands_->sort();
    catalogue::FilterCommands& filter = viewCommands_->filter();
    // A click on a column title passes the column index to the sort commands.
    connect(ui_.dbg->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [&sort](int column) { sort.DBGTitleClick(column); });
    bind({"mpSortGroup"}, sort, &catalogue::SortCommands::mpSortGroupClick);
    bind({"mFind", "mpFind"}, filter, &catalogue::FilterCommands::mpFindClick);
    bind({"mFilter"}, filter, &catalogue::FilterCommands::mFilterClick);
    bind({"mpFilter"}, filter, &catalogue::FilterCommands::mpFilterClick);
    bind({"mpFiltGroup"}, filter, &catalogue::FilterCommands::mpFiltGroupClick);
    bind({"mpTopic"}, viewCommands_->topics(), &catalogue::TopicCommands::mpTopicClick);
    // Text search is reached through the SearchRoom, whose commands object owns the method.
    bind({"mSearchText", "mpSearchText"}, search_->commands(), &search::SearchCommands::mSearchTextClick);

    // the group operations over the rows of the view
    using catalogue::GroupCommands;
    GroupCommands& group = *groupCommands_;
    bind({"mpGroupDelete"}, group, &GroupCommands::mpGroupDeleteClick);
    bind({"mpGroupUnread"}, group, &GroupCommands::mpGroupUnreadClick);
    bind({"mpSetOem"}, group, &GroupCommands::mpSetOemClick);
    bind({"mpSetAlter"}, group, &GroupCommands::mpSetAlterClick);
    bind({"mpReplacePaths"}, group, &GroupCommands::mpReplacePathsClick);
    bind({"mpReplace"}, group, &GroupCommands::mpReplaceClick);
    bind({"mpUnread"}, group, &GroupCommands::mpUnreadClick);

    // the reader
    ReaderCommands& book = *readerCommands_;
    bind({"TlBtOpen", "mOpenbook", "mpOpen"}, book, &ReaderCommands::mOpenbookClick);
    bind({"mpExternal"}, book, &ReaderCommands::mpExternalClick);
    bind({"TlBtClose", "mCloseBook", "mpCloseBook"}, book, &ReaderCommands::mCloseBookClick);
    bind({"TlBtFin", "mFinishbook", "mpFinishBook"}, book, &ReaderCommands::mFinishbookClick);
    bind({"m1Closebook", "mp1CloseBook"}, book, &ReaderCommands::m1ClosebookClick);
    bind({"mpGoToBook"}, book, &ReaderCommands::mpGoToBookClick);
    bind({"mPage", "mpPage"}, book, &ReaderCommands::mPageClick);
    // The table of contents has its own command object inside the reader commands.
    bind({"mContents", "mpContents"}, book.contents(), &reader::ContentsCommands::mContentsClick);
    reader::ReadingCommands& reading = book.reading();
    using reader::ReadingCommands;
    bind({"TlBtFind", "mSearch", "mpSearch"}, reading, &ReadingCommands::mSearchClick);
    bind({"TlBtSetMark", "mSetbookmark", "pmSetMark"}, reading, &ReadingCommands::mSetbookmarkClick);
    bind({"TlBtGotoMark", "mGotobookmark", "mpGoToMark"}, reading, &ReadingCommands::mGotobookmarkClick);
    bind({"TlBtFont", "mFont", "mpFont"}, reading, &ReadingCommands::mFontClick);
    bind({"TlBtColor", "mColor", "mpColor"}, reading, &ReadingCommands::mColorClick);
    bind({"mSaveas", "mpSaveAs"}, reading, &ReadingCommands::mSaveasClick);
    bind({"ButCopyClip"}, reading, &ReadingCommands::ButCopyClipClick);
    bind({"mpCopyToName"}, reading, &ReadingCommands::mpCopyToNameClick);
    bind({"mpCopyToAuthor"}, reading, &ReadingCommands::mpCopyToAuthorClick);
    bind({"mpCopyToComment"}, reading, &ReadingCommands::mpCopyToCommentClick);
    // The "copy to book" submenu of the reading popup is enabled only while the reading view has a
    // selection, and this is checked each time that popup opens.
    connect(ui_.pme, &QMenu::aboutToShow, this,
            [this, &reading] { command(QStringLiteral("mpCopyToBook"))->setEnabled(reading.hasSelection()); });
    // The page controls are bound by the reader itself, not by the binder: the page combo box, the
    // two page menu items and the combo box's toolbar action.
    reader::bindPageControls(book.pages(), *ui_.cbPage,
                             {command(QStringLiteral("mPage")), command(QStringLiteral("mpPage")),
                              command(QStringLiteral("CbPageAction"))});

    // the options
    OptionsCommands& options = *options_;
    bind({"mCondition"}, options, &OptionsCommands::mConditionClick);
    bind({"mPart"}, options, &OptionsCommands::mPartClick);
    bind({"mAlarm"}, options, &OptionsCommands::mAlarmClick);
    bind({"mDefFiles"}, options, &OptionsCommands::mDefFilesClick);
    bind({"mDefTable"}, options, &OptionsCommands::mDefTableClick);
    bind({"mShowBar"}, options, &OptionsCommands::mShowBarClick);
    bind({"mShowStatus"}, options, &OptionsCommands::mShowStatusClick);
    bind({"mProperties"}, options, &OptionsCommands::mPropertiesClick);
    bind({"mConFile"}, options, &OptionsCommands::mConFileClick);
    bind({"mTestFile"}, options, &OptionsCommands::mTestFileClick);
    bind({"mCase"}, options, &OptionsCommands::mCaseClick);
    bind({"mConfirm"}, options, &OptionsCommands::mConfirmClick);
    bind({"mcFullScreen"}, options, &OptionsCommands::mcFullScreenClick);
    bind({"mbFullScreen"}, options, &OptionsCommands::mbFullScreenClick);
    bind({"mX"}, options, &OptionsCommands::mXClick);
    bind({"mOut"}, options, &OptionsCommands::mOutClick);
    bind({"mRegistry"}, options, &OptionsCommands::mRegistryClick);
    // The tray, help and OPDS items belong to objects outside the options, though they sit in the
    // same menus.
    bind({"mTray"}, *tray_, &TrayMode::mTrayClick);
    bind({"mDescription"}, *help_, &HelpCommands::mDescriptionClick);
    bind({"mAbout"}, *help_, &HelpCommands::mAboutClick);
    bind({"mOpds"}, *opds_, &OpdsCommands::mOpdsClick);

    // the imports and exports
    exchange::ExchangeCommands& exchange = *exchange_;
    bind({"mSaveCatAs"}, exchange, &exchange::ExchangeCommands::mSaveCatAsClick);
    bind({"mImport"}, exchange, &exchange::ExchangeCommands::mImportClick);
    exchange::ImportCommands& imports = *imports_;
    bind({"mImportFolders"}, imports, &exchange::ImportCommands::mImportFoldersClick);
    bind({"mImportBon"}, imports, &exchange::ImportCommands::mImportBonClick);
    bind({"mImportBBS"}, imports, &exchange::ImportCommands::mImportBBSClick);
    bind({"mImportInpx"}, *inpx_, &exchange::inpx::InpxCommands::mImportInpxClick);
    // Files dropped onto the grid's viewport reach the import commands as one list of paths.
    new exchange::FileDropTarget(ui_.dbg->viewport(), [&imports](const QStringList& paths) { imports.WMDropFiles(paths); });

    // the book files
    fileops::FileCommands& files = *files_;
    bind({"mpOpenFolder"}, files, &fileops::FileCommands::mpOpenFolderClick);
    bind({"mpCopyFile"}, files, &fileops::FileCommands::mpCopyFileClick);
    bind({"mpRenameFile"}, files, &fileops::FileCommands::mpRenameFileClick);
    bind({"mpDeleteFile"}, files, &fileops::FileCommands::mpDeleteFileClick);
    bind({"mpCopyFileGroup"}, files, &fileops::FileCommands::mpCopyFileGroupClick);

    // F11 reaches full screen from anywhere in the view in front, so that it can always be left.
    ui_.panCatalog->addAction(command(QStringLiteral("mcFullScreen")));
    // The book view gets the book menu's full-screen item, and the catalogue view gets the
    // catalogue menu's, so each view reaches the one that belongs to it.
    ui_.panBook->addAction(command(QStringLiteral("mbFullScreen")));

    // The keyboard shortcuts are bound last, once readerCommands_ and its views exist.
    bindShortcuts();
    // The reading dates of the properties panel through the date picker.
    connect(ui_.panGrid, &PropertiesPanel::readingDateRequested, this, [this](int tag) {
        // The tag tells the reading-date commands which of the panel's dates was asked for. The
        // panel is then refreshed so that it shows the new value at once.
        readingDates_->ButFirstClick(tag);
        ui_.panGrid->refresh();
    });
    // A failed navigation from the properties panel is reported as an error message.
    connect(ui_.panGrid, &PropertiesPanel::navigationFailed, this,
            [](const QString& message) { util::interaction().showError(message); });
}

// Binds keys that are not menu shortcuts. Each one is a Qt::WidgetShortcut, so it fires only while
// its own widget has focus: Escape closes the window from the grid and closes the book from a
// reading view. Every activation runs through util::runCommand.
void TFormBook::bindShortcuts()
{
    auto shortcut = [this](QWidget* on, QKeyCombination keys, const std::function<void()>& command) {
        // The shortcut's parent is the widget it serves, so Qt deletes it together with that
        // widget.
        auto* s = new QShortcut(QKeySequence(keys), on, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [command] { util::runCommand(command); });
    };
    reader::ReaderCommands& book = *readerCommands_;
    // Escape in the grid asks the window to close, as "Вы&ход" does.
    shortcut(ui_.dbg, QKeyCombination(Qt::Key_Escape), [this] { mExitClick(); });
    // The grid: Enter and a double click open the book, Ctrl+Enter with the external program. A
    // double click that follows a title click opens nothing.
    connect(ui_.dbg, &QAbstractItemView::doubleClicked, this, [this, &book] {
        // After a title click, `titleClickGuard_` stays set for 500 ms, so a double click on the
        // header cannot open the book under the cursor.
        if (!titleClickGuard_)
            util::runCommand([&book] { book.mOpenbookClick(); });
    });
    // Both the main Return key and the keypad Enter key are bound.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        shortcut(ui_.dbg, QKeyCombination(key), [&book] { book.mOpenbookClick(); });
        shortcut(ui_.dbg, QKeyCombination(Qt::CTRL, key), [&book] { book.mpExternalClick(); });
    }
    // Escape in either view closes the book where it is.
    reader::ReadingViews& views = book.views();
    // Escape is bound separately on the fast view and on the rich view, because a widget shortcut
    // fires only in its own widget.
    for (QWidget* view : {static_cast<QWidget*>(&views.fastView()), static_cast<QWidget*>(&views.richView())})
        shortcut(view, QKeyCombination(Qt::Key_Escape), [&book] { book.mCloseBookClick(); });
}

} // namespace folianto::app
