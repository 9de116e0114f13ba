#pragma once
// An OPDS 1.2 feed written as Atom: the head with its links, navigation entries and book
// (acquisition) entries.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QXmlStreamWriter>

namespace folianto::server {

inline constexpr char kNavigationType[] = "application/atom+xml;profile=opds-catalog;kind=navigation";
inline constexpr char kAcquisitionType[] = "application/atom+xml;profile=opds-catalog;kind=acquisition";
inline constexpr char kOpenSearchType[] = "application/opensearchdescription+xml";

struct AtomBookEntry {
    QString id; // the book's id
    QString title, author, topic, summary;
    QDateTime updated;
    QByteArray type;      // of the acquisition; empty: no acquisition link
    QByteArray altType;   // a second acquisition link of the same book under another type
    bool images = false;  // cover and thumbnail links
};

class AtomFeed {
public:
    AtomFeed(const QString& id, const QString& title, const QDateTime& updated);

    void link(const QByteArray& rel, const QString& href, const QByteArray& type, const QString& title = {});
    void totalResults(int total);
    void navigationEntry(const QString& id, const QString& title, const QString& content, const QString& href,
                         const QByteArray& kind, const QDateTime& updated);
    void bookEntry(const AtomBookEntry& book);
    QByteArray finish();

    static QString timestamp(const QDateTime& t); // RFC 3339 in UTC

private:
    QByteArray out_;
    QXmlStreamWriter xml_;
};

} // namespace folianto::server
