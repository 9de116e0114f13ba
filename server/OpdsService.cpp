/*
 * Turns HTTP requests into OPDS responses over an OpdsLibrary. handle() checks Basic credentials
 * and refreshes the library so edits to the catalogue file show up; route() then picks a feed by
 * the path segments. Every list feed is cut into pages of kPageSize through the same page
 * arithmetic and headLinks(). Books are reached only by the id the library gives them, and their
 * bytes or FictionBook covers are read through openBookBytes with the archive password. Any path
 * or page that names nothing gets 404.
 */
#include "server/OpdsService.h"

#include "engines/table/Collation.h"
#include "server/AtomFeed.h"
#include "server/BookTypes.h"
#include "server/Fb2Cover.h"

#include <QUrl>
#include <algorithm>
#include <numeric>

namespace folianto::server {

namespace {

const QString kRoot = QStringLiteral("/opds");

// Percent-encodes a group or search name into one path segment, so spaces, slashes or Cyrillic
// letters stay inside it.
QString pathOf(const QString& name) { return QString::fromLatin1(QUrl::toPercentEncoding(name)); }

// Ceiling division with at least one page: 0 items give 1 page, 50 give 1, 51 give 2. The floor of
// 1 lets an empty list still answer page 1 with an empty feed.
int pageCount(int total) { return std::max(1, (total + OpdsService::kPageSize - 1) / OpdsService::kPageSize); }

QString withPage(const QString& self, int page)
{
    // Uses '&' when the link already has a query: "/opds/search?q=x" becomes
    // "/opds/search?q=x&page=2", and "/opds/titles" becomes "/opds/titles?page=2".
    return self + (self.contains(u'?') ? u'&' : u'?') + QStringLiteral("page=") + QString::number(page);
}

HttpResponse feedResponse(AtomFeed& feed, const QByteArray& kind)
{
    return HttpResponse::xml(feed.finish(), QByteArray(kind) + ";charset=utf-8");
}

HttpResponse notFound() { return HttpResponse::text(404, QStringLiteral("Not found.")); }

// Compares without letting the time taken tell how much of a secret matched.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch starts the difference at 1, so the result is false whatever the bytes are.
    // Otherwise every byte pair is XORed into diff and none stops the loop early, so the time
    // follows the length of a rather than where the first mismatch falls.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i % std::max<qsizetype>(1, b.size())]);
    return diff == 0;
}

} // namespace

OpdsService::OpdsService(QString catalogueFile, Access access) : library_(std::move(catalogueFile)), access_(std::move(access))
{
}

bool OpdsService::authorized(const HttpRequest& request) const
{
    // An empty user turns authentication off; settingsProblem allows that only on a loopback
    // address.
    if (access_.user.isEmpty())
        return true;
    const QByteArray header = request.header("authorization");
    // The scheme is matched as "Basic " or "basic " only. The six bytes after it are skipped and
    // the rest is decoded from Base64 into "user:password", which is compared with the configured
    // pair as UTF-8.
    if (!header.startsWith("Basic ") && !header.startsWith("basic "))
        return false;
    const QByteArray given = QByteArray::fromBase64(header.mid(6).trimmed());
    return sameSecret(given, (access_.user + u':' + access_.password).toUtf8());
}

HttpResponse OpdsService::handle(const HttpRequest& request)
{
    if (!authorized(request)) {
        HttpResponse r = HttpResponse::text(401, QStringLiteral("A user name and password are needed."));
        // The challenge makes clients prompt for credentials and send them as UTF-8.
        r.addHeader("WWW-Authenticate", "Basic realm=\"Folianto\", charset=\"UTF-8\"");
        return r;
    }
    // A failed reload becomes a 500 only when nothing was ever loaded, which is when loadedAt() is
    // still null.
    QString error;
    // A catalogue that cannot be read again is served as it was last loaded.
    if (!library_.refresh(&error) && library_.loadedAt().isNull())
        return HttpResponse::text(500, QStringLiteral("The catalogue cannot be read: ") + error);
    return route(request);
}

