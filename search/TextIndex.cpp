#include "search/TextIndex.h"

#include "search/TextFold.h"
#include "search/WordTerms.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>
#include <unordered_map>

namespace folianto::search {

namespace {

constexpr Xapian::valueno kKeySlot = 0;   // the book's key, also the collapse key
constexpr Xapian::valueno kStampSlot = 1; // size and time of its file
constexpr Xapian::valueno kPartSlot = 2;  // the part's number
constexpr qint64 kCommitText = 16 << 20;  // characters indexed between commits

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string uniqueTerm(const QString& key)
{
    std::string term(1, 'Q');
    term += QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().toStdString();
    return term;
}

// Size and time of the file; empty when it is missing.
std::string stampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    return std::to_string(info.size()) + ':' + std::to_string(info.lastModified().toMSecsSinceEpoch());
}


// Adds the parts of one book's text to the database as they fill.
class BookWriter {
public:
    BookWriter(Xapian::WritableDatabase& db, WordTerms& words, const IndexedBook& book, std::string stamp,
               qint64& sinceCommit)
        : db_(db), words_(words), term_(uniqueTerm(book.key)), key_(utf8(book.key)), stamp_(std::move(stamp)),
          sinceCommit_(sinceCommit)
    {
        start();
    }
    void add(const QString& piece)
    {
        words_.add(piece, doc_, position_);
        length_ += piece.size();
        sinceCommit_ += piece.size();
        if (length_ >= TextIndex::kPartLength) {
            finishPart();
            start();
        }
        if (sinceCommit_ >= kCommitText) {
            db_.commit();
            sinceCommit_ = 0;
        }
    }
    void finish()
    {
        if (length_ > 0 || part_ == 0)
            finishPart();
    }

private:
    void start()
    {
        doc_ = Xapian::Document();
        position_ = 0;
        length_ = 0;
    }
    void finishPart()
    {
        doc_.add_boolean_term(term_);
        doc_.add_value(kKeySlot, key_);
        doc_.add_value(kStampSlot, stamp_);
        doc_.add_value(kPartSlot, std::to_string(part_));
        doc_.set_data(key_);
        db_.add_document(doc_);
        ++part_;
    }

    Xapian::WritableDatabase& db_;
    WordTerms& words_;
    Xapian::Document doc_;
    Xapian::termpos position_ = 0;
    std::string term_, key_, stamp_;
    qint64& sinceCommit_;
    qsizetype length_ = 0;
    int part_ = 0;
};

// The stamp of every book in the index, by key.
std::unordered_map<std::string, std::string> indexedStamps(const Xapian::Database& db)
{
    std::map<Xapian::docid, std::string> stamps;
    for (auto it = db.valuestream_begin(kStampSlot); it != db.valuestream_end(kStampSlot); ++it)
        stamps.emplace(it.get_docid(), *it);
    std::unordered_map<std::string, std::string> byKey;
    for (auto it = db.valuestream_begin(kKeySlot); it != db.valuestream_end(kKeySlot); ++it) {
        const auto s = stamps.find(it.get_docid());
        byKey[*it] = s == stamps.end() ? std::string() : s->second;
    }
    return byKey;
}

} // namespace

QString TextIndex::damagedMessage() { return QStringLiteral("Текстовый индекс был повреждён и построен заново."); }
QString TextIndex::unwritableMessage(const QString& folder)
{
    return QStringLiteral("Нельзя записать текстовый индекс в папку ") + QDir::toNativeSeparators(folder);
}
QString TextIndex::busyMessage() { return QStringLiteral("Текстовый индекс занят другой копией программы."); }
QString TextIndex::noWordsMessage()
{
    return QStringLiteral("В запросе нет слов для поиска: одни служебные слова или знаки.");
}
QString TextIndex::notBuiltMessage() { return QStringLiteral("Текстовый индекс ещё не построен."); }

QString TextIndex::defaultCacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Folianto");
}

