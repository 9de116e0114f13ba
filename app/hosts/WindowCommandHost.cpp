/*
 * Forwards every util::CommandHost call one-to-one to the TFormBook it holds by reference, so it
 * keeps no state of its own and the form must outlive it. Only setProgress goes past the form's
 * own methods, writing the percent straight into the form's progress bar.
 */
#include "app/hosts/WindowCommandHost.h"

#include "app/TFormBook.h"

#include <QProgressBar>

namespace folianto::app {

void WindowCommandHost::UpdateViewState() { form_.UpdateViewState(); }
void WindowCommandHost::repaintWindow() { form_.repaint(); }
QWidget* WindowCommandHost::dialogParent() { return &form_; }
void WindowCommandHost::setProgressVisible(bool visible) { form_.setProgressShown(visible); }
void WindowCommandHost::setProgress(int percent) { form_.progressBar()->setValue(percent); }
void WindowCommandHost::showStatusMessage(const QString& text) { form_.showStatusMessage(text); }
bool WindowCommandHost::bookOpen() const { return form_.bookOpen(); }
void WindowCommandHost::closeOpenBook() { form_.closeOpenBook(); }

} // namespace folianto::app
