/*
 * Owns the listening QTcpServer and turns each accepted socket into an HttpConnection that is a
 * child of the server. Each connection reads the handler, the limits and the count kept here, and
 * raises and lowers that count itself.
 */
#include "server/HttpServer.h"

#include "server/HttpConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace folianto::server {

HttpServer::HttpServer(Handler handler, QObject* parent) : HttpServer(std::move(handler), Limits{}, parent) {}

HttpServer::HttpServer(Handler handler, Limits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), limits_(limits), tcp_(new QTcpServer(this))
{
    connect(tcp_, &QTcpServer::newConnection, this, &HttpServer::acceptPending);
}

// Connections are deleted here rather than left to QObject, which would delete its children only
// after this destructor has run and the members the connections use are gone.
HttpServer::~HttpServer()
{
    // The connections count themselves off on the server: they go while it is still whole.
    qDeleteAll(findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly));
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) { return tcp_->listen(address, port); }
bool HttpServer::isListening() const { return tcp_->isListening(); }
quint16 HttpServer::port() const { return tcp_->serverPort(); }
QString HttpServer::errorString() const { return tcp_->errorString(); }

void HttpServer::acceptPending()
{
    // Every pending socket is taken in one pass, because a single newConnection signal may stand
    // for several.
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        // Over the limit, the socket is closed without any reply.
        if (connections_ >= limits_.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new HttpConnection(socket, *this);
    }
}

} // namespace folianto::server
