/*
 * Drives one client socket through a loop: read a request head, answer it, write the answer, then
 * read the next. A body held in memory is written at once. A streamed body is moved by pump in
 * pieces each time the socket reports bytes written, and until stream_ is released no further
 * request is read. The idle timer restarts on every read and write and drops the connection when
 * it fires. drop is the one teardown path; it deletes the object later, and the destructor then
 * lowers the server's connection count.
 */
#include "server/HttpConnection.h"

#include <QTcpSocket>

namespace folianto::server {

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

HttpConnection::HttpConnection(QTcpSocket* socket, HttpServer& server)
    : QObject(&server), socket_(socket), server_(server)
{
    // The connection owns the socket, so deleting the connection deletes the socket too.
    socket_->setParent(this);
    // Qt reads no more from the system than one request head may hold.
    socket_->setReadBufferSize(HttpRequestReader::kMaxHeadBytes);
    // Counted here and uncounted in the destructor, so the server's limit also sees connections
    // already dropped but not yet deleted.
    ++server_.connections_;
    idle_.setSingleShot(true);
    idle_.setInterval(server_.limits_.idleMilliseconds);
    connect(&idle_, &QTimer::timeout, this, &HttpConnection::drop);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        idle_.start();
        pump();
    });
    connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::drop);
    connect(socket_, &QTcpSocket::errorOccurred, this, &HttpConnection::drop);
    idle_.start();
    // Bytes already buffered when the connection is made raise no new readyRead, so they are read
    // here.
    readRequests();
}

HttpConnection::~HttpConnection() { --server_.connections_; }

void HttpConnection::drop()
{
    // abort below and several socket signals can all reach drop; the flag makes the teardown run
    // only once.
    if (dropped_)
        return;
    dropped_ = true;
    idle_.stop();
    stream_.reset();
    socket_->abort();
    deleteLater();
}

// Sends what is queued, then closes; the idle timer still ends a client that never reads it.
void HttpConnection::closeGracefully()
{
    closing_ = true;
    stream_.reset();
    socket_->disconnectFromHost();
    // When nothing was queued, the socket may already be closed here. drop then frees the object,
    // and its guard covers the case where disconnected already did so.
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        drop();
}

void HttpConnection::readRequests()
{
    if (closing_ || dropped_)
        return;
    idle_.start();
    // A new request is read only when the previous answer has been sent whole.
    while (!stream_ && !closing_) {
        input_ += socket_->readAll();
        // Twice the head limit leaves room for one full head plus the start of a pipelined next
        // one; input beyond that is refused.
        if (input_.size() > HttpRequestReader::kMaxHeadBytes * 2) {
            refuse(431);
            return;
        }
        switch (reader_.read(input_)) {
        case HttpRequestReader::Result::Incomplete:
            return;
        case HttpRequestReader::Result::Bad:
            refuse(400);
            return;
        case HttpRequestReader::Result::TooLarge:
            refuse(431);
            return;
        case HttpRequestReader::Result::Complete:
            // A Complete result has already taken the head out of input_, so the loop goes on with
            // any pipelined request behind it, unless a streamed body or closing stops it.
            answer(reader_.request());
            break;
        }
    }
}

void HttpConnection::answer(const HttpRequest& request)
{
    const bool head = request.method == "HEAD";
    // Other methods are answered 405 without keep-alive, so the connection closes after the
    // answer.
    if (request.method != "GET" && !head) {
        HttpResponse r = HttpResponse::text(405, QStringLiteral("Only GET and HEAD are served."));
        r.addHeader("Allow", "GET, HEAD");
        send(r, false, false);
        return;
    }
    HttpResponse response;
    try {
        response = server_.handler_(request);
    } catch (const std::exception&) {
        // The connection is not trusted after a fault: answer and close.
        send(HttpResponse::text(500, QStringLiteral("The request could not be answered.")), head, false);
        return;
    }
    // For HEAD the Content-Length is the one the body would have, but no body bytes follow.
    send(response, head, request.keepAlive);
}

void HttpConnection::refuse(int status)
{
    send(HttpResponse::text(status, QString::fromLatin1(reasonPhrase(status))), false, false);
}

void HttpConnection::send(const HttpResponse& response, bool headOnly, bool keepAlive)
{
    keepAlive_ = keepAlive;
    // For a stream, the length announced is streamSize, which pump then counts down to zero.
    const qint64 length = response.stream ? response.streamSize : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket_->write(head);
    if (headOnly) {
        finishResponse();
        return;
    }
    if (response.stream) {
        // While stream_ is set, readRequests reads nothing further, so answers leave in request
        // order.
        stream_ = response.stream;
        remaining_ = length;
        pump();
        return;
    }
    socket_->write(response.body);
    finishResponse();
}

// Moves the next pieces of the body to the socket while it has room.
void HttpConnection::pump()
{
    if (closing_ || dropped_ || !stream_)
        return;
    // Stops once sendWindow bytes (256 KiB by default) wait in the socket. The bytesWritten
    // handler calls pump again as they drain, so the queued bytes stay within about the window
    // plus one 64 KiB piece.
    while (remaining_ > 0 && socket_->bytesToWrite() < server_.limits_.sendWindow) {
        const QByteArray piece = stream_->read(std::min(kChunk, remaining_));
        if (piece.isEmpty()) {
            // The source ended early or failed: the promised length cannot be kept.
            drop();
            return;
        }
        socket_->write(piece);
        remaining_ -= piece.size();
    }
    if (remaining_ == 0) {
        stream_.reset();
        finishResponse();
    }
}

void HttpConnection::finishResponse()
{
    if (!keepAlive_) {
        closeGracefully();
        return;
    }
    // A pipelined request may already sit in input_ or in the socket with no new readyRead to come
    // for it. The queued call reads it after the current signal handling returns, rather than
    // recursing from pump.
    if (!input_.isEmpty() || socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

} // namespace folianto::server
