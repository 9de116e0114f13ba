// Reads arbitrary bytes as HTTP request heads, as a connection would, and decodes any target.

#include "server/HttpRequest.h"

#include <cstdint>

using namespace folianto::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpRequestReader reader;
    // Heads are taken from the front until the bytes run out or a head is refused.
    for (int i = 0; i < 64; ++i) {
        const HttpRequestReader::Result r = reader.read(input);
        if (r != HttpRequestReader::Result::Complete)
            break;
        (void)reader.request().queryValue(QStringLiteral("q"));
    }
    QStringList path;
    QList<std::pair<QString, QString>> query;
    decodeTarget(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path, query);
    return 0;
}
