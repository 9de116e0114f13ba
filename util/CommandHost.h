#pragma once
// What every command needs of the window that binds its commands: the view-state refresh that
// ends a command, a repaint while a long step runs, the parent of the command's dialogs, the
// progress bar `Pb`, a line in the status bar, and the open book, which many commands close
// first. Each subsystem's host interface adds what only its commands need; the window answers
// this part once for all of them. Prompts go through the Interaction seam (util/Interaction.h).

#include <functional>

class QString;
class QWidget;

namespace folianto::util {

class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual void UpdateViewState() = 0;
    virtual void repaintWindow() = 0;
    virtual QWidget* dialogParent() = 0;
    virtual void setProgressVisible(bool visible) = 0; // `Pb`
    virtual void setProgress(int percent) = 0;
    // A short report that stays in the status bar until the next one.
    virtual void showStatusMessage(const QString& text) = 0;
    virtual bool bookOpen() const = 0; // `BookOpen`
    // Closes an open book in place (not at its end), writing its progress into its row.
    virtual void closeOpenBook() = 0;
};

// Runs one command's work: what it throws is shown in the error box instead of leaving the
// event loop. The window runs every bound command inside it (app/CommandBinding.h); a command
// uses it itself only where it goes on after a failed step.
void runCommand(const std::function<void()>& work);

} // namespace folianto::util
