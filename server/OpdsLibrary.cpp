#include "server/OpdsLibrary.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/table/Collation.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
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
    return c == u'ё' ? u'е' : c;
}

// One byte per character: ASCII as it is, the Russian letters as in Windows-1251, after case
// and ё are folded; anything else kOther.
char foldedByte(char16_t c)
{
    c = foldLetter(c);
    if (c < 0x80)
        return char(c);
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
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(foldLetter(text[i].unicode()));
    return out;
}

// FNV-1a over the link and the entry number: the same on every machine and every run.
quint64 linkHash(QStringView link, qint64 arc)
{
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

int bookOf(const std::vector<std::pair<qint64, int>>& bookOfRow, qint64 rowId)
{
    const auto it = std::lower_bound(bookOfRow.begin(), bookOfRow.end(), std::pair<qint64, int>(rowId, -1));
    return it != bookOfRow.end() && it->first == rowId ? it->second : -1;
}

// Adds `item` under the letter of `name`, keeping the letters in the order they first come.
void fileUnderLetter(std::vector<OpdsGroup>& letters, std::map<QString, size_t>& where, const QString& letter, int item)
{
    auto [it, added] = where.try_emplace(letter, letters.size());
    if (added)
        letters.push_back({letter, {}});
    letters[it->second].items.push_back(item);
}

} // namespace

OpdsLibrary::OpdsLibrary(QString catalogueFile) : file_(std::move(catalogueFile)) {}
OpdsLibrary::~OpdsLibrary() = default;

QString OpdsLibrary::collectionName() const { return QFileInfo(file_).completeBaseName(); }

QString OpdsLibrary::letterOf(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || !t.front().isLetter())
        return QStringLiteral("#");
    QChar c = t.front().toUpper();
    if (c == u'Ё')
        c = u'Е';
    return QString(c);
}

bool OpdsLibrary::refresh(QString* error)
{
    const QFileInfo info(file_);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("no catalogue file %1").arg(file_);
        return false;
    }
    if (ds_ && info.lastModified() == modified_ && info.size() == fileSize_)
        return true;
    auto ds = std::make_unique<Dataset>();
    ds->setFieldDefs(catalogue::catalogueFieldDefs());
    ds->setFileName(file_);
    try {
        ds->open();
    } catch (const table::TableError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    titleOrder_.reset();
    ds_ = std::move(ds);
    modified_ = info.lastModified();
    fileSize_ = info.size();
    build();
    return true;
}

void OpdsLibrary::build()
{
    f_ = {ds_->fieldIndex(field::BookName), ds_->fieldIndex(field::Author), ds_->fieldIndex(field::Topic),
          ds_->fieldIndex(field::Comment),  ds_->fieldIndex(field::FileName), ds_->fieldIndex(field::Oem),
          ds_->fieldIndex(field::Alter),    ds_->fieldIndex(field::Arc),    ds_->fieldIndex(field::Percent),
          ds_->fieldIndex(field::Size),     ds_->fieldIndex(field::Last)};
    titleOrder_ = ds_->clone();
    titleOrder_->addIndex(QStringLiteral("opdsTitle"), field::BookName + u';' + field::Author);
    titleOrder_->setIndexName(QStringLiteral("opdsTitle"));

    const int n = titleOrder_->recordCount();
    ids_.assign(size_t(n), 0);
    idIndex_.clear();
    titleLetters_.clear();
    reading_.clear();
    recent_.clear();
    folded_.clear();
    foldedAt_.assign(size_t(n) + 1, 0);
    folded_.reserve(qsizetype(n) * 48);

    std::vector<std::pair<qint64, int>> bookOfRow(static_cast<size_t>(n));
    std::vector<std::pair<qint64, int>> lastRead; // (-day, book)
    std::map<QString, size_t> letterAt;
    std::vector<CellView> cells;
    std::unordered_set<quint64> seen;
    seen.reserve(size_t(n));
    hidden_.assign(size_t(n), false);
    for (int b = 0; b < n; ++b) {
        titleOrder_->cellsAt(b, cells);
        const CellView& arc = cells[size_t(f_.arc)];
        ids_[size_t(b)] = linkHash(cells[size_t(f_.file)].text, arc.isNull ? 0 : arc.number);
        foldedAt_[size_t(b)] = folded_.size();
        bookOfRow[size_t(b)] = {titleOrder_->bookmarkAt(b).rowId, b};
        // Rows linking the same file and entry are one book: the first in title order stands for it.
        if (!seen.insert(ids_[size_t(b)]).second) {
            hidden_[size_t(b)] = true;
            continue;
        }
        idIndex_.emplace_back(ids_[size_t(b)], b);

        const QStringView title = cells[size_t(f_.title)].text;
        fileUnderLetter(titleLetters_, letterAt, letterOf(title), b);

        appendFolded(folded_, title);
        folded_.append('\x01');
        appendFolded(folded_, cells[size_t(f_.author)].text);
        folded_.append('\x02');

        const CellView& last = cells[size_t(f_.last)];
        if (!last.isNull) {
            lastRead.emplace_back(-last.number, b);
            const CellView& percent = cells[size_t(f_.percent)];
            if (!percent.isNull && percent.number >= 1 && percent.number <= 99)
                reading_.push_back(b);
        }
    }
    foldedAt_[size_t(n)] = folded_.size();
    std::sort(idIndex_.begin(), idIndex_.end());
    std::sort(bookOfRow.begin(), bookOfRow.end());
    std::stable_sort(lastRead.begin(), lastRead.end());
    std::vector<qint64> dayOf(size_t(n), 0);
    for (const auto& [day, b] : lastRead) {
        recent_.push_back(b);
        dayOf[size_t(b)] = day;
    }
    std::stable_sort(reading_.begin(), reading_.end(), [&dayOf](int a, int b) { return dayOf[size_t(a)] < dayOf[size_t(b)]; });

    authors_ = groupsBy(field::Author, bookOfRow);
    topics_ = groupsBy(field::Topic, bookOfRow);
    authorLetters_.clear();
    std::map<QString, size_t> authorLetterAt;
    for (size_t a = 0; a < authors_.size(); ++a)
        fileUnderLetter(authorLetters_, authorLetterAt, letterOf(authors_[a].name), int(a));
}

