#include "search/TextIndex.h"

#include "search/IndexedParts.h"
#include "search/ReadAhead.h"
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

constexpr qint64 kCommitText = 8 << 20;   // characters indexed between commits (larger costs more)

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromStdString(s);
}

// Size and time of the file; empty when it is missing.
std::string stampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    return std::to_string(info.size()) + ':' + std::to_string(info.lastModified().toMSecsSinceEpoch());
}

// What an update does with one book of the catalogue.
enum class Action { Keep, Remove, Skip, LeaveOut, Read, ReadHere };

struct Planned {
    Action action = Action::Skip;
    bool wasIndexed = false;
    std::string stamp;
};

// What becomes of each book; the stamps of the books planned are taken out of `stamps`, so
// that what is left there belongs to rows that left the catalogue.
std::vector<Planned> planUpdate(const std::vector<IndexedBook>& books,
                                std::unordered_map<std::string, std::string>& stamps, bool converting)
{
    std::vector<Planned> plan(books.size());
    for (size_t i = 0; i < books.size(); ++i) {
        const IndexedBook& book = books[i];
        Planned& p = plan[i];
        const auto old = stamps.find(utf8(book.key));
        std::string oldStamp;
        if (old != stamps.end()) {
            p.wasIndexed = true;
            oldStamp = old->second;
            stamps.erase(old);
        }
        p.stamp = stampOf(book.source.file);
        if (p.stamp.empty())
            p.action = p.wasIndexed ? Action::Remove : Action::Skip; // the file is gone
        else if (p.wasIndexed && oldStamp == p.stamp)
            p.action = Action::Keep;
        else if (needsConversion(book.source))
            p.action = converting ? Action::ReadHere : Action::LeaveOut;
        else
            p.action = Action::Read;
    }
    return plan;
}

// Adds parts to the database, committing every so many characters.
class PartWriter {
public:
    explicit PartWriter(Xapian::WritableDatabase& db) : db_(db) {}
    void add(IndexedPart&& part)
    {
        db_.add_document(part.document);
        sinceCommit_ += part.length;
        if (sinceCommit_ >= kCommitText) {
            db_.commit();
            sinceCommit_ = 0;
        }
    }

private:
    Xapian::WritableDatabase& db_;
    qint64 sinceCommit_ = 0;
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
    // First what becomes of each book, so that the books to read are read ahead on a thread of
    // their own while this one writes the index in the books' order.
    std::unordered_map<std::string, std::string> stamps = indexedStamps(db);
    const std::vector<Planned> plan = planUpdate(books, stamps, options.converter != nullptr);
    std::vector<ReadAhead::Job> jobs;
    for (size_t i = 0; i < books.size(); ++i)
        if (plan[i].action == Action::Read)
            jobs.push_back({&books[i], plan[i].stamp});

    IndexCounts counts;
    PartWriter writer(db);
    WordTerms words; // for the books read here
    ReadAhead ahead(std::move(jobs));
    const int total = int(books.size());
    for (int i = 0; i < total; ++i) {
        if (options.step && !options.step(i, total)) {
            counts.cancelled = true;
            return counts; // the books not reached stay as they were
        }
        const IndexedBook& book = books[size_t(i)];
        const Planned& p = plan[size_t(i)];
        switch (p.action) {
        case Action::Keep: ++counts.unchanged; continue;
        case Action::Skip: continue;
        case Action::LeaveOut: ++counts.needConversion; continue;
        case Action::Remove:
            db.delete_document(uniqueTerm(book.key));
            ++counts.removed;
            continue;
        case Action::Read:
        case Action::ReadHere: break;
        }
        if (p.wasIndexed)
            db.delete_document(uniqueTerm(book.key));
        QString why;
        TextResult result = TextResult::NeedsConversion;
        if (p.action == Action::Read) {
            for (ReadAhead::Item item = ahead.next(); ; item = ahead.next()) {
                if (!item.done) {
                    writer.add(std::move(item.part));
                    continue;
                }
                result = item.result;
                why = item.why;
                break;
            }
        }
        // Documents that only a converter reads (also those found inside an archive) are read
        // here: the converter runs programs and may keep the window painted. The book's old
        // parts went above, and a book left for conversion was handed on no part.
        if (result == TextResult::NeedsConversion && options.converter) {
            PartBuilder builder(words, book, p.stamp, [&writer](IndexedPart&& part) { writer.add(std::move(part)); });
            result = readBookText(book.source, [&builder](const QString& piece) { builder.add(piece); }, &why,
                                  options.converter);
            if (result == TextResult::Read)
                builder.finish();
        }
        if (result == TextResult::Read) {
            ++counts.indexed;
        } else if (result == TextResult::NeedsConversion) {
            ++counts.needConversion;
        } else {
            // A part added before the failure must not stay: the book is read again next time.
            db.delete_document(uniqueTerm(book.key));
            ++counts.failed;
            if (options.failed)
                options.failed(book, why.isEmpty() ? QStringLiteral("файл не читается") : why);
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
    const QString ellipsis = QStringLiteral("...");
    QString passage = QString::fromStdString(mset_.snippet(
        text.toStdString(), size_t(length), WordTerms::stemmer(),
        Xapian::MSet::SNIPPET_BACKGROUND_MODEL | Xapian::MSet::SNIPPET_EXHAUSTIVE, "", "", ellipsis.toStdString()));
    // The passage is cut from the folded text, where ё became е letter for letter: the same
    // stretch of the book's own text gives the letters back.
    const bool before = passage.startsWith(ellipsis);
    const bool after = passage.endsWith(ellipsis) && passage.size() >= (before ? 6 : 3);
    const QString core = passage.sliced(before ? 3 : 0, passage.size() - (before ? 3 : 0) - (after ? 3 : 0));
    const qsizetype at = core.isEmpty() ? -1 : text.indexOf(core);
    if (at >= 0)
        passage = (before ? ellipsis : QString()) + partText.mid(at, core.size()) + (after ? ellipsis : QString());
    return passage.simplified();
}

QString TextIndex::partText(const BookSource& source, int part, reader::DocumentConverter* converter)
{
    QString text;
    int current = 0;
    qsizetype length = 0;
    readBookText(source, [&](const QString& piece) {
        if (current == part)
            text += piece;
        length += piece.size();
        if (partIsFull(length)) {
            ++current;
            length = 0;
        }
    }, nullptr, converter);
    return text;
}

} // namespace folianto::search
