#include "HttpClient.h"
#include "OpdsFixture.h"
#include "support/CatTool.h"

#include <QProcess>
#include <csignal>

using namespace folianto;
using namespace folianto::test;

namespace {

struct Served {
    QProcess process;
    quint16 port = 0;
    QString address;
};

// Starts `folianto-cat serve` on a free port and waits for the address it prints.
void startServe(Served& s, const QStringList& args)
{
    s.process.start(catToolPath(), QStringList{"serve"} + args + QStringList{"--port", "0"});
    ASSERT_TRUE(s.process.waitForStarted());
    // Waits until a line can be read or the process has ended, so a child that dies before
    // printing does not hang the test; the URL check then fails on the empty address.
    spinUntil([&] { return s.process.canReadLine() || s.process.state() == QProcess::NotRunning; });
    s.address = QString::fromUtf8(s.process.readLine()).trimmed();
    const QUrl url(s.address);
    ASSERT_TRUE(url.isValid()) << s.address.toStdString();
    // With port 0 the system picks a free port, which is known only from the printed address.
    s.port = quint16(url.port());
}

void stopServe(Served& s)
{
    ::kill(pid_t(s.process.processId()), SIGTERM);
    ASSERT_TRUE(s.process.waitForFinished(5000));
    EXPECT_EQ(s.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(s.process.exitCode(), 0);
}

TEST(ServeCommandTest, ServesTheCatalogueUntilInterrupted)
{
    TempDir dir;
    dir.write("book.txt", "the book's bytes");
    writeCatalogue(dir.file("c.bon"), {{"Книга", "Автор", "", "", dir.file("book.txt")}});
    Served s;
    startServe(s, {dir.file("c.bon")});
    EXPECT_TRUE(s.address.startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(s.address.endsWith("/opds"));

    const RawReply root = rawExchange(s.port, "GET /opds HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(root.bytes.startsWith("HTTP/1.1 200 OK"));
    const RawReply found = rawExchange(s.port, "GET /opds/search?q=%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0 HTTP/1.0\r\n\r\n");
    // The feed is the part of the reply after the blank line that ends the headers.
    const Feed feed = parseFeed(found.bytes.mid(found.bytes.indexOf("\r\n\r\n") + 4));
    ASSERT_EQ(feed.entries.size(), 1u);
    const QByteArray file = feed.entries[0].links["http://opds-spec.org/acquisition"].toUtf8();
    const RawReply book = rawExchange(s.port, "GET " + file + " HTTP/1.0\r\n\r\n");
    // The reply to the acquisition link must end with the file's bytes right after the headers.
    EXPECT_TRUE(book.bytes.endsWith("\r\n\r\nthe book's bytes"));
    stopServe(s);
}

TEST(ServeCommandTest, AnotherAddressNeedsAUserAndPassword)
{
    TempDir dir;
    writeCatalogue(dir.file("c.bon"), {{"Книга", "", "", "", "/b/a.txt"}});
    const ToolRun refused = runCat({"serve", dir.file("c.bon"), "--bind", "0.0.0.0", "--port", "0"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("give --user and --password-file")) << refused.err.toStdString();

    // The password file ends with a newline, yet me:s3cret is accepted below, so the trailing
    // newline is not taken as part of the password.
    dir.write("pw", "s3cret\n");
    Served s;
    startServe(s, {dir.file("c.bon"), "--bind", "0.0.0.0", "--user", "me", "--password-file", dir.file("pw")});
    EXPECT_TRUE(rawExchange(s.port, "GET /opds HTTP/1.0\r\n\r\n").bytes.startsWith("HTTP/1.1 401"));
    EXPECT_TRUE(rawExchange(s.port, "GET /opds HTTP/1.0\r\nAuthorization: Basic " + QByteArray("me:s3cret").toBase64() + "\r\n\r\n")
                    .bytes.startsWith("HTTP/1.1 200"));
    stopServe(s);
}

TEST(ServeCommandTest, AMissingCatalogueIsReported)
{
    const ToolRun r = runCat({"serve", "/nonexistent/c.bon"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), "/nonexistent/c.bon: no such file");
}

} // namespace
