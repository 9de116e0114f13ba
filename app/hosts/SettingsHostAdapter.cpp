/*
 * Moves program settings between the settings object and the book window's widgets. designSettings
 * gives the defaults that depend on the running program: the executable's folder, and the grid
 * columns from the grid's font metrics. applySettings copies a settings object into the window's
 * checks, geometry, fonts and reading views. currentSettings does the reverse, starting from the
 * stored settings and overwriting what the widgets hold. The menu checks set in one are read back
 * in the other under the same action names.
 */
#include "app/hosts/SettingsHostAdapter.h"

#include "app/WindowPlacement.h"

#include "app/GridColumns.h"
#include "app/TFormBook.h"
#include "app/options/OptionsCommands.h"
#include "catalogue/Catalogue.h"
#include "reader/ReaderCommands.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>

namespace folianto::app {

settings::ProgramSettings SettingsHostAdapter::designSettings() const
{
    settings::ProgramSettings design;
    design.recentDir = QDir::toNativeSeparators(form_.executableFolder());
    design.gridColumns = defaultGridColumns(form_.grid()->fontMetrics());
    return design;
}

void SettingsHostAdapter::applySettings(const settings::ProgramSettings& s)
{
    TFormBook& form = form_;
    // The whole settings object is replaced first, so the window's settings already hold the new
    // values while the widgets are updated below.
    form.settings() = s;
    form.setChecked("mShowBar", s.showBar);
    form.setChecked("mShowStatus", s.showStatus);
    form.setChecked("mFastRead", s.fastRead);
    form.setChecked("mSearchConvert", s.searchConvert);
    form.setChecked("mCase", s.caseSensitive);
    form.setChecked("mConfirm", s.confirmClose);
    form.setChecked("mConFile", s.warnSimilarLink);
    form.setChecked("mTestFile", s.testFile);
    // Both full-screen checks follow the one fullScreen setting.
    form.setChecked("mbFullScreen", s.fullScreen);
    form.setChecked("mcFullScreen", s.fullScreen);
    form.command(QStringLiteral("mProperties"))->setVisible(s.propertiesOffered);
    // The same rectangle that currentSettings takes back: without the frame, in the normal
    // state; placed so that the whole window, title bar included, is on the screen.
    form.setGeometry(clientAreaOnScreen(s.geometry, settings::ProgramSettings{}.geometry));
    form.grid()->setFont(s.gridFont.toQFont());
    form.grid()->horizontalHeader()->setFont(s.titleFont.toQFont());
    form.statusBar()->setFont(s.titleFont.toQFont());
    form.readerCommands().views().applyLook(readingLook(s));
    form.readerCommands().page().setNightMode(s.nightMode);
    form.readerCommands().page().setHyphenation(s.hyphenation);
    form.applyToolbarAndStatusChecks();
    // Grid columns are applied only when gridColumnsLive; otherwise they wait in the settings.
    if (form.gridColumnsLive())
        applyGridColumns(*form.grid(), *form.gridModel(), s.gridColumns);
}

settings::ProgramSettings SettingsHostAdapter::currentSettings() const
{
    const TFormBook& form = form_;
    settings::ProgramSettings s = form.settings();
    // In full screen the bars are kept as they were before it, to come back when it is left.
    const bool full = form.checked("mbFullScreen");
    // The form's options are reached through the non-const member, since form is a const
    // reference.
    OptionsCommands& options = form_.options();
    s.showBar = full ? options.savedShowBar() : form.checked("mShowBar");
    s.showStatus = full ? options.savedShowStatus() : form.checked("mShowStatus");
    s.fastRead = form.checked("mFastRead");
    s.searchConvert = form.checked("mSearchConvert");
    s.caseSensitive = form.checked("mCase");
    s.confirmClose = form.checked("mConfirm");
    s.warnSimilarLink = form.checked("mConFile");
    s.testFile = form.checked("mTestFile");
    s.fullScreen = full;
    s.hyphenation = form_.readerCommands().page().hyphenation();
    s.nightMode = form_.readerCommands().page().nightMode();
    // normalGeometry is used only while the window is visible, giving the rectangle outside
    // maximised or full-screen states. An invalid result keeps the stored geometry.
    const QRect normal = form.isVisible() ? form.normalGeometry() : form.geometry();
    s.geometry = normal.isValid() ? normal : s.geometry;
    s.recentCatalog = form_.catalogue().fileName();
    // The recent folder is the process's current directory at the moment of the call.
    s.recentDir = QDir::toNativeSeparators(QDir::currentPath());
    if (form.gridColumnsLive())
        s.gridColumns = currentGridColumns(*form.grid(), *form.gridModel(), form.settings().gridColumns);
    return s;
}

bool SettingsHostAdapter::savingEnabled() const
{
    // Saving is possible exactly when the "mRegistry" command is enabled.
    return form_.command(QStringLiteral("mRegistry"))->isEnabled();
}

// Each font's own colour travels with the two fonts and the background into the reading look.
reader::ReadingLook SettingsHostAdapter::readingLook(const settings::ProgramSettings& s)
{
    return {s.fastFont.toQFont(), s.richFont.toQFont(), s.background.toQColor(), s.fastFont.color.toQColor(),
            s.richFont.color.toQColor()};
}

} // namespace folianto::app
