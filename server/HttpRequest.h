#pragma once
// The head of one HTTP/1.x request, read incrementally from a connection's bytes with hard
// limits on its size, so that a client cannot make the server hold unbounded input.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace folianto::server {

struct HttpRequest {
    QByteArray method;   // "GET", "HEAD", ...
    QByteArray target;   // as sent: "/opds/search?q=%D0%B0"
    QByteArray version;  // "HTTP/1.1"
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case, values trimmed
    QStringList path;    // the decoded segments of the path: {"opds", "search"}
    QList<std::pair<QString, QString>> query; // decoded; '+' is a blank
    bool keepAlive = false;

    QByteArray header(const QByteArray& lowerName) const;
    QString queryValue(const QString& name) const;
};

class HttpRequestReader {
public:
    static constexpr int kMaxLine = 8192;        // request line or one header line
    static constexpr int kMaxHeaders = 64;
    static constexpr int kMaxHeadBytes = 32768;  // the whole head

    enum class Result {
        Incomplete, // more bytes are needed
        Complete,   // request() holds the head; its bytes were taken from the buffer
        Bad,        // 400: not a request this server reads
        TooLarge,   // 431/414: a line, the header count or the head over its limit
    };

    // Takes the head of the next request from the front of `buffer`. A request that carries
    // a body is refused as Bad: this server only answers GET and HEAD.
    Result read(QByteArray& buffer);
    const HttpRequest& request() const { return request_; }

private:
    Result parseHead(const QByteArray& head);
    HttpRequest request_;
};

// Splits and decodes a request target; false for a target whose path is unsafe or not
// well formed: not beginning with "/", a bad escape, or a segment that is empty, "." or ".."
// or decodes to a NUL, "/" or "\".
bool decodeTarget(const QByteArray& target, QStringList& path, QList<std::pair<QString, QString>>& query);

} // namespace folianto::server
