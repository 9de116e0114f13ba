/*
 * Answers the command objects' requests of the window. Each TFormBook::Hosts method reads or
 * changes the window's private parts through form_: menu checks, status bar panels, the progress
 * bar, the grid, the properties panel and the settings. Settings go both ways. applySettings
 * copies a ProgramSettings into the window and pushes it into its checks, fonts, geometry and grid
 * columns. currentSettings builds one back from those same places, and designSettings gives the
 * starting values. Requests for the reader (archiveRequest, locationSettings, sessionSettings) are
 * rebuilt from the current settings at every call.
 */
#include "app/TFormBookHosts.h"

#include "app/ClickLabel.h"
#include "app/GridColumns.h"
#include "app/PropertiesPanel.h"
#include "app/WindowPlacement.h"
#include "app/options/OptionsCommands.h"
#include "catalogue/CatalogueCommands.h"
#include "engines/codepage/CodePages.h"
#include "exchange/BookDescription.h"
#include "reader/ReaderCommands.h"
#include "reader/CardFileEntries.h"
#include "app/options/WorkOptions.h"
#include "fileops/ZipFile.h"
#include "util/Interaction.h"
#include "util/TFormTopic.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>

namespace folianto::app {

// The item is looked up by its Latin-1 object name. As elsewhere in the window, an unknown name
// makes action() throw.
bool TFormBook::Hosts::checked(const char* item) const
{
    return form_.menus_.action(QString::fromLatin1(item))->isChecked();
}

// --- the catalogue ---------------------------------------------------------------------------

void TFormBook::Hosts::resetFilterCommands()
{
    // All three filter items are unchecked. The two plain filter items also get their "&Фильтр"
    // caption back, and mpFiltGroup keeps its own text.
    for (const char* name : {"mFilter", "mpFilter", "mpFiltGroup"}) {
        QAction* a = form_.menus_.action(QString::fromLatin1(name));
        a->setChecked(false);
        if (a != form_.menus_.action(QStringLiteral("mpFiltGroup")))
            a->setText(QStringLiteral("&Фильтр"));
    }
}

void TFormBook::Hosts::clearTopicCache()
{
    // The check covers calls that come before createCommands has built the catalogue commands.
    if (form_.catalogueCommands_)
        form_.catalogueCommands_->clearTopicCache();
}

// Status panel 1 holds the cursor position. Panels 3 and 4 hold the open book's title and the
// caret.
void TFormBook::Hosts::setPositionText(const QString& text) { form_.ui_.sb[1]->setText(text); }
void TFormBook::Hosts::setInfoText(const QString& text) { form_.ui_.labInfo->setText(text); }

void TFormBook::Hosts::setProgressVisible(bool visible)
{
    // What is shown or hidden is the toolbar action that carries the bar, so the bar's space on
    // the toolbar goes with it.
    form_.ui_.toolActions.value(QStringLiteral("PbAction"))->setVisible(visible);
}

void TFormBook::Hosts::setProgress(int percent) { form_.ui_.pb->setValue(percent); }

// --- the imports and exports ----------------------------------------------------------------

// The settings keep the delimiter as one Windows-1251 byte.
QChar TFormBook::Hosts::exportDelimiter() const
{
    // The stored byte is decoded as one Windows-1251 character. For example, the stored byte for
    // ';' comes back as ';'.
    const char byte = char(form_.settings_.exportDelimiter);
    return codepage::fromCp1251(QByteArrayView(&byte, 1)).at(0);
}

void TFormBook::Hosts::setExportDelimiter(QChar delimiter)
{
    // Only the first encoded byte is kept, which is the whole encoding of a character that
    // Windows-1251 can represent.
    const QByteArray bytes = codepage::toCp1251(QStringView(&delimiter, 1));
    form_.settings_.exportDelimiter = quint8(bytes.at(0));
}

bool TFormBook::Hosts::zipFile(const QString& file, const QString& archive, QProgressBar* bar)
{
    return fileops::ZipFile(file, archive, bar);
}

exchange::FileDefaults TFormBook::Hosts::fileDefaults() const
{
    return fileWorkIn(form_.settings_);
}

bool TFormBook::Hosts::pageDialogOpen() const
{
    // A page dialog counts as open whenever a TFormTopic is current.
    return util::TFormTopic::current() != nullptr;
}

void TFormBook::Hosts::addBookForFile(const QString& path)
{
    form_.catalogueCommands_->ShowBookCard(true, path);
}

bool TFormBook::Hosts::propertiesPanelActive() const
{
    // Both conditions are needed: the panel can be shown while UpdateViewState has disabled it.
    return !form_.ui_.panGrid->isHidden() && form_.ui_.panGrid->isEnabled();
}

catalogue::CardFileEntries TFormBook::Hosts::cardFileEntries(table::Dataset& row,
                                                              const std::function<void()>& whileSearching)
{
    return reader::LocateCardFile(row, locationSettings(whileSearching), archiveRequest());
}

std::optional<fb2::Fb2Description> TFormBook::Hosts::bookDescription(const QString& file)
{
    return exchange::readBookDescription(file);
}

// --- the reader ------------------------------------------------------------------------------

reader::ArchiveRequest TFormBook::Hosts::archiveRequest() const
{
    // Built anew at each call, so the work folder, the password and the timeout are the current
    // ones.
    reader::ArchiveRequest request;
    request.workFolder = form_.workFolder_;
    request.password = form_.options_->archivePassword();
    request.haTimeoutSeconds = form_.settings_.haTimeout;
    request.haProgram = form_.services_.haProgram;
    request.mainWindow = form_.window();
    return request;
}

reader::LocationSettings TFormBook::Hosts::locationSettings(std::function<void()> whileSearching) const
{
    const settings::ProgramSettings& s = form_.settings_;
    return {s.substPath, s.subDirs, s.writeFound, std::move(whileSearching)};
}

reader::BookSessionSettings TFormBook::Hosts::sessionSettings() const
{
    const settings::ProgramSettings& s = form_.settings_;
    reader::BookSessionSettings out;
    // A long search below the substitution folder keeps the window painted. It repaints
    // rather than run the event loop, so that no command (nor the close) can start meanwhile.
    TFormBook* form = &form_;
    // The lambda captures a pointer to the window, not the host, so it does not depend on this
    // host object once built.
    out.location = locationSettings([form] { form->repaint(); });
    out.externalProgram = s.externalProgram;
    out.archivesToExternal = s.arc;
    out.archive = archiveRequest();
    out.partSize = s.partSize;
    // Fast reading comes from the menu check, not from settings_, which may lag behind the check.
    out.fastRead = checked("mFastRead");
    return out;
}

void TFormBook::Hosts::showCatalogueView()
{
    form_.bringCatalogueToFront();
    form_.focusGrid();
}

void TFormBook::Hosts::setOpenBookTitle(const QString& title) { form_.ui_.sb[3]->setText(title); }
void TFormBook::Hosts::setCaretText(const QString& text) { form_.ui_.sb[4]->setText(text); }
void TFormBook::Hosts::editBookCard() { form_.catalogueCommands_->ShowBookCard(false); }

void TFormBook::Hosts::readingLookChanged(const reader::ReadingLook& look)
{
    settings::ProgramSettings& s = form_.settings_;
    s.fastFont.takeFont(look.fastFont);
    s.richFont.takeFont(look.richFont);
    s.background = settings::WinColor::fromQColor(look.background, s.background);
}

reader::ReadingLook TFormBook::Hosts::readingLook(const settings::ProgramSettings& s)
{
    return {s.fastFont.toQFont(), s.richFont.toQFont(), s.background.toQColor(), s.fastFont.color.toQColor(),
            s.richFont.color.toQColor()};
}

// --- the options -----------------------------------------------------------------------------

void TFormBook::Hosts::showPropertiesPanel(bool shown)
{
    // A hidden panel is unbound from the catalogue, so it reads no data while not shown.
    form_.ui_.panGrid->bind(shown ? form_.catalogue_.get() : nullptr);
    form_.ui_.panGrid->setVisible(shown);
    form_.update();
}

void TFormBook::Hosts::setWindowShown(bool shown)
{
    if (!shown) {
        form_.hide();
        return;
    }
    form_.show();
    bringToFront();
}

void TFormBook::Hosts::bringToFront()
{
    // A hidden window is neither raised nor activated.
    if (!form_.isVisible())
        return;
    form_.raise();
    form_.activateWindow();
}

catalogue::TablePageServices TFormBook::Hosts::tablePageServices()
{
    TFormBook& form = form_;
    catalogue::TablePageServices services;
    services.catalogue = &form.catalogue_->Ds();
    services.grid = form.ui_.dbg;
    // Both font setters apply the font and also store it in settings_, so the choice is saved at
    // close with no extra step.
    services.setGridFont = [&form](const QFont& font) {
        form.ui_.dbg->setFont(font);
        form.settings_.gridFont.takeFont(font);
    };
    services.setTitleFont = [&form](const QFont& font) {
        form.ui_.dbg->horizontalHeader()->setFont(font);
        form.statusBar()->setFont(font);
        form.settings_.titleFont.takeFont(font);
    };
    return services;
}

// --- the settings kept between runs ------------------------------------------------------------

settings::ProgramSettings TFormBook::Hosts::designSettings() const
{
    settings::ProgramSettings design;
    // By default the recent folder is the program's own folder, and the column widths are measured
    // with the grid's present font.
    design.recentDir = QDir::toNativeSeparators(form_.executableFolder_);
    design.gridColumns = defaultGridColumns(form_.ui_.dbg->fontMetrics());
    return design;
}

void TFormBook::Hosts::applySettings(const settings::ProgramSettings& s)
{
    // Everything is copied first, so that applyToolbarAndStatusChecks and the later steps read the
    // new values.
    form_.settings_ = s;
    auto check = [this](const char* name, bool on) { form_.menus_.action(QString::fromLatin1(name))->setChecked(on); };
    check("mShowBar", s.showBar);
    check("mShowStatus", s.showStatus);
    check("mFastRead", s.fastRead);
    check("mCase", s.caseSensitive);
    check("mConfirm", s.confirmClose);
    check("mConFile", s.warnSimilarLink);
    check("mTestFile", s.testFile);
    check("mbFullScreen", s.fullScreen);
    check("mcFullScreen", s.fullScreen);
    form_.menus_.action(QStringLiteral("mProperties"))->setVisible(s.propertiesOffered);
    // The same rectangle that currentSettings takes back: without the frame, in the normal
    // state; placed so that the whole window, title bar included, is on the screen.
    form_.setGeometry(clientAreaOnScreen(s.geometry, settings::ProgramSettings{}.geometry));
    form_.ui_.dbg->setFont(s.gridFont.toQFont());
    form_.ui_.dbg->horizontalHeader()->setFont(s.titleFont.toQFont());
    form_.statusBar()->setFont(s.titleFont.toQFont());
    if (form_.readerCommands_)
        form_.readerCommands_->views().applyLook(readingLook(s));
    form_.applyToolbarAndStatusChecks();
    // Columns are applied only once the header holds a layout. Before that, they wait in
    // settings_.
    if (form_.gridColumnsLive_)
        applyGridColumns(*form_.ui_.dbg, *form_.ui_.model, s.gridColumns);
}

settings::ProgramSettings TFormBook::Hosts::currentSettings() const
{
    settings::ProgramSettings s = form_.settings_;
    // In full screen the bars are kept as they were before it, to come back when it is left.
    const bool full = checked("mbFullScreen");
    // In full screen, the bars' checks are those of full screen. The states saved by the options
    // before it are what get stored.
    s.showBar = full ? form_.options_->savedShowBar() : checked("mShowBar");
    s.showStatus = full ? form_.options_->savedShowStatus() : checked("mShowStatus");
    s.fastRead = checked("mFastRead");
    s.caseSensitive = checked("mCase");
    s.confirmClose = checked("mConfirm");
    s.warnSimilarLink = checked("mConFile");
    s.testFile = checked("mTestFile");
    s.fullScreen = full;
    // normalGeometry is used while visible, so a maximized or full-screen window stores its normal
    // rectangle. An invalid rectangle keeps the one held before.
    const QRect normal = form_.isVisible() ? form_.normalGeometry() : form_.geometry();
    s.geometry = normal.isValid() ? normal : s.geometry;
    s.recentCatalog = form_.catalogue_->fileName();
    // The recent folder is the process's working folder at this moment.
    s.recentDir = QDir::toNativeSeparators(QDir::currentPath());
    if (form_.gridColumnsLive_)
        s.gridColumns = currentGridColumns(*form_.ui_.dbg, *form_.ui_.model, form_.settings_.gridColumns);
    return s;
}

bool TFormBook::Hosts::savingEnabled() const
{
    // Saving the settings follows the enabled state of the mRegistry item.
    return form_.menus_.action(QStringLiteral("mRegistry"))->isEnabled();
}

} // namespace folianto::app
