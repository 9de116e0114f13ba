/*
 * Loads the book catalogue into a table dataset and builds everything the OPDS feeds read, in one
 * pass over the books in title-then-author order. That pass makes stable hexadecimal book ids with
 * a sorted index to find them, letter lists for titles and authors, and author and topic groups.
 * It also makes lists of recently read books and of books in progress, plus a compact folded text
 * of every title and author for search. refresh rebuilds only when the file's modification time or
 * size has changed, and the other members need one successful refresh first. A book is a row
 * number in the titleOrder_ clone, and duplicate rows are hidden so that each file entry shows
 * once.
 */
#include "server/OpdsLibrary.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/table/Collation.h"

#include <QFileInfo>
#include <algorithm>
#include <QHash>
#include <unordered_set>

namespace folianto::server {

using table::CellView;
using table::Dataset;
namespace field = catalogue::field;

namespace {

constexpr char kOther = char(0x80); // a character the folded form has no byte for

char16_t foldLetter(char16_t c)
{
    c = table::foldCase(c);
    // A 'ё' left by the case fold is merged into 'е', so the two spellings match in search and
    // grouping.
    return c == u'ё' ? u'е' : c;
}

// One byte per character: ASCII as it is, the Russian letters as in Windows-1251, after case
// and ё are folded; anything else kOther.
char foldedByte(char16_t c)
{
    c = foldLetter(c);
    if (c < 0x80)
        return char(c);
    // 'а' maps to 0xE0 and 'я' to 0xFF, one byte per letter. Since 'ё' was already merged, a
    // Russian search word can be matched byte by byte.
    if (c >= u'а' && c <= u'я')
        return char(0xE0 + (c - u'а'));
    return kOther;
}

void appendFolded(QByteArray& out, QStringView text)
{
    for (const QChar c : text)
        out.append(foldedByte(c.unicode()));
}

QString foldedText(QStringView text)
{
    // The result has the same length as the input, one folded character for each character.
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(foldLetter(text[i].unicode()));
    return out;
}

// FNV-1a over the link and the entry number: the same on every machine and every run.
quint64 linkHash(QStringView link, qint64 arc)
{
    // Each UTF-16 unit goes in as two bytes, low byte first, then a separator, then the eight
    // bytes of arc, low byte first. The hash therefore depends only on the text and the number,
    // not on the machine's byte order.
    quint64 h = 1469598103934665603ull;
    auto mix = [&h](quint8 byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (const QChar c : link) {
        mix(quint8(c.unicode() & 0xFF));
        mix(quint8(c.unicode() >> 8));
    }
    mix(0x1F);
    for (int i = 0; i < 8; ++i)
        mix(quint8(arc >> (8 * i)));
    return h;
}

} // namespace

OpdsLibrary::OpdsLibrary(QString catalogueFile) : file_(std::move(catalogueFile)) {}
OpdsLibrary::~OpdsLibrary() = default;

// Only the last suffix is removed, so "library.v2.dbf" gives "library.v2".
QString OpdsLibrary::collectionName() const { return QFileInfo(file_).completeBaseName(); }

char16_t OpdsLibrary::letterCodeOf(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Blank text, and text that starts with a digit or a mark, is filed under '#'.
    if (i == text.size() || !text[i].isLetter())
        return u'#';
    // Letters are upper-cased and 'Ё' is filed with 'Е', so "ёж" and "Еж" share one letter.
    const char16_t c = text[i].toUpper().unicode();
    return c == u'Ё' ? u'Е' : c;
}


bool OpdsLibrary::refresh(QString* error)
{
    const QFileInfo info(file_);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("no catalogue file %1").arg(file_);
        return false;
    }
    // An unchanged time and size are taken to mean an unchanged file, and the lists already built
    // are kept.
    if (ds_ && info.lastModified() == modified_ && info.size() == fileSize_)
        return true;
    auto ds = std::make_unique<Dataset>();
    ds->setFieldDefs(catalogue::catalogueFieldDefs());
    ds->setFileName(file_);
    // A failed open leaves the previous dataset and lists in place, because ds_ is replaced only
    // after it succeeds.
    try {
        ds->open();
    } catch (const table::TableError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    // The old title-ordered clone is released before the dataset it came from is replaced; build
    // makes a new one.
    titleOrder_.reset();
    ds_ = std::move(ds);
    modified_ = info.lastModified();
    fileSize_ = info.size();
    build();
    return true;
}

namespace {

// Groups named by a field's value, found by the value with case and ё set aside.
class Grouping {
public:
    explicit Grouping(std::vector<OpdsGroup>& groups) : groups_(groups) { groups_.clear(); }
    void add(QStringView value, int book)
    {
        // Names are trimmed, and blank ones join no group.
        const QStringView name = value.trimmed();
        if (name.isEmpty())
            return;
        // The key ignores case and ё, so "Пушкин" and "пушкин" share one group, named by the
        // spelling seen first.
        const QString key = foldedText(name);
        auto it = where_.find(key);
        if (it == where_.end()) {
            it = where_.insert(key, groups_.size());
            groups_.push_back({name.toString(), {}});
        }
        // Books arrive in title order, so each group's list stays in title order.
        groups_[*it].items.push_back(book);
    }
    // Puts the groups in the catalogue's alphabetical order, case set aside.
    void sort()
    {
        std::vector<std::pair<QByteArray, size_t>> keys;
        keys.reserve(groups_.size());
        for (size_t i = 0; i < groups_.size(); ++i)
            keys.emplace_back(table::collationKey(groups_[i].name, true), i);
        std::sort(keys.begin(), keys.end());
        std::vector<OpdsGroup> sorted;
        sorted.reserve(groups_.size());
        for (const auto& [key, i] : keys)
            sorted.push_back(std::move(groups_[i]));
        groups_ = std::move(sorted);
    }

private:
    std::vector<OpdsGroup>& groups_;
    QHash<QString, size_t> where_;
};

// Letters in the order they first come, each with what is filed under it.
class Lettering {
public:
    explicit Lettering(std::vector<OpdsGroup>& letters) : letters_(letters) { letters_.clear(); }
    void add(QStringView text, int item)
    {
        const char16_t letter = OpdsLibrary::letterCodeOf(text);
        auto it = where_.find(letter);
        if (it == where_.end()) {
            it = where_.insert(letter, letters_.size());
            // Letters keep the order in which they are first seen; for titles that follows the
            // title index.
            letters_.push_back({QString(QChar(letter)), {}});
        }
        letters_[*it].items.push_back(item);
    }

private:
    std::vector<OpdsGroup>& letters_;
    QHash<char16_t, size_t> where_;
};

} // namespace

void OpdsLibrary::build()
{
    // Field numbers are looked up once per build; the loop below and book() read cells by them.
    f_ = {ds_->fieldIndex(field::BookName), ds_->fieldIndex(field::Author), ds_->fieldIndex(field::Topic),
          ds_->fieldIndex(field::Comment),  ds_->fieldIndex(field::FileName), ds_->fieldIndex(field::Oem),
          ds_->fieldIndex(field::Alter),    ds_->fieldIndex(field::Arc),    ds_->fieldIndex(field::Percent),
          ds_->fieldIndex(field::Size),     ds_->fieldIndex(field::Last)};
    titleOrder_ = ds_->clone();
    // The clone is ordered by title, then author. Its record numbers are the book numbers used by
    // every list and by book().
    titleOrder_->addIndex(QStringLiteral("opdsTitle"), field::BookName + u';' + field::Author);
    titleOrder_->setIndexName(QStringLiteral("opdsTitle"));

    const int n = titleOrder_->recordCount();
    ids_.assign(size_t(n), 0);
    hidden_.assign(size_t(n), false);
    idIndex_.clear();
    idIndex_.reserve(size_t(n));
    reading_.clear();
    recent_.clear();
    folded_.clear();
    // foldedAt_ holds n + 1 offsets into folded_, and book b's text spans foldedAt_[b] to
    // foldedAt_[b + 1]. A hidden book gets an empty span because nothing is appended for it.
    foldedAt_.assign(size_t(n) + 1, 0);
    folded_.reserve(qsizetype(n) * 48);

    Lettering titleLetters(titleLetters_);
    Grouping authors(authors_), topics(topics_);
    std::vector<std::pair<qint64, int>> lastRead; // (-day, book)
    std::vector<CellView> cells;
    std::unordered_set<quint64> seen;
    seen.reserve(size_t(n));
    // Books come in title order, so every list made here is in title order too.
    for (int b = 0; b < n; ++b) {
        titleOrder_->cellsAt(b, cells);
        const CellView& arc = cells[size_t(f_.arc)];
        // A null entry number counts as 0.
        ids_[size_t(b)] = linkHash(cells[size_t(f_.file)].text, arc.isNull ? 0 : arc.number);
        foldedAt_[size_t(b)] = folded_.size();
        // Rows linking the same file and entry are one book: the first in title order stands for it.
        if (!seen.insert(ids_[size_t(b)]).second) {
            // A hidden book keeps its id in ids_, but it stays out of idIndex_, the letters, the
            // groups, the search text and the reading lists.
            hidden_[size_t(b)] = true;
            continue;
        }
        idIndex_.emplace_back(ids_[size_t(b)], b);

        const QStringView title = cells[size_t(f_.title)].text;
        const QStringView author = cells[size_t(f_.author)].text;
        titleLetters.add(title, b);
        authors.add(author, b);
        topics.add(cells[size_t(f_.topic)].text, b);
        appendFolded(folded_, title);
        // The separators keep a search word from matching across title and author, or into the
        // next book.
        folded_.append('\x01');
        appendFolded(folded_, author);
        folded_.append('\x02');

        const CellView& last = cells[size_t(f_.last)];
        if (!last.isNull) {
            // The day is stored negated, so an ascending sort puts the most recent day first.
            lastRead.emplace_back(-last.number, b);
            const CellView& percent = cells[size_t(f_.percent)];
            // Only books read part of the way, 1 to 99 percent, count as being read; 0 and 100 do
            // not.
            if (!percent.isNull && percent.number >= 1 && percent.number <= 99)
                reading_.push_back(b);
        }
    }
    foldedAt_[size_t(n)] = folded_.size();
    // Sorted by id so that findBook can binary-search it. Ids are unique here because duplicates
    // were skipped.
    std::sort(idIndex_.begin(), idIndex_.end());
    authors.sort();
    topics.sort();
    Lettering authorLetters(authorLetters_);
    // Author letters hold positions in authors_, so they are made only after the groups are
    // sorted.
    for (size_t a = 0; a < authors_.size(); ++a)
        authorLetters.add(authors_[a].name, int(a));

    // A stable sort keeps title order among books read on the same day.
    std::stable_sort(lastRead.begin(), lastRead.end());
    std::vector<qint64> dayOf(size_t(n), 0);
    for (const auto& [day, b] : lastRead) {
        recent_.push_back(b);
        dayOf[size_t(b)] = day;
    }
    // reading_ gets the same newest-first order through dayOf, again keeping title order for equal
    // days.
    std::stable_sort(reading_.begin(), reading_.end(), [&dayOf](int a, int b) { return dayOf[size_t(a)] < dayOf[size_t(b)]; });
}

OpdsBook OpdsLibrary::book(int b) const
{
    std::vector<CellView> cells;
    titleOrder_->cellsAt(b, cells);
    auto text = [&cells](int f) { return cells[size_t(f)].text.toString(); };
    OpdsBook book;
    book.title = text(f_.title);
    book.author = text(f_.author);
    book.topic = text(f_.topic);
    book.comment = text(f_.comment);
    book.fileName = text(f_.file);
    book.oem = text(f_.oem);
    book.alter = text(f_.alter);
    // A null entry number or percent becomes 0, a null size becomes -1, and a null last date
    // leaves book.last as the default QDate.
    book.arc = cells[size_t(f_.arc)].isNull ? 0 : int(cells[size_t(f_.arc)].number);
    book.percent = cells[size_t(f_.percent)].isNull ? 0 : int(cells[size_t(f_.percent)].number);
    book.size = cells[size_t(f_.size)].isNull ? -1 : cells[size_t(f_.size)].number;
    if (!cells[size_t(f_.last)].isNull)
        book.last = QDate::fromJulianDay(cells[size_t(f_.last)].number);
    return book;
}

// Padded to 16 hex digits, so an id of 0xABC gives "0000000000000abc" and every id has one fixed
// form.
QString OpdsLibrary::bookId(int b) const { return QString::number(ids_[size_t(b)], 16).rightJustified(16, u'0'); }

int OpdsLibrary::findBook(const QString& id) const
{
    // Only the exact 16-digit form is accepted; toULongLong then rejects anything that is not hex.
    if (id.size() != 16)
        return -1;
    bool ok = false;
    const quint64 value = id.toULongLong(&ok, 16);
    if (!ok)
        return -1;
    // Searching for (value, -1) finds the first entry with that id, because book numbers are never
    // negative.
    const auto it = std::lower_bound(idIndex_.begin(), idIndex_.end(), std::pair<quint64, int>(value, -1));
    return it != idIndex_.end() && it->first == value ? it->second : -1;
}

QString OpdsLibrary::foldedTitleAndAuthor(int b) const
{
    std::vector<CellView> cells;
    titleOrder_->cellsAt(b, cells);
    // Full Unicode folded text, used for search words that folded_ cannot hold.
    return foldedText(cells[size_t(f_.title)].text) + u'\x01' + foldedText(cells[size_t(f_.author)].text);
}

std::vector<int> OpdsLibrary::search(const QString& words) const
{
    std::vector<QByteArray> fast;
    QStringList slow;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        QByteArray folded;
        appendFolded(folded, word);
        // A word holding any character other than ASCII or Russian letters cannot be matched in
        // the byte form, so it is checked on the full text instead.
        if (folded.contains(kOther))
            slow.append(foldedText(word));
        else
            fast.push_back(folded);
    }
    std::vector<int> found;
    if (fast.empty() && slow.isEmpty())
        return found;
    // The longest fast word comes first, because it is the one the scan below looks for.
    std::sort(fast.begin(), fast.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });

