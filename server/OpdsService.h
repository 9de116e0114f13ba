#pragma once
// Answers the OPDS requests: the navigation and acquisition feeds over the catalogue, the
// OpenSearch description and search, and the books themselves, addressed only by their ids.
// Requests are checked against the user and password when they are set.

#include "server/BookBytes.h"
#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/OpdsLibrary.h"

#include <QString>
#include <vector>

namespace folianto::server {

class AtomFeed;

class OpdsService {
public:
    static constexpr int kPageSize = 50;

    struct Access {
        QString user;     // empty: no password asked
        QString password;
        QString archivePassword; // for encrypted zip entries
    };

    OpdsService(QString catalogueFile, Access access);
    HttpResponse handle(const HttpRequest& request);
    OpdsLibrary& library() { return library_; }

private:
    bool authorized(const HttpRequest& request) const;
    HttpResponse route(const HttpRequest& request);
    HttpResponse root();
    HttpResponse letters(const QString& kind, const std::vector<OpdsGroup>& letters, int page);
    HttpResponse authorsUnder(const QString& letter, int page);
    HttpResponse groupsFeed(const QString& id, const QString& title, const QString& self, const std::vector<int>& groups,
                            const std::vector<OpdsGroup>& all, const QString& itemPath, int page);
    HttpResponse booksFeed(const QString& id, const QString& title, const QString& self, const std::vector<int>& books,
                           int page);
    HttpResponse openSearch();
    HttpResponse bookFile(int book, bool fb2Alias);
    HttpResponse bookImage(int book, bool thumbnail);
    void headLinks(AtomFeed& feed, const QString& self, const QByteArray& kind, int page, int total);

    OpdsLibrary library_;
    Access access_;
    ArchiveNames names_;
};

} // namespace folianto::server
