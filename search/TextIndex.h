#pragma once
// The text index of one catalogue's books, a Xapian database in the user's cache folder
// ($XDG_CACHE_HOME/Folianto/), never beside the catalogue. Its folder is named after the
// catalogue's full path, so a catalogue moved elsewhere gets a new index built.
//
// Each book is keyed by its row's link (`_FileName` and `_Arc`) and remembers the size and
// time of its file, so an update reads again only the books whose file changed. A long book
// is indexed as several parts (one Xapian document each, positions counted on within a part),
// which keeps memory bounded; results are collapsed to one per book. Words are stemmed as
// Russian, case and е/ё do not matter, a phrase in double quotes must occur as written, and
// all the words of a query must occur.

#include "search/BookText.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>
#include <xapian.h>

namespace folianto::reader {
class DocumentConverter;
}

namespace folianto::search {

// A failure with the text for the user: an index folder that cannot be written, a busy index,
// a query that cannot be searched.
class SearchError : public std::runtime_error {
public:
    explicit SearchError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// One book of the catalogue: its key and where its text is.
struct IndexedBook {
    QString key;
    BookSource source;
};

struct IndexCounts {
    int indexed = 0;   // read (again) and indexed
    int unchanged = 0; // file unchanged since it was indexed
    int removed = 0;   // left the index: the row or its file is gone
    int failed = 0;    // could not be read
    int needConversion = 0; // Word or HTML documents left out
    bool cancelled = false;
};

struct IndexOptions {
    // Called before each book with the books done and the total; false stops the update
    // (what is indexed by then is kept).
    std::function<bool(int done, int total)> step;
    // Converts Word and HTML documents when given; without it they are left out.
    reader::DocumentConverter* converter = nullptr;
    // Told of each book that could not be read, with the reason.
    std::function<void(const IndexedBook& book, const QString& why)> failed;
};

struct SearchHit {
    QString key;
    int percent = 0; // relevance, 100 for the best
};

class SearchResult {
public:
    std::vector<SearchHit> hits; // best first, one per book
    // The part of the book of hits[i] that matched best.
    int part(size_t i) const;
    // A short passage of `partText` (the matched part's text) around the query's words.
    QString snippet(const QString& partText, int length = 160) const;

private:
    friend class TextIndex;
    Xapian::MSet mset_;
};

class TextIndex {
public:
    // The characters of text in one part of a book.
    static constexpr qsizetype kPartLength = 1 << 20;

    // `cacheRoot` empty: the user's cache folder followed by "/Folianto".
    explicit TextIndex(const QString& catalogueFile, const QString& cacheRoot = {});

    QString folder() const { return folder_; }
    static QString defaultCacheRoot();

    // Brings the index up to date with these books (one entry per key). A damaged index is
    // built anew and `notice()` says so. Throws SearchError when the folder cannot be written
    // or another program holds the index.
    IndexCounts update(const std::vector<IndexedBook>& books, const IndexOptions& options = {});
    QString notice() const { return notice_; }

    // Throws SearchError for a query without words to look for, one that cannot be parsed,
    // and when there is no index yet.
    SearchResult search(const QString& query, int limit = 0) const;

    // The text of one part of a book, as it was indexed.
    static QString partText(const BookSource& source, int part, reader::DocumentConverter* converter = nullptr);

    // Messages.
    static QString damagedMessage();
    static QString unwritableMessage(const QString& folder);
    static QString busyMessage();
    static QString noWordsMessage();
    static QString notBuiltMessage();

private:
    Xapian::WritableDatabase openWritable();
    IndexCounts updateIn(Xapian::WritableDatabase& db, const std::vector<IndexedBook>& books,
                         const IndexOptions& options);
    void rebuildFolder();

    QString catalogue_;
    QString folder_;
    QString notice_;
};

} // namespace folianto::search