HttpResponse OpdsService::route(const HttpRequest& r)
{
    const QStringList& p = r.path;
    // A request for "/" is redirected to the root feed.
    if (p.isEmpty()) {
        HttpResponse moved = HttpResponse::text(302, kRoot);
        moved.addHeader("Location", kRoot.toLatin1());
        return moved;
    }
    if (p[0] != u"opds")
        return notFound();
    // A missing page means 1. Text that is not a number, or a page below 1, gives 404 rather than
    // a default, e.g. "?page=0" or "?page=x".
    bool ok = true;
    const QString pageText = r.queryValue(QStringLiteral("page"));
    const int page = pageText.isEmpty() ? 1 : pageText.toInt(&ok);
    if (!ok || page < 1)
        return notFound();

    if (p.size() == 1)
        return root();
    const QString& what = p[1];
    if (p.size() == 2 && what == u"opensearch.xml")
        return openSearch();
    if (p.size() == 2 && what == u"titles")
        return letters(QStringLiteral("titles"), library_.titleLetters(), page);
    // Title letters are matched exactly, as letters() linked them; the first group with that name
    // wins.
    if (p.size() == 3 && what == u"titles") {
        for (const OpdsGroup& g : library_.titleLetters())
            if (g.name == p[2])
                return booksFeed(QStringLiteral("titles:") + g.name, QStringLiteral("Названия на ") + g.name,
                                 kRoot + QStringLiteral("/titles/") + pathOf(g.name), g.items, page);
        return notFound();
    }
    if (p.size() == 2 && what == u"authors")
        return letters(QStringLiteral("authors"), library_.authorLetters(), page);
    if (p.size() == 3 && what == u"authors")
        return authorsUnder(p[2], page);
    if (p.size() == 2 && what == u"topics") {
        // Every topic is listed, so the indices are simply 0..n-1 into topics(), the form
        // groupsFeed takes.
        std::vector<int> all(library_.topics().size());
        std::iota(all.begin(), all.end(), 0);
        return groupsFeed(QStringLiteral("topics"), QStringLiteral("Темы"), kRoot + QStringLiteral("/topics"), all,
                          library_.topics(), QStringLiteral("/topic/"), page);
    }
    if (p.size() == 3 && (what == u"author" || what == u"topic")) {
        const std::vector<OpdsGroup>& groups = what == u"author" ? library_.authors() : library_.topics();
        // The binary search needs authors() and topics() sorted by this same compareText order.
        // textEquals then confirms that the found group really has the requested name, so a name
        // falling between two groups gives 404.
        const auto it = std::lower_bound(groups.begin(), groups.end(), p[2], [](const OpdsGroup& g, const QString& name) {
            return table::compareText(g.name, name, true) < 0;
        });
        if (it == groups.end() || !table::textEquals(it->name, p[2], true))
            return notFound();
        // The stored group name, not the requested spelling, forms the feed's id, title and self
        // link.
        return booksFeed(what + u':' + it->name, it->name, kRoot + u'/' + what + u'/' + pathOf(it->name), it->items, page);
    }
    if (p.size() == 2 && what == u"reading")
        return booksFeed(QStringLiteral("reading"), QStringLiteral("Читаю сейчас"), kRoot + QStringLiteral("/reading"),
                         library_.readingNow(), page);
    if (p.size() == 2 && what == u"recent")
        return booksFeed(QStringLiteral("recent"), QStringLiteral("Недавно прочитанные"), kRoot + QStringLiteral("/recent"),
                         library_.recentlyRead(), page);
    // Search takes both the path form /opds/search/words and the query form /opds/search?q=words
    // of the OpenSearch template; the self link keeps whichever form was used, so paging links
    // repeat it.
    if (what == u"search" && p.size() <= 3) {
        const QString words = p.size() == 3 ? p[2] : r.queryValue(QStringLiteral("q"));
        const QString self = p.size() == 3 ? kRoot + QStringLiteral("/search/") + pathOf(words)
                                           : kRoot + QStringLiteral("/search?q=") + pathOf(words);
        return booksFeed(QStringLiteral("search:") + words, QStringLiteral("Поиск: ") + words, self, library_.search(words), page);
    }
    // Only "file", "cover" and "thumbnail" exist under a book, and any other fourth segment falls
    // through to 404. "?type=fb2" asks for a FictionBook under its alternative content type.
    if (p.size() == 4 && what == u"book") {
        const int book = library_.findBook(p[2]);
        if (book < 0)
            return notFound();
        if (p[3] == u"file")
            return bookFile(book, r.queryValue(QStringLiteral("type")) == u"fb2");
        if (p[3] == u"cover" || p[3] == u"thumbnail")
            return bookImage(book, p[3] == u"thumbnail");
    }
    return notFound();
}

