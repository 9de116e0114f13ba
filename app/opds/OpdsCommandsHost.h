#pragma once
// What the OPDS server's commands need of the window besides what every command needs.

#include "app/opds/OpdsPage.h"
#include "util/CommandHost.h"

#include <QString>

namespace folianto::app {

class OpdsCommandsHost : public virtual util::CommandHost {
public:
    // The open catalogue's file; empty while none is open.
    virtual QString catalogueFile() const = 0;
    // Shown in the status bar while the server runs; an empty text clears it.
    virtual void showServerStatus(const QString& text) = 0;
    // The server's settings, kept with the program's other settings.
    virtual OpdsValues opdsValues() const = 0;
    virtual void setOpdsValues(const OpdsValues& values) = 0;
};

} // namespace folianto::app
