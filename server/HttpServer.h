#pragma once
// A small HTTP/1.1 server inside Qt's event loop, for GET and HEAD only: bounded request
// heads, a bounded number of connections, idle connections dropped, and bodies streamed only
// as fast as the client takes them, so that a slow or silent client never holds the thread.

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

#include <QHostAddress>
#include <QObject>
#include <functional>

class QTcpServer;

namespace folianto::server {

class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    struct Limits {
        int maxConnections = 64;    // further clients are closed at once
        int idleMilliseconds = 30000; // no byte read or written for this long: the connection goes
        qint64 sendWindow = 256 * 1024; // bytes queued on a socket before more are read from a stream
    };

    explicit HttpServer(Handler handler, QObject* parent = nullptr);
    HttpServer(Handler handler, Limits limits, QObject* parent = nullptr);
    ~HttpServer() override;

    // Starts listening; false with errorString() when the address or port cannot be taken.
    // Port 0 picks a free port, which port() then tells.
    bool listen(const QHostAddress& address, quint16 port);
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;
    int connectionCount() const { return connections_; }

private:
    void acceptPending();
    friend class HttpConnection;

    Handler handler_;
    Limits limits_;
    QTcpServer* tcp_;
    int connections_ = 0;
};

} // namespace folianto::server