void OpdsService::headLinks(AtomFeed& feed, const QString& self, const QByteArray& kind, int page, int total)
{
    // Page 1 keeps the bare self link so it matches links pointing at the feed; later pages carry
    // page=N.
    feed.link("self", page > 1 ? withPage(self, page) : self, kind);
    feed.link("start", kRoot, kNavigationType);
    feed.link("up", kRoot, kNavigationType);
    feed.link("search", kRoot + QStringLiteral("/opensearch.xml"), kOpenSearchType, QStringLiteral("Поиск"));
    feed.link("search", kRoot + QStringLiteral("/search?q={searchTerms}"), "application/atom+xml", QStringLiteral("Поиск"));
    // Paging links appear only with more than one page. With 120 items on page 2, pages is 3,
    // giving first, previous=1, next=3 and last=3.
    const int pages = pageCount(total);
    if (pages > 1) {
        feed.link("first", withPage(self, 1), kind);
        if (page > 1)
            feed.link("previous", withPage(self, page - 1), kind);
        if (page < pages)
            feed.link("next", withPage(self, page + 1), kind);
        feed.link("last", withPage(self, pages), kind);
    }
}

HttpResponse OpdsService::root()
{
    const QDateTime updated = library_.loadedAt();
    AtomFeed feed(QStringLiteral("urn:folianto:root"), library_.collectionName(), updated);
    // A total of 0 keeps the root free of paging links.
    headLinks(feed, kRoot, kNavigationType, 1, 0);
    struct Item {
        const char* id;
        QString title, content;
        const char* kind;
    };
    // The reading and recent entries open book lists directly, so they are marked as acquisition
    // feeds.
    const Item items[] = {
        {"authors", QStringLiteral("Авторы"), QStringLiteral("Книги по авторам"), kNavigationType},
        {"topics", QStringLiteral("Темы"), QStringLiteral("Книги по темам"), kNavigationType},
        {"titles", QStringLiteral("Названия"), QStringLiteral("Книги по названиям"), kNavigationType},
        {"reading", QStringLiteral("Читаю сейчас"), QStringLiteral("Начатые и не дочитанные книги"), kAcquisitionType},
        {"recent", QStringLiteral("Недавно прочитанные"), QStringLiteral("Книги по дате последнего чтения"), kAcquisitionType},
    };
    for (const Item& item : items)
        feed.navigationEntry(QStringLiteral("urn:folianto:") + QLatin1String(item.id), item.title, item.content,
                             kRoot + u'/' + QLatin1String(item.id), item.kind, updated);
    return feedResponse(feed, kNavigationType);
}

