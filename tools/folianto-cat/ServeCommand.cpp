/*
 * Runs the OPDS server over one catalogue until Ctrl+C or a termination request. Options are
 * checked before anything listens: a port from 0 to 65535, a user and a password file given
 * together, and credentials for any address that is not loopback. After a successful start the
 * listening address is printed and flushed, and the Qt event loop runs. A signal ends the loop
 * through a self-pipe, after which the server is stopped and the loop's code is returned.
 */
#include "Commands.h"
#include "Console.h"
#include "server/OpdsServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using folianto::server::OpdsServer;
using folianto::server::OpdsSettings;

namespace {

// The read and write ends of the self-pipe, -1 until quitOnSignals creates it.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only write is called here, because a signal may arrive at any point of the event loop; the
    // read end's notifier does the quitting.
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// Ends the event loop on Ctrl+C or a termination request: the handler only writes to a pipe,
// which the loop watches.
void quitOnSignals()
{
    // When no pipe can be made, the handlers are not installed and the signals keep their default
    // action, which ends the process without stopping the server.
    if (::pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A client that drops its connection mid-reply would otherwise end the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

int runServe(const QStringList& args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("serve needs a CATALOGUE"));
    const QString catalogue = args[0];
    OpdsSettings settings;
    QString passwordFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given last with no value falls through to "unknown option".
        const bool hasValue = i + 1 < args.size();
        if (a == u"--port" && hasValue) {
            bool ok = false;
            const uint port = args[++i].toUInt(&ok);
            // toUInt refuses signs and text; "70000" converts but is over 65535 and rejected,
            // while "0" is accepted.
            if (!ok || port > 65535)
                return usageError(QStringLiteral("serve: bad port %1").arg(args[i]));
            settings.port = quint16(port);
        } else if (a == u"--bind" && hasValue) {
            settings.address = args[++i];
        } else if (a == u"--user" && hasValue) {
            settings.user = args[++i];
        } else if (a == u"--password-file" && hasValue) {
            passwordFile = args[++i];
        } else {
            return usageError(QStringLiteral("serve: unknown option %1").arg(a));
        }
    }
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("serve: %1: %2").arg(passwordFile, file.errorString()));
            return 1;
        }
        // Only the first line, up to 4096 bytes, is read, and it is trimmed so its line end is not
        // part of the password.
        settings.password = QString::fromUtf8(file.readLine(4096)).trimmed();
    }
    // Either one without the other is a usage error; an empty password file with --user also lands
    // here.
    if (settings.user.isEmpty() != settings.password.isEmpty()) {
        printError(QStringLiteral("serve: --user and --password-file go together"));
        return 2;
    }
    // Whatever address settings holds, given or default, must be loopback unless a user is set.
    if (!OpdsServer::isLoopback(settings.address) && settings.user.isEmpty()) {
        printError(QStringLiteral("serve: listening on %1 opens the library to the network; give --user and "
                                  "--password-file, or listen on 127.0.0.1")
                       .arg(settings.address));
        return 2;
    }
    if (!QFileInfo(catalogue).isFile()) {
        printError(QStringLiteral("%1: no such file").arg(catalogue));
        return 1;
    }

    OpdsServer server;
    if (!server.start(QFileInfo(catalogue).absoluteFilePath(), settings)) {
        printError(QStringLiteral("serve: %1").arg(server.error()));
        return 1;
    }
    // The handlers are installed only once the server has started, so an early failure returns
    // through the normal path.
    quitOnSignals();
    printOut(server.address() + u'\n');
    // Flushed because stdout into a pipe is block-buffered and the loop may run indefinitely,
    // which would hold back the address.
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    server.stop();
    return code;
}
