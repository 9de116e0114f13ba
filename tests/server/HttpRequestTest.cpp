/*
 * Checks request parsing without sockets. decodeTarget splits a request target into decoded path
 * segments and query pairs, or refuses it. HttpRequestReader takes request heads one at a time
 * from a buffer that may still be filling. The parameterised table pairs each target with its
 * expected verdict, segments and q value. The reader tests feed heads in pieces, back to back, and
 * in forms that must be refused or are too large.
 */
#include "server/HttpRequest.h"

#include <gtest/gtest.h>

using namespace folianto::server;

namespace {

// ok is the expected verdict. path and q are compared only when ok is true. q is empty when the
// parameter is absent or has no value.
struct TargetCase {
    const char* target;
    bool ok;
    QStringList path;
    QString q;
};

class DecodeTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DecodeTargetTest, SplitsDecodesOrRefuses)
{
    const TargetCase& c = GetParam();
    QStringList path;
    QList<std::pair<QString, QString>> query;
    ASSERT_EQ(decodeTarget(c.target, path, query), c.ok) << c.target;
    if (!c.ok)
        return;
    EXPECT_EQ(path, c.path);
    QString q;
    // Only the q parameter is compared, and the last one wins. Others, such as page, are ignored.
    for (const auto& [k, v] : query)
        if (k == u"q")
            q = v;
    EXPECT_EQ(q, c.q);
}

// A trailing slash adds no segment, and "/" gives none at all. In the query, + becomes a space,
// and a bare "q" gives an empty value. Refused targets include one with no leading slash, a plain
// .. segment, several escaped forms, broken or truncated escapes, and an absolute URL.
INSTANTIATE_TEST_SUITE_P(
    Targets, DecodeTargetTest,
    ::testing::Values(TargetCase{"/opds", true, {"opds"}, {}}, TargetCase{"/opds/", true, {"opds"}, {}},
                      TargetCase{"/", true, {}, {}},
                      TargetCase{"/opds/author/%D0%9F%D1%83%D1%88%D0%BA%D0%B8%D0%BD", true, {"opds", "author", "Пушкин"}, {}},
                      TargetCase{"/opds/search?q=%D1%91%D0%B6+ab&page=2", true, {"opds", "search"}, QStringLiteral("ёж ab")},
                      TargetCase{"/opds/search?q", true, {"opds", "search"}, {}},
                      TargetCase{"opds", false, {}, {}}, TargetCase{"/opds/../etc/passwd", false, {}, {}},
                      TargetCase{"/opds/%2e%2e/x", false, {}, {}}, TargetCase{"/opds/a%2Fb", false, {}, {}},
                      TargetCase{"/opds/a%5Cb", false, {}, {}}, TargetCase{"/opds/a%00b", false, {}, {}},
                      TargetCase{"/opds/search?q=a%00", false, {}, {}}, TargetCase{"/opds/%zz", false, {}, {}},
                      TargetCase{"/opds/%4", false, {}, {}}, TargetCase{"/opds/%C3%28", false, {}, {}},
                      TargetCase{"http://host/opds", false, {}, {}}));

// read takes a complete head off the front of input and leaves the rest for the next call. The
// first call sees half a head and returns Incomplete. Header lookup ignores case. HTTP/1.1 keeps
// the connection alive by default, HTTP/1.0 does not. After the second head nothing is left.
TEST(HttpRequestReaderTest, ReadsHeadsAsTheyArriveAndKeepsWhatFollows)
{
    HttpRequestReader reader;
    QByteArray input = "GET /opds HTTP/1.1\r\nHost: x\r\n";
    EXPECT_EQ(reader.read(input), HttpRequestReader::Result::Incomplete);
    input += "Authorization: Basic abc\r\n\r\nGET /next HTTP/1.0\r\n\r\n";
    ASSERT_EQ(reader.read(input), HttpRequestReader::Result::Complete);
    EXPECT_EQ(reader.request().method, "GET");
    EXPECT_EQ(reader.request().header("authorization"), "Basic abc");
    EXPECT_TRUE(reader.request().keepAlive);
    ASSERT_EQ(reader.read(input), HttpRequestReader::Result::Complete);
    EXPECT_EQ(reader.request().path, QStringList{"next"});
    EXPECT_FALSE(reader.request().keepAlive);
    EXPECT_TRUE(input.isEmpty());
}

TEST(HttpRequestReaderTest, RefusesWhatItDoesNotServeAndWhatIsTooLarge)
{
    struct Case {
        QByteArray input;
        HttpRequestReader::Result result;
    };
    const QByteArray longLine = "GET /" + QByteArray(HttpRequestReader::kMaxLine + 10, 'a');
    QByteArray manyHeaders = "GET / HTTP/1.1\r\n";
    for (int i = 0; i <= HttpRequestReader::kMaxHeaders; ++i)
        manyHeaders += "X-" + QByteArray::number(i) + ": v\r\n";
    manyHeaders += "\r\n";
    // The explicit length of 26 keeps the NUL inside the header value. Built from a plain C
    // string, the array would stop at the NUL.
    const Case cases[] = {
        {"GARBAGE\r\n\r\n", HttpRequestReader::Result::Bad},
        {"GET / HTTP/2.0\r\n\r\n", HttpRequestReader::Result::Bad},
        {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", HttpRequestReader::Result::Bad},
        {"GET / HTTP/1.1\r\n folded: line\r\n\r\n", HttpRequestReader::Result::Bad},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", HttpRequestReader::Result::Bad},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HttpRequestReader::Result::Bad},
        {"GET /a%00 HTTP/1.1\r\n\r\n", HttpRequestReader::Result::Bad},
        {QByteArray("GET / HTTP/1.1\r\nX: a\0b\r\n\r\n", 26), HttpRequestReader::Result::Bad},
        {longLine, HttpRequestReader::Result::TooLarge},
        {manyHeaders, HttpRequestReader::Result::TooLarge},
        {"GET / HTTP/1.1\r\n" + QByteArray(HttpRequestReader::kMaxHeadBytes, 'x'), HttpRequestReader::Result::TooLarge},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case keeps a refused input from affecting the next case.
        HttpRequestReader reader;
        QByteArray input = c.input;
        EXPECT_EQ(reader.read(input), c.result) << c.input.left(60).constData();
    }
}

} // namespace