HttpResponse OpdsService::letters(const QString& kind, const std::vector<OpdsGroup>& groups, int page)
{
    const int total = int(groups.size());
    // Pages past the end give 404, while page 1 of an empty list is still served.
    if (page > pageCount(total))
        return notFound();
    // Author letters list authors, so their entries lead to navigation feeds and count authors.
    // Title letters list books, so their entries point at acquisition feeds and count books.
    const bool authors = kind == u"authors";
    AtomFeed feed(QStringLiteral("urn:folianto:") + kind, authors ? QStringLiteral("Авторы") : QStringLiteral("Названия"),
                  library_.loadedAt());
    headLinks(feed, kRoot + u'/' + kind, kNavigationType, page, total);
    // Page N shows items from (N-1)*50 up to, but not including, N*50, cut at the end: page 3 of
    // 120 shows 100..119.
    const int from = (page - 1) * kPageSize;
    for (int i = from; i < std::min(total, from + kPageSize); ++i) {
        const OpdsGroup& g = groups[size_t(i)];
        const QString count = authors ? QStringLiteral("Авторов: %1").arg(g.items.size())
                                      : QStringLiteral("Книг: %1").arg(g.items.size());
        feed.navigationEntry(QStringLiteral("urn:folianto:") + kind + u':' + g.name, g.name, count,
                             kRoot + u'/' + kind + u'/' + pathOf(g.name), authors ? kNavigationType : kAcquisitionType,
                             library_.loadedAt());
    }
    return feedResponse(feed, kNavigationType);
}

HttpResponse OpdsService::authorsUnder(const QString& letter, int page)
{
    // Letters are compared exactly; a letter with no group gives 404.
    for (const OpdsGroup& g : library_.authorLetters())
        if (g.name == letter)
            return groupsFeed(QStringLiteral("authors:") + letter, QStringLiteral("Авторы на ") + letter,
                              kRoot + QStringLiteral("/authors/") + pathOf(letter), g.items, library_.authors(),
                              QStringLiteral("/author/"), page);
    return notFound();
}

HttpResponse OpdsService::groupsFeed(const QString& id, const QString& title, const QString& self,
                                     const std::vector<int>& groups, const std::vector<OpdsGroup>& all,
                                     const QString& itemPath, int page)
{
    const int total = int(groups.size());
    // The same page bounds apply as in letters(): past the last page is 404.
    if (page > pageCount(total))
        return notFound();
    AtomFeed feed(QStringLiteral("urn:folianto:") + id, title, library_.loadedAt());
    headLinks(feed, self, kNavigationType, page, total);
    const int from = (page - 1) * kPageSize;
    for (int i = from; i < std::min(total, from + kPageSize); ++i) {
        // groups holds indices into all; for example, an author letter's items point into
        // authors().
        const OpdsGroup& g = all[size_t(groups[size_t(i)])];
        // itemPath such as "/author/" serves twice. Without its leading slash it forms the entry
        // id "urn:folianto:author/Name", and after kRoot it forms the link to that group's book
        // feed.
        feed.navigationEntry(QStringLiteral("urn:folianto:") + itemPath.mid(1) + g.name, g.name,
                             QStringLiteral("Книг: %1").arg(g.items.size()), kRoot + itemPath + pathOf(g.name),
                             kAcquisitionType, library_.loadedAt());
    }
    return feedResponse(feed, kNavigationType);
}

HttpResponse OpdsService::booksFeed(const QString& id, const QString& title, const QString& self,
                                    const std::vector<int>& books, int page)
{
    const int total = int(books.size());
    if (page > pageCount(total))
        return notFound();
    AtomFeed feed(QStringLiteral("urn:folianto:") + id, title, library_.loadedAt());
    headLinks(feed, self, kAcquisitionType, page, total);
    // The total counts the whole list, not this page.
    feed.totalResults(total);
    const int from = (page - 1) * kPageSize;
    for (int i = from; i < std::min(total, from + kPageSize); ++i) {
        const int b = books[size_t(i)];
        const OpdsBook book = library_.book(b);
        AtomBookEntry entry;
        entry.id = library_.bookId(b);
        entry.title = book.title;
        entry.author = book.author;
        entry.topic = book.topic;
        entry.summary = book.comment;
        // Books never read take the catalogue's load time as their updated date.
        entry.updated = book.last.isValid() ? book.last.startOfDay(Qt::UTC) : library_.loadedAt();
        // An empty name leaves the entry without a type or image links.
        const QString name = bookFileName(book.fileName, book.arc, names_);
        if (!name.isEmpty()) {
            entry.type = mimeTypeOf(name, book.oem);
            // Covers are read from FictionBooks only: no other book gets links that would not be served.
            if (isFb2Name(name)) {
                entry.altType = kFb2AltType;
                entry.images = true;
            }
        }
        feed.bookEntry(entry);
    }
    return feedResponse(feed, kAcquisitionType);
}

