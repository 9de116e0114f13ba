#pragma once
// The catalogue as the OPDS feeds see it: loaded read-only from its file (again whenever the
// file changes, so the window's writes show up), with the orders and groups the feeds list
// made once per load. A book is numbered by its place in title order; its stable id comes from
// its link and archive entry, so it survives restarts and edits of other rows.

#include "engines/table/Dataset.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace folianto::server {

struct OpdsBook {
    QString title, author, topic, comment, fileName, oem, alter;
    int arc = 0;
    int percent = 0;
    qint64 size = -1; // -1: not known
    QDate last;
};

// A named group: a letter, an author or a topic, with what is listed under it (books in
// title order; for the letters of the authors, indices into authors()).
struct OpdsGroup {
    QString name;
    std::vector<int> items;
};

class OpdsLibrary {
public:
    explicit OpdsLibrary(QString catalogueFile);
    ~OpdsLibrary();

    // Loads the catalogue when it was not loaded yet or its file changed since; false with
    // `error` when the file cannot be read (the last good load stays in use).
    bool refresh(QString* error = nullptr);
    QString catalogueFile() const { return file_; }
    QString collectionName() const; // the catalogue file's base name
    QDateTime loadedAt() const { return modified_; }

    int bookCount() const { return int(idIndex_.size()); } // rows linking the same file count once
    OpdsBook book(int b) const;
    QString bookId(int b) const;          // 16 hexadecimal digits
    int findBook(const QString& id) const; // -1 for an id that names no book

    const std::vector<OpdsGroup>& titleLetters() const { return titleLetters_; }
    const std::vector<OpdsGroup>& authorLetters() const { return authorLetters_; }
    const std::vector<OpdsGroup>& authors() const { return authors_; }
    const std::vector<OpdsGroup>& topics() const { return topics_; }
    const std::vector<int>& readingNow() const { return reading_; } // 1..99 %, last read first
    const std::vector<int>& recentlyRead() const { return recent_; } // with a last date, last first

    // Books whose title or author holds every word (case and е/ё set aside), in title order.
    std::vector<int> search(const QString& words) const;

    // The letter a text is filed under: its first letter in upper case, Ё as Е; "#" for a
    // text that begins with anything but a letter, and for an empty one.
    static char16_t letterCodeOf(QStringView text);

private:
    void build();
    // The book's title and author folded as search() compares them, for words the one-byte
    // folded form has no bytes for.
    QString foldedTitleAndAuthor(int b) const;

    QString file_;
    QDateTime modified_;
    qint64 fileSize_ = -1;
    std::unique_ptr<table::Dataset> ds_;
    std::unique_ptr<table::Dataset> titleOrder_; // a cursor on ds_ sorted by title: book b = its row b
    std::vector<quint64> ids_;                  // by book
    std::vector<bool> hidden_;                  // a later row linking a book listed already
    std::vector<std::pair<quint64, int>> idIndex_; // sorted by id
    std::vector<OpdsGroup> titleLetters_, authorLetters_, authors_, topics_;
    std::vector<int> reading_, recent_;
    QByteArray folded_;              // every book's title and author, folded, one after another
    std::vector<qsizetype> foldedAt_; // where each book's text begins in folded_, and the end
    struct Fields { int title, author, topic, comment, file, oem, alter, arc, percent, size, last; } f_{};
};

} // namespace folianto::server