// The distinct non-empty values of a field, in collation order, case set aside, each with its
// books in title order.
std::vector<OpdsGroup> OpdsLibrary::groupsBy(const QString& fieldName, const std::vector<std::pair<qint64, int>>& bookOfRow) const
{
    auto cursor = ds_->clone();
    cursor->addIndex(QStringLiteral("opdsGroup"), fieldName + u';' + field::BookName);
    cursor->setIndexName(QStringLiteral("opdsGroup"));
    const int f = ds_->fieldIndex(fieldName);
    std::vector<OpdsGroup> groups;
    std::vector<CellView> cells;
    for (int v = 0, n = cursor->recordCount(); v < n; ++v) {
        cursor->cellsAt(v, cells);
        const QStringView name = cells[size_t(f)].text.trimmed();
        if (name.isEmpty())
            continue;
        if (groups.empty() || !table::textEquals(groups.back().name, name, true))
            groups.push_back({name.toString(), {}});
        const int b = bookOf(bookOfRow, cursor->bookmarkAt(v).rowId);
        if (b >= 0 && !hidden_[size_t(b)])
            groups.back().items.push_back(b);
    }
    std::erase_if(groups, [](const OpdsGroup& g) { return g.items.empty(); });
    for (OpdsGroup& g : groups)
        std::sort(g.items.begin(), g.items.end());
    return groups;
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
    book.arc = cells[size_t(f_.arc)].isNull ? 0 : int(cells[size_t(f_.arc)].number);
    book.percent = cells[size_t(f_.percent)].isNull ? 0 : int(cells[size_t(f_.percent)].number);
    book.size = cells[size_t(f_.size)].isNull ? -1 : cells[size_t(f_.size)].number;
    if (!cells[size_t(f_.last)].isNull)
        book.last = QDate::fromJulianDay(cells[size_t(f_.last)].number);
    return book;
}

QString OpdsLibrary::bookId(int b) const { return QString::number(ids_[size_t(b)], 16).rightJustified(16, u'0'); }

int OpdsLibrary::findBook(const QString& id) const
{
    if (id.size() != 16)
        return -1;
    bool ok = false;
    const quint64 value = id.toULongLong(&ok, 16);
    if (!ok)
        return -1;
    const auto it = std::lower_bound(idIndex_.begin(), idIndex_.end(), std::pair<quint64, int>(value, -1));
    return it != idIndex_.end() && it->first == value ? it->second : -1;
}

std::vector<int> OpdsLibrary::search(const QString& words) const
{
    std::vector<QByteArray> fast;
    QStringList slow;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        QByteArray folded;
        appendFolded(folded, word);
        if (folded.contains(kOther))
            slow.append(foldedText(word));
        else
            fast.push_back(folded);
    }
    std::vector<int> found;
    if (fast.empty() && slow.isEmpty())
        return found;
    std::sort(fast.begin(), fast.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });

    auto holdsAll = [&](int b) {
        const QByteArrayView text = QByteArrayView(folded_).sliced(foldedAt_[size_t(b)], foldedAt_[size_t(b) + 1] - foldedAt_[size_t(b)]);
        for (size_t i = 1; i < fast.size(); ++i)
            if (!text.contains(fast[i]))
                return false;
        if (slow.isEmpty())
            return true;
        const OpdsBook book = this->book(b);
        const QString shown = foldedText(book.title) + u'\x01' + foldedText(book.author);
        for (const QString& word : slow)
            if (!shown.contains(word))
                return false;
        return true;
    };

    const int n = int(ids_.size());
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
        const int b = int(std::upper_bound(foldedAt_.begin(), foldedAt_.end(), from) - foldedAt_.begin()) - 1;
        if (holdsAll(b))
            found.push_back(b);
        from = foldedAt_[size_t(b) + 1];
    }
    return found;
}

} // namespace folianto::server