HttpResponse OpdsService::openSearch()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // Both Url templates point at the same search path, one advertised as an acquisition feed and
    // one as plain Atom.
    const QString ns = QStringLiteral("http://a9.com/-/spec/opensearch/1.1/");
    xml.writeStartDocument();
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, QStringLiteral("OpenSearchDescription"));
    xml.writeTextElement(ns, QStringLiteral("ShortName"), QStringLiteral("Folianto"));
    xml.writeTextElement(ns, QStringLiteral("Description"), QStringLiteral("Поиск книг по названию и автору"));
    xml.writeTextElement(ns, QStringLiteral("InputEncoding"), QStringLiteral("UTF-8"));
    xml.writeTextElement(ns, QStringLiteral("OutputEncoding"), QStringLiteral("UTF-8"));
    xml.writeEmptyElement(ns, QStringLiteral("Url"));
    xml.writeAttribute(QStringLiteral("type"), QString::fromLatin1(kAcquisitionType));
    xml.writeAttribute(QStringLiteral("template"), kRoot + QStringLiteral("/search?q={searchTerms}"));
    xml.writeEmptyElement(ns, QStringLiteral("Url"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("application/atom+xml"));
    xml.writeAttribute(QStringLiteral("template"), kRoot + QStringLiteral("/search?q={searchTerms}"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return HttpResponse::xml(out, QByteArray(kOpenSearchType) + ";charset=utf-8");
}

HttpResponse OpdsService::bookFile(int b, bool fb2Alias)
{
    const OpdsBook book = library_.book(b);
    BookBytesFailure failure;
    std::unique_ptr<BookBytes> bytes = openBookBytes(book.fileName, book.arc, access_.archivePassword, failure);
    // The failure carries its own HTTP status and reason, which are passed to the client as they
    // are.
    if (!bytes)
        return HttpResponse::text(failure.status, QStringLiteral("The book cannot be served: ") + failure.reason + u'.');
    HttpResponse r;
    // The alternative type is given only when it was asked for and the served file is a
    // FictionBook; otherwise the type comes from the file name and the book's oem value.
    r.contentType = fb2Alias && isFb2Name(bytes->fileName) ? QByteArray(kFb2AltType) : mimeTypeOf(bytes->fileName, book.oem);
    r.addHeader("Content-Disposition", contentDisposition(bytes->fileName));
    // The body is streamed from the device that openBookBytes opened, with its known size.
    r.stream = bytes->device;
    r.streamSize = bytes->size;
    return r;
}

HttpResponse OpdsService::bookImage(int b, bool thumbnail)
{
    const OpdsBook book = library_.book(b);
    BookBytesFailure failure;
    std::unique_ptr<BookBytes> bytes = openBookBytes(book.fileName, book.arc, access_.archivePassword, failure);
    // Only FictionBooks have covers here, matching the image links booksFeed gives. A book that
    // cannot be opened gives 404, not the failure status that bookFile would send.
    if (!bytes || !isFb2Name(bytes->fileName))
        return notFound();
    std::optional<CoverImage> cover = readFb2Cover(*bytes->device);
    // A thumbnail is made from the full cover; if thumbnailOf gives nothing, the request is also
    // 404.
    if (cover && thumbnail)
        cover = thumbnailOf(*cover);
    if (!cover)
        return notFound();
    HttpResponse r;
    r.contentType = cover->type;
    r.body = cover->bytes;
    return r;
}

} // namespace folianto::server
