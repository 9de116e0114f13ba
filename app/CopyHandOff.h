#pragma once
// One copy per catalogue: a later start whose catalogue a running copy holds hands the file
// to that copy over a local socket, and the running copy comes to the front with it.
// Each running copy listens at a socket named by its process id inside the user's private
// temporary folder, so other users can neither reach it nor plant one.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace folianto::app {

// The socket of the running copy `pid`; empty without a private temporary folder.
QString copySocketName(qint64 pid);

// Sends `catalogue` to the running copy `pid` and waits up to `timeoutMs` for it to take it.
// True when it did; false when it is not listening (an older version, a stuck window).
bool handOverToRunningCopy(qint64 pid, const QString& catalogue, int timeoutMs = 5000);

// This copy's listening end: each catalogue path received is given to `take` once the event
// loop runs again (the sender is answered first, so a dialog `take` shows keeps nobody
// waiting).
class CopyServer : public QObject {
public:
    explicit CopyServer(std::function<void(const QString&)> take, QObject* parent = nullptr);
    ~CopyServer() override;

    // Starts listening at copySocketName of this process; false when that is not possible.
    bool listen();

private:
    void accept();

    std::function<void(const QString&)> take_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace folianto::app
