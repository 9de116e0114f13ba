#pragma once
// A window stand-in for what every command needs (util::CommandHost): it records the refreshes,
// repaints, progress, status lines and book closes asked of it, and passes each on to
// `forwardTo` when given, the stand-in that the catalogue reports to, as the real window
// answers both from one place. Fakes of the subsystem hosts derive from it:
//
//   class FakeFileHost : public RecordingCommandHost<fileops::FileCommandsHost> { ... };

#include "util/CommandHost.h"

#include <QString>
#include <QStringList>

namespace folianto::test {

template <class... Hosts>
class RecordingCommandHost : public Hosts... {
public:
    explicit RecordingCommandHost(util::CommandHost* forwardTo = nullptr) : forwardTo_(forwardTo) {}

    void UpdateViewState() override
    {
        ++viewStateUpdates;
        if (forwardTo_)
            forwardTo_->UpdateViewState();
    }
    void repaintWindow() override
    {
        ++repaints;
        if (forwardTo_)
            forwardTo_->repaintWindow();
    }
    QWidget* dialogParent() override { return nullptr; }
    void setProgressVisible(bool visible) override
    {
        progressShown = visible;
        if (visible)
            ++progressShows;
        if (forwardTo_)
            forwardTo_->setProgressVisible(visible);
    }
    void setProgress(int percent) override
    {
        progress = percent;
        if (forwardTo_)
            forwardTo_->setProgress(percent);
    }
    void showStatusMessage(const QString& text) override
    {
        statusMessages.append(text);
        if (forwardTo_)
            forwardTo_->showStatusMessage(text);
    }
    bool bookOpen() const override { return forwardTo_ ? forwardTo_->bookOpen() : open; }
    void closeOpenBook() override
    {
        ++bookCloses;
        open = false;
        if (forwardTo_)
            forwardTo_->closeOpenBook();
    }

    int viewStateUpdates = 0;
    int repaints = 0;
    bool progressShown = false;
    int progressShows = 0;
    int progress = -1;
    QStringList statusMessages;
    bool open = false; // the book, unless forwarded
    int bookCloses = 0;

private:
    util::CommandHost* forwardTo_;
};

} // namespace folianto::test
