#pragma once
// A raw HTTP client for the server tests: sends bytes, then collects what comes back until
// the server closes or enough has arrived, running the event loop meanwhile (the server
// lives on the same thread).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <functional>

namespace folianto::test {

struct RawReply {
    QByteArray bytes;
    bool closedByServer = false;
};

inline void spinUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline RawReply rawExchange(quint16 port, const QByteArray& request, const std::function<bool(const QByteArray&)>& enough = {},
                            int milliseconds = 10000)
{
    QTcpSocket socket;
    RawReply reply;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reply.bytes += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { reply.closedByServer = true; });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, milliseconds);
    socket.write(request);
    spinUntil([&] { return reply.closedByServer || (enough && enough(reply.bytes)); }, milliseconds);
    QObject::disconnect(&socket, nullptr, nullptr, nullptr); // closing our end is not the server's doing
    return reply;
}

} // namespace folianto::test