    auto holdsAll = [&](int b) {
        const QByteArrayView text = QByteArrayView(folded_).sliced(foldedAt_[size_t(b)], foldedAt_[size_t(b) + 1] - foldedAt_[size_t(b)]);
        // The loop starts at 1 because fast[0] is already known to be in the text when the scan
        // calls this.
        for (size_t i = 1; i < fast.size(); ++i)
            if (!text.contains(fast[i]))
                return false;
        if (slow.isEmpty())
            return true;
        const QString shown = foldedTitleAndAuthor(b);
        for (const QString& word : slow)
            if (!shown.contains(word))
                return false;
        return true;
    };

    const int n = int(ids_.size());
    // With only slow words, every visible book is checked in its full text one by one; found stays
    // in title order.
    if (fast.empty()) {
        for (int b = 0; b < n; ++b)
            if (!hidden_[size_t(b)] && holdsAll(b))
                found.push_back(b);
        return found;
    }
    // The longest word is looked for through the whole folded text at once; each book it
    // occurs in is then checked for the others.
    const QByteArrayView all(folded_);
    qsizetype from = 0;
    while ((from = all.indexOf(fast.front(), from)) >= 0) {
        // The book holding a match is the last one whose start offset is at or before it. Hidden
        // books have empty spans, so they are never chosen.
        const int b = int(std::upper_bound(foldedAt_.begin(), foldedAt_.end(), from) - foldedAt_.begin()) - 1;
        if (holdsAll(b))
            found.push_back(b);
        // The scan resumes at the next book's start, so a book is reported at most once however
        // often the word occurs in it, and the results stay in title order.
        from = foldedAt_[size_t(b) + 1];
    }
    return found;
}

} // namespace folianto::server
