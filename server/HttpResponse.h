#pragma once
// What a request handler answers: a status, headers and either a body held in memory or a
// device streamed to the client piece by piece.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <memory>
#include <utility>

namespace folianto::server {

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers; // added as given
    QByteArray body;
    std::shared_ptr<QIODevice> stream; // open for reading; when set, the body is taken from it
    qint64 streamSize = -1;            // its length in bytes (a stream must know its size)

    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }

    static HttpResponse text(int status, const QString& message);
    static HttpResponse xml(const QByteArray& document, const QByteArray& type);
};

QByteArray reasonPhrase(int status);

} // namespace folianto::server
