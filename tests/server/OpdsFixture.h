/*
 * writeCatalogue saves BookRow values as a catalogue table. get sends a hand-built GET through
 * HttpRequestReader into OpdsService::handle, and bodyOf drains a streamed response. parseFeed
 * with titlesOf reads titles, ids, links and author data out of an Atom reply. A test usually
 * writes a catalogue, builds an OpdsService on it, calls get and reads the reply with parseFeed.
 */
#pragma once
// Catalogues for the server tests, requests answered in-process, and the parts of a feed the
// tests look at.

#include "catalogue/CatalogueRecord.h"
#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/OpdsService.h"
#include "support/CatalogueRows.h"
#include "support/TempDir.h"

#include <QDate>
#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace folianto::test {

// One catalogue row. A zero arc or percent, an invalid date or an empty oem leaves that field
// unset.
struct BookRow {
    QString title, author, topic, comment, file;
    int arc = 0;
    int percent = 0;
    QDate last = {};
    QString oem = {};
};

inline void writeCatalogue(const QString& path, const std::vector<BookRow>& rows)
{
    table::Dataset ds;
    newCatalogueTable(ds);
    namespace f = catalogue::field;
    // The five text fields are always set; the optional ones are written only when given.
    appendCatalogueRows(ds, rows, [](table::Dataset& d, const BookRow& r) {
        d.setValue(f::BookName, r.title);
        d.setValue(f::Author, r.author);
        d.setValue(f::Topic, r.topic);
        d.setValue(f::Comment, r.comment);
        d.setValue(f::FileName, r.file);
        if (r.arc)
            d.setValue(f::Arc, r.arc);
        if (r.percent)
            d.setValue(f::Percent, r.percent);
        if (r.last.isValid())
            d.setValue(f::Last, r.last);
        if (!r.oem.isEmpty())
            d.setValue(f::Oem, r.oem);
    });
    ds.saveToFile(path);
}

// Builds the request head by hand. auth is the raw user:password pair, base64-encoded here into a
// Basic Authorization header. If the reader does not see the head as complete the test fails, but
// the request is still handled.
inline server::HttpResponse get(server::OpdsService& service, const QByteArray& target, const QByteArray& auth = {})
{
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: test\r\n";
    if (!auth.isEmpty())
        head += "Authorization: Basic " + auth.toBase64() + "\r\n";
    head += "\r\n";
    server::HttpRequestReader reader;
    EXPECT_EQ(reader.read(head), server::HttpRequestReader::Result::Complete) << target.constData();
    return service.handle(reader.request());
}

// The whole body of a response, streamed or not.
inline QByteArray bodyOf(const server::HttpResponse& r)
{
    if (!r.stream)
        return r.body;
    QByteArray all;
    while (true) {
        // Reads 64 KiB at a time until a read returns nothing.
        const QByteArray piece = r.stream->read(1 << 16);
        if (piece.isEmpty())
            break;
        all += piece;
    }
    return all;
}

struct FeedEntry {
    QString id, title, author, category, summary;
    QMap<QString, QString> links; // rel -> href (the first of each rel)
    QMap<QString, QString> types; // rel -> type
};

struct Feed {
    QString title;
    QMap<QString, QString> links; // rel -> href (the last "search" link wins)
    std::vector<FeedEntry> entries;
    QString error;
};

inline Feed parseFeed(const QByteArray& xml)
{
    Feed feed;
    QXmlStreamReader r(xml);
    // Points into feed.entries while inside an entry element. While it is null, links and the
    // title go to the feed itself.
    FeedEntry* entry = nullptr;
    bool inAuthor = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView n = r.name();
            if (n == u"entry") {
                feed.entries.emplace_back();
                entry = &feed.entries.back();
            } else if (n == u"author") {
                inAuthor = true;
            } else if (n == u"link") {
                const QString rel = r.attributes().value(QStringLiteral("rel")).toString();
                const QString href = r.attributes().value(QStringLiteral("href")).toString();
                if (entry) {
                    // Only the first link of each rel is kept for an entry, together with its
                    // type.
                    if (!entry->links.contains(rel)) {
                        entry->links[rel] = href;
                        entry->types[rel] = r.attributes().value(QStringLiteral("type")).toString();
                    }
                } else {
                    // Feed links overwrite, so a later link with the same rel replaces an earlier
                    // one.
                    feed.links[rel] = href;
                }
            } else if (n == u"category" && entry) {
                entry->category = r.attributes().value(QStringLiteral("term")).toString();
            } else if (n == u"title") {
                (entry ? entry->title : feed.title) = r.readElementText();
            } else if (n == u"id" && entry) {
                entry->id = r.readElementText();
            } else if (n == u"name" && entry && inAuthor) {
                entry->author = r.readElementText();
            } else if (n == u"summary" && entry) {
                entry->summary = r.readElementText();
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"entry")
                entry = nullptr;
            else if (r.name() == u"author")
                inAuthor = false;
        }
    }
    // A parse error is returned in error instead of failing the test, and the entries read before
    // it are kept.
    if (r.hasError())
        feed.error = r.errorString();
    return feed;
}

inline QStringList titlesOf(const Feed& feed)
{
    QStringList titles;
    for (const FeedEntry& e : feed.entries)
        titles.append(e.title);
    return titles;
}

} // namespace folianto::test
