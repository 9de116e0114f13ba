#pragma once
// The window's side of the options commands (OptionsCommandsHost): the settings they change,
// the bars, properties panel and full screen that follow their checks, and what the table page
// changes at once (the grid's columns and fonts).

#include "app/hosts/CommandHostAdapter.h"
#include "app/options/OptionsCommandsHost.h"

namespace folianto::app {

class TFormBook;

class OptionsHostAdapter final : public CommandHostAdapter<OptionsCommandsHost> {
public:
    OptionsHostAdapter(util::CommandHost& window, TFormBook& form) : CommandHostAdapter(window), form_(form) {}

    settings::ProgramSettings& settings() override;
    void applyBarChecks() override;
    void showPropertiesPanel(bool shown) override;
    void ApplyFullScreen() override;
    void setWindowShown(bool shown) override;
    void focusFrontView() override;
    catalogue::TablePageServices tablePageServices() override;

private:
    TFormBook& form_;
};

} // namespace folianto::app
