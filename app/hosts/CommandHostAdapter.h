#pragma once
// The part of every subsystem host that is the same for all of them (util::CommandHost),
// answered by the window's one implementation: an adapter derives from this with its
// subsystem's host interface and implements only what that interface adds.

#include "util/CommandHost.h"

#include <QString>

namespace folianto::app {

template <class... Hosts>
class CommandHostAdapter : public Hosts... {
public:
    explicit CommandHostAdapter(util::CommandHost& window) : window_(window) {}

    void UpdateViewState() override { window_.UpdateViewState(); }
    void repaintWindow() override { window_.repaintWindow(); }
    QWidget* dialogParent() override { return window_.dialogParent(); }
    void setProgressVisible(bool visible) override { window_.setProgressVisible(visible); }
    void setProgress(int percent) override { window_.setProgress(percent); }
    void showStatusMessage(const QString& text) override { window_.showStatusMessage(text); }
    bool bookOpen() const override { return window_.bookOpen(); }
    void closeOpenBook() override { window_.closeOpenBook(); }

private:
    util::CommandHost& window_;
};

} // namespace folianto::app
