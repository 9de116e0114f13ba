/*
 * Runs a real HttpServer on a loopback port chosen by the system and talks to it with raw bytes
 * through rawExchange. Everything runs on the test thread's event loop. One handler serves every
 * test: a streamed body for /big, an exception for /throw, and otherwise a short text echoing the
 * path. Tests cover lengths and closing, pipelined requests, error statuses that leave the server
 * running, idle and connection limits, and a stalled client that must not hold up the others.
 */
#include "HttpClient.h"
#include "server/HttpServer.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace folianto::server;
using namespace folianto::test;

namespace {

// 5 << 20 is 5,242,880 bytes. The handler streams it, and the slow-client test compares every byte
// it received against it.
const QByteArray kBig(5 << 20, 'b');

HttpResponse answer(const HttpRequest& r)
{
    if (r.path == QStringList{"big"}) {
        HttpResponse big;
        // The body is given as a stream with its size known up front, rather than as bytes held in
        // the response.
        auto buffer = std::make_shared<QBuffer>();
        buffer->setData(kBig);
        buffer->open(QIODevice::ReadOnly);
        big.stream = buffer;
        big.streamSize = kBig.size();
        big.contentType = "application/octet-stream";
        return big;
    }
    if (r.path == QStringList{"throw"})
        throw std::runtime_error("a handler fault");
    // Worked length: "/a/b" gives "hello a/b" plus a newline, 10 bytes, which is the
    // Content-Length the first test expects.
    return HttpResponse::text(200, QStringLiteral("hello ") + r.path.join(u'/'));
}

std::unique_ptr<HttpServer> startServer(HttpServer::Limits limits = {})
{
    auto server = std::make_unique<HttpServer>(answer, limits);
    // Port 0 lets the system pick a free port, which the tests read back through port().
    EXPECT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    return server;
}

TEST(HttpServerTest, AnswersWithLengthAndClosesWhenAsked)
{
    auto server = startServer();
    const RawReply r = rawExchange(server->port(), "GET /a/b HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(r.closedByServer);
    EXPECT_TRUE(r.bytes.startsWith("HTTP/1.1 200 OK\r\n")) << r.bytes.constData();
    EXPECT_TRUE(r.bytes.contains("Content-Length: 10\r\n"));
    EXPECT_TRUE(r.bytes.endsWith("\r\n\r\nhello a/b\n"));
}

TEST(HttpServerTest, KeepsTheConnectionForTheNextRequest)
{
    auto server = startServer();
    // Both requests go in one write. The server keeps the connection open, so enough ends the wait
    // once the second answer arrives.
    const RawReply r = rawExchange(server->port(), "GET /one HTTP/1.1\r\n\r\nGET /two HTTP/1.1\r\n\r\n",
                                   [](const QByteArray& got) { return got.contains("hello two"); });
    EXPECT_FALSE(r.closedByServer) << r.bytes.constData();
    EXPECT_EQ(r.bytes.count("HTTP/1.1 200 OK"), 2);
    EXPECT_LT(r.bytes.indexOf("hello one"), r.bytes.indexOf("hello two"));
}

TEST(HttpServerTest, RefusesBadRequestsAndGoesOn)
{
    auto server = startServer();
    struct Case {
        QByteArray request;
        QByteArray status;
    };
    // A 40000-byte line with no end gives 431. A well-formed POST is refused with 405. An escaped
    // dot path gives 400. A handler that throws gives 500. Each error closes the connection, and a
    // later HTTP/1.0 request is still answered.
    const Case cases[] = {
        {"NONSENSE\r\n\r\n", "HTTP/1.1 400"},
        {"GET /" + QByteArray(40000, 'a'), "HTTP/1.1 431"},
        {"POST /x HTTP/1.1\r\n\r\n", "HTTP/1.1 405"},
        {"GET /%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"GET /throw HTTP/1.1\r\n\r\n", "HTTP/1.1 500"},
    };
    for (const Case& c : cases) {
        const RawReply r = rawExchange(server->port(), c.request);
        EXPECT_TRUE(r.bytes.startsWith(c.status)) << c.request.left(40).constData() << " -> " << r.bytes.left(40).constData();
        EXPECT_TRUE(r.closedByServer);
    }
    EXPECT_TRUE(rawExchange(server->port(), "GET /ok HTTP/1.0\r\n\r\n").bytes.endsWith("hello ok\n"));
}

TEST(HttpServerTest, DropsIdleClientsAndBoundsTheirNumber)
{
    // Five clients connect against a limit of 3, so the count settles at 3. With no requests sent,
    // the 200 ms idle limit then drops them all, and a new client is still served.
    HttpServer::Limits limits;
    limits.idleMilliseconds = 200;
    limits.maxConnections = 3;
    auto server = startServer(limits);

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 5; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), server->port());
    }
    spinUntil([&] { return server->connectionCount() == 3; }, 2000);
    EXPECT_EQ(server->connectionCount(), 3);
    spinUntil([&] { return server->connectionCount() == 0; }, 3000);
    EXPECT_EQ(server->connectionCount(), 0);
    EXPECT_TRUE(rawExchange(server->port(), "GET /after HTTP/1.0\r\n\r\n").bytes.endsWith("hello after\n"));
}

TEST(HttpServerTest, AClientThatDoesNotReadDoesNotHoldTheOthers)
{
    auto server = startServer();
    QTcpSocket slow;
    // A 4096-byte read buffer stops Qt from draining the socket, so the 5 MiB reply backs up on
    // the server side.
    slow.setReadBufferSize(4096);
    QByteArray got;
    slow.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    spinUntil([&] { return slow.state() == QAbstractSocket::ConnectedState; });
    slow.write("GET /big HTTP/1.1\r\nConnection: close\r\n\r\n");
    spinUntil([] { return false; }, 300); // the slow client reads nothing meanwhile

    // This quick request is answered while the big reply is still stalled.
    const RawReply quick = rawExchange(server->port(), "GET /quick HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(quick.bytes.endsWith("hello quick\n"));

    // A size of 0 lifts the limit. The readAll after connecting the slot collects bytes that were
    // already buffered before it was connected.
    slow.setReadBufferSize(0);
    QObject::connect(&slow, &QTcpSocket::readyRead, [&] { got += slow.readAll(); });
    got += slow.readAll();
    spinUntil([&] { return got.endsWith(kBig.right(16)) && got.size() >= kBig.size(); }, 20000);
    // The body starts after the first blank line. Adding 4 skips the CRLF CRLF.
    const qsizetype body = got.indexOf("\r\n\r\n") + 4;
    EXPECT_EQ(got.size() - body, kBig.size());
    EXPECT_EQ(got.mid(body), kBig);
}

} // namespace
