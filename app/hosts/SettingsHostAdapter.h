#pragma once
// The window's side of the settings kept between runs (settings::SettingsHost): its design
// state, applying loaded settings to its controls and collecting them again at exit.

#include "app/settings/LoadSettings.h"
#include "reader/ReadingLook.h"

namespace folianto::app {

class TFormBook;

class SettingsHostAdapter final : public settings::SettingsHost {
public:
    explicit SettingsHostAdapter(TFormBook& form) : form_(form) {}

    settings::ProgramSettings designSettings() const override;
    void applySettings(const settings::ProgramSettings& s) override;
    settings::ProgramSettings currentSettings() const override;
    bool savingEnabled() const override;

    // The reading views' look that the settings hold.
    static reader::ReadingLook readingLook(const settings::ProgramSettings& s);

private:
    TFormBook& form_;
};

} // namespace folianto::app
