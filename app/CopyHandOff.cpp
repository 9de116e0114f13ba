/*
 * Implements the hand-off between copies of the program. A starting copy connects to the running
 * copy's local socket, sends one catalogue path as a UTF-8 line and waits for a fixed reply. The
 * running copy's CopyServer reads one line per connection, answers, disconnects, and then passes
 * the path to its callback on a later turn of the event loop. Both ends build the socket name with
 * copySocketName, so the name a sender builds from the holder's pid is the one the holder listens
 * at.
 */
#include "app/CopyHandOff.h"

#include "util/FileSystem.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace folianto::app {

namespace {

// A client that sends more than this without a line feed has its socket aborted, so a peer that
// never ends its line cannot grow the buffer without bound.
constexpr qint64 kMaxMessage = 64 * 1024; // a path, UTF-8, ended by a line feed
// The sender compares its whole reply against these bytes, so a partial or longer reply counts as
// a refusal.
const QByteArray taken = QByteArrayLiteral("taken\n");

} // namespace

QString copySocketName(qint64 pid)
{
    const QString temp = util::TempPath();
    // The parts are joined with no separator added between them. For pid 1234 the name is the
    // temporary path followed by "copy-1234".
    return temp.isEmpty() ? QString() : temp + QStringLiteral("copy-") + QString::number(pid);
}

bool handOverToRunningCopy(qint64 pid, const QString& catalogue, int timeoutMs)
{
    const QString name = copySocketName(pid);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The line feed ends the message; the server waits for it with canReadLine before it reads
    // anything.
    socket.write(catalogue.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // Each wait gets the full timeout, so a reply that arrives in pieces can take longer than
    // timeoutMs in total.
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == taken;
}

CopyServer::CopyServer(std::function<void(const QString&)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)), server_(std::make_unique<QLocalServer>())
{
    connect(server_.get(), &QLocalServer::newConnection, this, &CopyServer::accept);
}

CopyServer::~CopyServer() = default;

bool CopyServer::listen()
{
    const QString name = copySocketName(QCoreApplication::applicationPid());
    if (name.isEmpty())
        return false;
    // Per Qt, this option limits connections to the same user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket of this process id can only be left over from a process that ended.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void CopyServer::accept()
{
    // A single newConnection signal can stand for several queued connections, so every pending one
    // is drained.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The socket deletes itself once the peer goes, and also after this side's own
        // disconnectFromServer below.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage)
                    socket->abort();
                return;
            }
            // chopped(1) drops the line feed that canReadLine guaranteed is there.
            const QString path = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write(taken);
            socket->flush();
            socket->disconnectFromServer();
            if (path.isEmpty())
                return;
            // Deferred, so the reply is already flushed and this handler has returned before take_
            // runs, even if take_ opens a modal dialog.
            QTimer::singleShot(0, this, [this, path] {
                if (take_)
                    take_(path);
            });
        });
    }
}

} // namespace folianto::app
