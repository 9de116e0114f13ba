#pragma once
// One client connection of HttpServer: reads request heads, answers each through the server's
// handler, streams bodies within the send window, and closes on error, on request or when idle.

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/HttpServer.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace folianto::server {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpServer& server);
    ~HttpConnection() override;

private:
    void readRequests();
    void answer(const HttpRequest& request);
    void refuse(int status);
    void send(const HttpResponse& response, bool headOnly, bool keepAlive);
    void pump();
    void finishResponse();
    void closeGracefully();
    void drop();

    QTcpSocket* socket_;
    HttpServer& server_;
    HttpRequestReader reader_;
    QByteArray input_;
    QTimer idle_;
    std::shared_ptr<QIODevice> stream_; // the body being sent
    qint64 remaining_ = 0;
    bool keepAlive_ = false;
    bool closing_ = false; // the last answer is being sent
    bool dropped_ = false;
};

} // namespace folianto::server