TextIndex::TextIndex(const QString& catalogueFile, const QString& cacheRoot)
{
    const QFileInfo info(catalogueFile);
    catalogue_ = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(catalogue_.toUtf8(), QCryptographicHash::Sha1).toHex();
    folder_ = (cacheRoot.isEmpty() ? defaultCacheRoot() : cacheRoot) + QStringLiteral("/index-") +
              QString::fromLatin1(hash.left(16));
}

void TextIndex::rebuildFolder()
{
    QDir(folder_).removeRecursively();
    notice_ = damagedMessage();
}

Xapian::WritableDatabase TextIndex::openWritable()
{
    if (!QDir().mkpath(folder_) || !QFileInfo(folder_).isWritable())
        throw SearchError(unwritableMessage(folder_));
    const int flags = Xapian::DB_CREATE_OR_OPEN | Xapian::DB_NO_SYNC;
    for (int attempt = 0;; ++attempt) {
        try {
            Xapian::WritableDatabase db(utf8(folder_), flags);
            db.set_metadata("catalogue", utf8(catalogue_));
            return db;
        } catch (const Xapian::DatabaseLockError&) {
            throw SearchError(busyMessage());
        } catch (const Xapian::DatabaseCreateError&) {
            throw SearchError(unwritableMessage(folder_));
        } catch (const Xapian::Error&) {
            // Damaged, of an unknown version, or not a database at all: built anew, once.
            if (attempt > 0)
                throw SearchError(unwritableMessage(folder_));
            rebuildFolder();
            if (!QDir().mkpath(folder_))
                throw SearchError(unwritableMessage(folder_));
        }
    }
}

IndexCounts TextIndex::update(const std::vector<IndexedBook>& books, const IndexOptions& options)
{
    notice_.clear();
    for (int attempt = 0;; ++attempt) {
        Xapian::WritableDatabase db = openWritable();
        try {
            IndexCounts counts = updateIn(db, books, options);
            db.commit();
            return counts;
        } catch (const Xapian::DatabaseCorruptError&) {
            if (attempt > 0)
                throw SearchError(damagedMessage());
            db.close();
            rebuildFolder();
        } catch (const Xapian::DatabaseError& e) {
            throw SearchError(unwritableMessage(folder_) + QStringLiteral(": ") + fromUtf8(e.get_msg()));
        } catch (const Xapian::Error& e) {
            throw SearchError(QStringLiteral("Ошибка текстового индекса: ") + fromUtf8(e.get_description()));
        }
    }
}

IndexCounts TextIndex::updateIn(Xapian::WritableDatabase& db, const std::vector<IndexedBook>& books,
                                const IndexOptions& options)
{
    IndexCounts counts;
    std::unordered_map<std::string, std::string> stamps = indexedStamps(db);
    qint64 sinceCommit = 0;
    WordTerms words;
    const int total = int(books.size());
    int done = 0;
    for (const IndexedBook& book : books) {
        if (options.step && !options.step(done, total)) {
            counts.cancelled = true;
            return counts; // the books not reached stay as they were
        }
        ++done;
        const std::string key = utf8(book.key);
        const auto old = stamps.find(key);
        const bool wasIndexed = old != stamps.end();
        std::string oldStamp;
        if (wasIndexed) {
            oldStamp = old->second;
            stamps.erase(old);
        }
        const std::string stamp = stampOf(book.source.file);
        if (wasIndexed && !stamp.empty() && oldStamp == stamp) {
            ++counts.unchanged;
            continue;
        }
        if (stamp.empty()) { // the file is gone
            if (wasIndexed) {
                db.delete_document(uniqueTerm(book.key));
                ++counts.removed;
            }
            continue;
        }
        if (!options.converter && needsConversion(book.source)) {
            ++counts.needConversion;
            continue;
        }
        if (wasIndexed)
            db.delete_document(uniqueTerm(book.key));
        BookWriter writer(db, words, book, stamp, sinceCommit);
        QString why;
        const TextResult result =
            readBookText(book.source, [&](const QString& piece) { writer.add(piece); }, &why, options.converter);
        if (result == TextResult::Read) {
            writer.finish();
            ++counts.indexed;
        } else if (result == TextResult::NeedsConversion) {
            ++counts.needConversion;
        } else {
            // A part added before the failure must not stay: the book is read again next time.
            db.delete_document(uniqueTerm(book.key));
            ++counts.failed;
            if (options.failed)
                options.failed(book, why);
        }
    }
    // What is left in the index belongs to rows that left the catalogue.
    for (const auto& [key, stamp] : stamps) {
        db.delete_document(uniqueTerm(fromUtf8(key)));
        ++counts.removed;
    }
    if (options.step)
        options.step(total, total);
    return counts;
}

