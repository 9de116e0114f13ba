#pragma once
// The OPDS catalogue server of one catalogue file: where it listens, who may use it, and its
// start and stop. Listening anywhere but the loopback needs a user and a password.

#include "server/HttpServer.h"
#include "server/OpdsService.h"

#include <QString>
#include <memory>

namespace folianto::server {

struct OpdsSettings {
    static constexpr quint16 kDefaultPort = 8080;
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = kDefaultPort;
    QString user;
    QString password;
    QString archivePassword;
};

class OpdsServer {
public:
    OpdsServer();
    ~OpdsServer();

    // Why the settings cannot be served, in Russian for the window; empty when they can.
    static QString settingsProblem(const OpdsSettings& settings);
    static bool isLoopback(const QString& address);

    // Serves `catalogueFile`; false with error() when the settings are refused or the address
    // cannot be taken. A running server is stopped first.
    bool start(const QString& catalogueFile, const OpdsSettings& settings);
    void stop();
    bool running() const;
    QString error() const { return error_; }
    // "http://127.0.0.1:8080/opds" while running.
    QString address() const;

private:
    std::unique_ptr<OpdsService> service_;
    std::unique_ptr<HttpServer> http_;
    QString host_;
    QString error_;
};

} // namespace folianto::server
