#pragma once
// The window's one answer to what every command needs (util::CommandHost): its view-state
// refresh, repaint, dialog parent, progress bar, status bar line and open book.

#include "util/CommandHost.h"

namespace folianto::app {

class TFormBook;

class WindowCommandHost final : public util::CommandHost {
public:
    explicit WindowCommandHost(TFormBook& form) : form_(form) {}

    void UpdateViewState() override;
    void repaintWindow() override;
    QWidget* dialogParent() override;
    void setProgressVisible(bool visible) override;
    void setProgress(int percent) override;
    void showStatusMessage(const QString& text) override;
    bool bookOpen() const override;
    void closeOpenBook() override;

private:
    TFormBook& form_;
};

} // namespace folianto::app