SearchResult TextIndex::search(const QString& query, int limit) const
{
    if (!hasSearchWords(query))
        throw SearchError(noWordsMessage());
    if (!QFileInfo::exists(folder_))
        throw SearchError(notBuiltMessage());
    try {
        Xapian::Database db(utf8(folder_));
        static const std::vector<std::string> stopWords = [] {
            std::vector<std::string> words;
            for (const QString& w : russianStopWords())
                words.push_back(utf8(w));
            return words;
        }();
        static const Xapian::SimpleStopper stopper(stopWords.begin(), stopWords.end());
        Xapian::QueryParser parser;
        parser.set_stemmer(WordTerms::stemmer());
        parser.set_stemming_strategy(Xapian::QueryParser::STEM_ALL_Z);
        parser.set_stopper(&stopper);
        parser.set_default_op(Xapian::Query::OP_AND);
        parser.set_database(db);
        QString folded = query;
        foldYo(folded);
        const Xapian::Query q = parser.parse_query(
            utf8(folded), Xapian::QueryParser::FLAG_PHRASE | Xapian::QueryParser::FLAG_LOVEHATE);
        Xapian::Enquire enquire(db);
        enquire.set_query(q);
        enquire.set_collapse_key(kKeySlot);
        SearchResult result;
        result.mset_ = enquire.get_mset(0, limit > 0 ? Xapian::doccount(limit) : std::max(1u, db.get_doccount()));
        // The collapse key is the book's key: no document is read for the list.
        for (auto it = result.mset_.begin(); it != result.mset_.end(); ++it)
            result.hits.push_back({fromUtf8(it.get_collapse_key()), it.get_percent()});
        return result;
    } catch (const Xapian::QueryParserError& e) {
        throw SearchError(QStringLiteral("Запрос не понят: ") + fromUtf8(e.get_msg()));
    } catch (const Xapian::DatabaseError&) {
        throw SearchError(notBuiltMessage());
    } catch (const Xapian::Error& e) {
        throw SearchError(QStringLiteral("Ошибка текстового индекса: ") + fromUtf8(e.get_description()));
    }
}

int SearchResult::part(size_t i) const
{
    return std::atoi(mset_[Xapian::doccount(i)].get_document().get_value(kPartSlot).c_str());
}

QString SearchResult::snippet(const QString& partText, int length) const
{
    QString text = partText;
    foldYo(text);
    const std::string s = mset_.snippet(text.toStdString(), size_t(length), WordTerms::stemmer(),
                                        Xapian::MSet::SNIPPET_BACKGROUND_MODEL | Xapian::MSet::SNIPPET_EXHAUSTIVE,
                                        "", "", "...");
    return QString::fromStdString(s).simplified();
}

QString TextIndex::partText(const BookSource& source, int part)
{
    QString text;
    int current = 0;
    qsizetype length = 0;
    readBookText(source, [&](const QString& piece) {
        // A part ends with the piece that takes it to its length, as while indexing.
        if (current == part)
            text += piece;
        length += piece.size();
        if (length >= kPartLength) {
            ++current;
            length = 0;
        }
    });
    return text;
}

} // namespace folianto::search
