#pragma once
// "Сервер &OPDS...": the OPDS server of the open catalogue, its page and its settings. The
// server follows the catalogue: it serves whichever catalogue is open and stops while none is.

#include "app/opds/OpdsPage.h"
#include "server/OpdsServer.h"

namespace folianto::app {

class OpdsCommandsHost;

class OpdsCommands {
public:
    explicit OpdsCommands(OpdsCommandsHost& host);
    ~OpdsCommands();

    // The stored settings at start-up; a server that was on is started again.
    void takeSettings(const OpdsValues& values);
    OpdsValues settings() const { return values_; }

    void mOpdsClick();
    // The window opened another catalogue or closed the one it had.
    void catalogueChanged();

    const server::OpdsServer& server() const { return server_; }

private:
    // Starts, restarts or stops the server as the settings and the catalogue ask; the problem
    // that kept it from starting, or empty.
    QString apply();

    OpdsCommandsHost& host_;
    OpdsValues values_;
    server::OpdsServer server_;
    QString servedFile_;
};

} // namespace folianto::app
