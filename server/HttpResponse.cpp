/*
 * Builds the two common kinds of in-memory response and supplies the reason phrase written on each
 * status line.
 */
#include "server/HttpResponse.h"

#include <QString>

namespace folianto::server {

HttpResponse HttpResponse::text(int status, const QString& message)
{
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    // A newline is appended, so the body is one byte longer than the UTF-8 message.
    r.body = message.toUtf8() + '\n';
    return r;
}

HttpResponse HttpResponse::xml(const QByteArray& document, const QByteArray& type)
{
    HttpResponse r;
    // The status keeps its default of 200, and the document is sent as given.
    r.contentType = type;
    r.body = document;
    return r;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Codes not listed still get a phrase, so the status line keeps its three parts.
    default: return "Status";
    }
}

} // namespace folianto::server
