#pragma once
// "Сервер &OPDS...": the OPDS server of the open catalogue and its page. The server follows the
// settings and the catalogue: it serves whichever catalogue is open while it is switched on,
// and stops while none is.

#include "server/OpdsServer.h"

#include <QString>

namespace folianto::app {

class OpdsCommandsHost;

class OpdsCommands {
public:
    explicit OpdsCommands(OpdsCommandsHost& host);
    ~OpdsCommands();

    void mOpdsClick();
    // Called whenever the window's state may have changed (another catalogue, none at all):
    // starts, moves or stops the server as the settings ask.
    void follow();

    const server::OpdsServer& server() const { return server_; }

private:
    // The problem that kept the server from starting, or empty.
    QString apply();

    OpdsCommandsHost& host_;
    server::OpdsServer server_;
    QString servedFile_;
    bool failed_ = false; // the last start failed: not retried until the settings change
};

} // namespace folianto::app
