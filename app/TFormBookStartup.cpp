// The start-up sequence, the close request and the first display of the main window.

#include "app/TFormBook.h"
#include "app/FullScreen.h"
#include "app/hosts/WindowHosts.h"
#include "app/options/OptionsCommands.h"
#include "catalogue/Catalogue.h"
#include "util/FileSystem.h"
#include "util/Interaction.h"
#include "util/Paths.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTableView>

namespace folianto::app {

// Returns true only when every step succeeds. A wrong-extension argument returns false before
// startupOk_ is set, and any exception resets startupOk_ after showing the error.
bool TFormBook::FormCreate(const StartupArguments& args)
{
    startupOk_ = false;
    zipPacking_ = false;
    try {
        bringCatalogueToFront();
        executableFolder_ = args.executableFolder;

        // Paths of the work folder and its tool files; nothing is created here.
        const QString temp = util::TempPath();
        // With no temp path, the work folder and both tool file paths stay empty.
        workFolder_ = temp.isEmpty() ? QString() : util::joinPath(temp, QStringLiteral("BOOKDATA"));
        rarScratchFile_ = workFolder_.isEmpty() ? QString() : util::joinPath(workFolder_, QStringLiteral("~ur.tmp"));
        haProgramFile_ = workFolder_.isEmpty() ? QString() : util::joinPath(workFolder_, QStringLiteral("~hhh.exe"));

        // Only the first argument counts. A relative path is resolved against the launch
        // directory, not the current one.
        QString argumentPath = args.arguments.value(0);
        if (!argumentPath.isEmpty()) {
            // The extension is compared in lower case, so "Lib.BON" is accepted and "Lib.txt" is
            // refused.
            if (util::extensionOfPath(argumentPath).toLower() != QLatin1String(".bon")) {
                util::interaction().message(extensionMessage(), util::MessageKind::Warning);
                return false;
            }
            argumentPath = QDir::cleanPath(QDir(args.launchDirectory).absoluteFilePath(argumentPath));
        }

        // Cleared so that the loaded settings start from empty lists, not from earlier contents.
        settings_.extMask.clear();
        settings_.sortFields.clear();
        settings_.filterConditions.clear();
        if (services_.registerFileType)
            services_.registerFileType();
        QString recent = settings_.recentCatalog;
        // With a loader, the recent catalogue is what it returns. Without one, the current
        // settings are applied, and recent keeps the recentCatalog value read above.
        if (services_.loadSettings)
            recent = services_.loadSettings(hosts_->settings);
        else
            hosts_->settings.applySettings(settings_);

        // A timeout below 1, including 0 or a negative one, becomes 300.
        if (settings_.haTimeout < 1)
            settings_.haTimeout = 300;
        catalogue_->setCaseSensitive(menus_.action(QStringLiteral("mCase"))->isChecked());

        const QString chosen = chooseStartupCatalogue(argumentPath, recent, args.executableFolder);
        if (!chosen.isEmpty())
            catalogue_->OpenCatalogue(chosen);
        UpdateViewState();
        startupOk_ = true;

        ui_.cbPage->setCurrentIndex(ui_.cbPage->count() > 0 ? 0 : -1);
        // Row events are turned on only after the catalogue is opened and the view state updated;
        // the row position is then shown once.
        catalogue_->setRowEventsOn(true);
        catalogue_->ShowRowPosition();
        setAcceptDrops(true);
        options_->startFullScreen();
    } catch (const table::TableError& e) {
        util::interaction().showError(e.message());
        startupOk_ = false;
    } catch (const std::exception& e) {
        util::interaction().showError(QString::fromUtf8(e.what()));
        startupOk_ = false;
    }
    return startupOk_;
}

// The argument wins over the recent catalogue. If the chosen path is not an existing file, the
// first *.bon in the executable's folder by name is used, hidden and system files included. For
// example, a folder with b.bon and a.bon gives a.bon, and no match gives an empty string.
QString TFormBook::chooseStartupCatalogue(const QString& argumentPath, const QString& recent,
                                          const QString& executableFolder) const
{
    const QString chosen = argumentPath.isEmpty() ? recent : argumentPath;
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    if (executableFolder.isEmpty())
        return {};
    const QDir folder(executableFolder);
    const QStringList found = folder.entryList({QStringLiteral("*.bon")},
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return found.isEmpty() ? QString() : QDir::cleanPath(folder.absoluteFilePath(found.first()));
}

void TFormBook::ApplyFullScreen()
{
    applyFullScreen(*this, options_->fullScreen());
}

bool TFormBook::FormCloseQuery()
{
    if (menus_.action(QStringLiteral("mConfirm"))->isChecked()
        && util::interaction().ask(closeQuestion(), util::Question::OkCancel) != util::Answer::Ok)
        return false;
    // Set before the catalogue is closed, so hosts asked during the close report shutting down. It
    // is cleared again if the user keeps the program.
    shuttingDown_ = true;
    // A pending edit is finished first, so it is part of what SwitchCatalogue({}) writes when it
    // closes the catalogue.
    catalogue_->finishPendingEdit();
    if (!catalogue_->SwitchCatalogue({})) {
        // The catalogue could not be written: say so, and let the user keep the program (and
        // the changes) rather than lose them without a word.
        util::interaction().showError(catalogue_->lastCloseError());
        if (util::interaction().ask(unsavedCloseQuestion(), util::Question::YesNo) != util::Answer::Yes) {
            shuttingDown_ = false;
            UpdateViewState();
            return false;
        }
    }
    // A failed save is reported but does not stop the close.
    if (services_.saveSettings) {
        try {
            services_.saveSettings(hosts_->settings);
        } catch (const std::exception& e) {
            util::interaction().showError(QString::fromUtf8(e.what()));
        }
    }
    util::ClearFolder(workFolder_); // an empty or missing work folder is left alone
    return true;
}

void TFormBook::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only a show requested by the program moves focus to the grid; a show from the window system,
    // such as a restore, leaves focus alone.
    if (!event->spontaneous())
        focusGrid();
}

void TFormBook::closeEvent(QCloseEvent* event)
{
    // closeAllowed_ latches after the first accepted close, so any later close event is accepted
    // without asking again.
    if (closeAllowed_ || FormCloseQuery()) {
        closeAllowed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace folianto::app
