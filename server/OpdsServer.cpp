/*
 * Runs the OPDS service behind an HTTP listener for one catalogue file. start() checks the
 * settings, builds an OpdsService and loads its catalogue once, so an unreadable file fails the
 * start rather than the first request. It then hands every HTTP request to that service and
 * listens; each failure leaves error() set and nothing running. The HTTP handler holds a raw
 * pointer to the service, so the listener has to go before the service: stop() resets them in that
 * order, and the destructor does the same through the order the members are declared in.
 */
#include "server/OpdsServer.h"

#include <QHostAddress>

namespace folianto::server {

namespace {

// The address to listen on: "localhost" (any case) is the IPv4 loopback; anything else is read
// as an IP address, null when it is none.
QHostAddress hostOf(const QString& address)
{
    return address.compare(u"localhost", Qt::CaseInsensitive) == 0 ? QHostAddress(QHostAddress::LocalHost)
                                                                    : QHostAddress(address);
}

} // namespace

OpdsServer::OpdsServer() = default;
OpdsServer::~OpdsServer() = default;

bool OpdsServer::isLoopback(const QString& address)
{
    const QHostAddress host = hostOf(address);
    return !host.isNull() && host.isLoopback();
}

QString OpdsServer::settingsProblem(const OpdsSettings& settings)
{
    const QString address = settings.address.trimmed();
    if (hostOf(address).isNull())
        return QStringLiteral("Неверный адрес сервера: %1").arg(address);
    // On a loopback address an empty user is allowed, and OpdsService then admits every request
    // without asking for credentials.
    if (!isLoopback(address) && (settings.user.isEmpty() || settings.password.isEmpty()))
        return QStringLiteral("Для доступа к серверу с других устройств задайте имя пользователя и пароль.");
    return {};
}

bool OpdsServer::start(const QString& catalogueFile, const OpdsSettings& settings)
{
    // Stopping first means a failed start also leaves any earlier server stopped.
    stop();
    error_ = settingsProblem(settings);
    if (!error_.isEmpty())
        return false;
    service_ = std::make_unique<OpdsService>(catalogueFile,
                                             OpdsService::Access{settings.user, settings.password, settings.archivePassword});
    QString loadError;
    if (!service_->library().refresh(&loadError)) {
        error_ = QStringLiteral("Каталог не читается: %1").arg(loadError);
        service_.reset();
        return false;
    }
    OpdsService* service = service_.get();
    http_ = std::make_unique<HttpServer>([service](const HttpRequest& r) { return service->handle(r); });
    const QString address = settings.address.trimmed();
    const QHostAddress host = hostOf(address);
    if (!http_->listen(host, settings.port)) {
        error_ = QStringLiteral("Сервер не может слушать %1:%2: %3").arg(address).arg(settings.port).arg(http_->errorString());
        stop();
        return false;
    }
    host_ = host.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host.toString() + u']' : host.toString();
    return true;
}

void OpdsServer::stop()
{
    http_.reset();
    service_.reset();
}

bool OpdsServer::running() const { return http_ && http_->isListening(); }

QString OpdsServer::address() const
{
    return running() ? QStringLiteral("http://%1:%2/opds").arg(host_).arg(http_->port()) : QString();
}

} // namespace folianto::server
