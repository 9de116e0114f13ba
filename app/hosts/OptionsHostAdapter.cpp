/*
 * Serves the options commands from the book window. Settings are handed out by reference, and the
 * bar checks, full screen and focus are forwarded. The table page gets the catalogue dataset, the
 * grid and two font setters.
 */
#include "app/hosts/OptionsHostAdapter.h"

#include "app/PropertiesPanel.h"
#include "app/TFormBook.h"
#include "catalogue/Catalogue.h"

#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>

namespace folianto::app {

settings::ProgramSettings& OptionsHostAdapter::settings() { return form_.settings(); }
void OptionsHostAdapter::applyBarChecks() { form_.applyToolbarAndStatusChecks(); }

void OptionsHostAdapter::showPropertiesPanel(bool shown)
{
    PropertiesPanel* panel = form_.propertiesPanel();
    // The panel is bound to the catalogue only while shown, and unbound with nullptr when hidden.
    panel->bind(shown ? &form_.catalogue() : nullptr);
    panel->setVisible(shown);
    form_.update();
}

void OptionsHostAdapter::ApplyFullScreen() { form_.ApplyFullScreen(); }
void OptionsHostAdapter::setWindowShown(bool shown) { form_.setWindowShown(shown); }
void OptionsHostAdapter::focusFrontView() { form_.focusFrontView(); }

catalogue::TablePageServices OptionsHostAdapter::tablePageServices()
{
    // The lambdas capture the form by reference, so they are usable only while the window lives.
    // Each font change is applied to the widgets and stored in the settings at once.
    TFormBook& form = form_;
    catalogue::TablePageServices services;
    services.catalogue = &form.catalogue().Ds();
    services.grid = form.grid();
    services.setGridFont = [&form](const QFont& font) {
        form.grid()->setFont(font);
        form.settings().gridFont.takeFont(font);
    };
    services.setTitleFont = [&form](const QFont& font) {
        form.grid()->horizontalHeader()->setFont(font);
        form.statusBar()->setFont(font);
        form.settings().titleFont.takeFont(font);
    };
    return services;
}

} // namespace folianto::app
