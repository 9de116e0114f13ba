/*
 * Forwards the alarm clock's requests to the book window: the alarm file from its settings, and
 * raising the window.
 */
#include "app/hosts/AlarmHostAdapter.h"

#include "app/TFormBook.h"

namespace folianto::app {

QString AlarmHostAdapter::alarmFile() const { return form_.settings().alarmFile; }
void AlarmHostAdapter::bringToFront() { form_.bringToFront(); }

} // namespace folianto::app
