/*
 * Parses .inp book lists in place. eachLine splits the bytes at LF and drops a trailing CR,
 * readInpLines splits each non-blank line at the 0x04 separator into views held in one reused
 * vector, and InpLine reaches those views through the layout's column numbers. A field becomes
 * text in two stages: appendUtf8 decodes it, copying ASCII directly and using a stateless UTF-8
 * decoder otherwise, and cleanFrom blanks control characters and trims. fieldTextUtf8 skips both
 * stages when the bytes need no change. The one InpLine is refilled for every line, so its views
 * and buffers hold only during the callback.
 */
#include "exchange/inpx/InpLines.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace folianto::exchange::inpx {

namespace {

constexpr char kSeparator = '\x04';

// Only blanks, tabs and carriage returns (a line of bare separators is not blank).
bool isBlank(QByteArrayView line)
{
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

// A byte that is text as it stands at either end of a field: printable ASCII, not a blank.
bool isPlainEnd(char c)
{
    // Space, 0x7F and every byte of 0x80 or above are excluded, so a field that starts or ends
    // with a multibyte character always goes through cleaning.
    return c > 0x20 && c < 0x7F;
}

// Fields are split between ':' (authors, genres): each piece, the last one too.
template <class Each>
void eachPiece(QByteArrayView field, Each each)
{
    qsizetype from = 0;
    while (from < field.size()) {
        qsizetype to = field.indexOf(':', from);
        if (to < 0)
            to = field.size();
        if (!each(field.sliced(from, to - from)))
            return;
        // An empty piece, as between "::", is still passed on, but a trailing ':' leaves no empty
        // last piece: "a:b:" gives "a" and "b". A callback returning false stops the walk.
        from = to + 1;
    }
}

// Each line of the data without its line end.
template <class Each>
void eachLine(QByteArrayView data, Each each)
{
    qsizetype from = 0;
    while (from < data.size()) {
        const void* nl = std::memchr(data.data() + from, '\n', size_t(data.size() - from));
        const qsizetype to = nl ? static_cast<const char*>(nl) - data.data() : data.size();
        QByteArrayView line = data.sliced(from, to - from);
        if (line.endsWith('\r'))
            line.chop(1);
        each(line);
        // Without a further LF, to is the size and from passes the end; a final LF therefore
        // leaves no empty last line.
        from = to + 1;
    }
}

} // namespace

namespace {

// The bytes decoded as QString::fromUtf8 would, appended to `out`.
void appendUtf8(QString& out, QByteArrayView bytes)
{
    const qsizetype at = out.size();
    out.resize(at + bytes.size()); // never more UTF-16 units than UTF-8 bytes
    QChar* const begin = out.data() + at;
    QChar* d = begin;
    for (const char c : bytes) {
        if (quint8(c) >= 0x80)
            break;
        *d++ = QChar(quint8(c));
    }
    if (d - begin < bytes.size()) {
        // A byte-order mark is kept, and each field stands alone, as fromUtf8 has it.
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        // The decoder rewrites the whole field from begin, not just the rest, since the ASCII copy
        // equals the start of its output.
        d = utf8.appendToBuffer(begin, bytes);
    }
    // Drops the spare units: "ab" fills both reserved units, while a two-byte Cyrillic letter
    // fills one of two.
    out.truncate(d - out.constData());
}

// The text from `at` on cleaned as a field's text: control characters become blanks, blanks
// around it are dropped.
void cleanFrom(QString& out, qsizetype at)
{
    QChar* const begin = out.data() + at;
    QChar* end = out.data() + out.size();
    for (QChar* c = begin; c != end; ++c)
        if (isControl(c->unicode()))
            *c = u' ';
    QChar* first = begin;
    while (first != end && first->isSpace())
        ++first;
    while (end != first && (end - 1)->isSpace())
        --end;
    if (first != begin)
        std::memmove(static_cast<void*>(begin), first, size_t(end - first) * sizeof(QChar));
    out.truncate(at + (end - first));
}

} // namespace

void appendFieldText(QString& out, QByteArrayView bytes)
{
    const qsizetype at = out.size();
    appendUtf8(out, bytes);
    cleanFrom(out, at);
}

QString fieldText(QByteArrayView bytes)
{
    QString s;
    appendFieldText(s, bytes);
    return s;
}

QByteArrayView fieldTextUtf8(QByteArrayView bytes, QByteArray& buffer)
{
    // An empty field gives an empty view and leaves buffer untouched.
    if (bytes.isEmpty())
        return {};
    const bool plain = isPlainEnd(bytes.front()) && isPlainEnd(bytes.back())
        && std::none_of(bytes.begin(), bytes.end(), [](char c) { return isControl(char16_t(quint8(c))); });
    // Printable ends leave nothing to trim and no control byte leaves nothing to blank, so the
    // bytes are returned as they stand.
    if (plain)
        return bytes;
    buffer = fieldText(bytes).toUtf8();
    // The view points into buffer and lasts until buffer is next written.
    return buffer;
}

void AuthorNames::read(QByteArrayView field, const std::function<void(QStringView)>& each)
{
    eachPiece(field, [&](QByteArrayView one) {
        // "Last,First,Middle": the last and the first name, joined by a blank and cleaned as
        // one text.
        name_.resize(0);
        const qsizetype comma = one.indexOf(',');
        appendUtf8(name_, comma < 0 ? one : one.first(comma));
        if (comma >= 0) {
            const QByteArrayView rest = one.sliced(comma + 1);
            const qsizetype comma2 = rest.indexOf(',');
            name_.append(u' ');
            appendUtf8(name_, comma2 < 0 ? rest : rest.first(comma2));
        }
        cleanFrom(name_, 0);
        if (name_.contains(u"  "))
            name_ = name_.simplified();
        // A piece such as ",," cleans to nothing and gives no author.
        if (!name_.isEmpty())
            each(name_);
        return true;
    });
}

qint64 numberOf(QByteArrayView field)
{
    bool ok = false;
    const qint64 n = field.trimmed().toLongLong(&ok);
    // " 42 " gives 42; "-5", "" and "4x" give -1.
    return ok && n >= 0 ? n : -1;
}

int sernoOf(QByteArrayView field)
{
    const qint64 serno = numberOf(field);
    // Both 0 and anything above one billion give 0, so the value always fits an int.
    return serno > 0 && serno <= 1000000000 ? int(serno) : 0;
}

QByteArrayView firstGenreUtf8(QByteArrayView field, QByteArray& buffer)
{
    QByteArrayView code;
    eachPiece(field, [&](QByteArrayView piece) {
        code = fieldTextUtf8(piece, buffer);
        // Keeps going while the cleaned piece is empty: " :sf:" gives "sf".
        return code.isEmpty();
    });
    return code;
}

bool isUtf8(QByteArrayView data)
{
    return data.isValidUtf8();
}

int countInpLines(QByteArrayView data)
{
    int count = 0;
    eachLine(data, [&](QByteArrayView line) {
        if (!isBlank(line))
            ++count;
    });
    return count;
}

QByteArrayView InpLine::field(int column) const
{
    // A negative column, which the layout uses for a missing field, gives an empty view like a
    // column past the line's end.
    return column >= 0 && size_t(column) < fields_->size() ? (*fields_)[size_t(column)] : QByteArrayView();
}

InpBook InpLine::book() const
{
    InpBook b;
    b.file = QString::fromUtf8(file);
    b.ext = QString::fromUtf8(ext);
    b.folder = QString::fromUtf8(folder);
    b.deleted = deleted;
    b.title = fieldText(field(layout_->title));
    AuthorNames().read(field(layout_->author), [&](QStringView name) { b.authors.append(name.toString()); });
    QByteArray buffer;
    // fromUtf8 copies the bytes before the local buffer goes away.
    b.genre = QString::fromUtf8(firstGenreUtf8(field(layout_->genre), buffer));
    b.series = fieldText(field(layout_->series));
    b.serno = sernoOf(field(layout_->serno));
    b.size = numberOf(field(layout_->size));
    return b;
}

void readInpLines(QByteArrayView data, const InpStructure& layout, const std::function<void(const InpLine&)>& book,
                  const std::function<void()>& malformed)
{
    std::vector<QByteArrayView> fields;
    fields.reserve(size_t(layout.columns) + 2);
    InpLine current;
    current.layout_ = &layout;
    current.fields_ = &fields;
    eachLine(data, [&](QByteArrayView line) {
        if (isBlank(line))
            return;
        fields.clear();
        const char* const begin = line.data();
        const char* const end = begin + line.size();
        const char* from = begin;
        for (const char* c = begin; c != end; ++c)
            if (*c == kSeparator) {
                fields.emplace_back(from, c - from);
                from = c + 1;
            }
        // Fields are one more than the separators, so a line without any separator is one field.
        fields.emplace_back(from, end - from);
        // The separator after the last field leaves one empty field behind.
        if (fields.size() > 1 && isBlank(fields.back()))
            fields.pop_back();

        // FILE is read first because its emptiness, like a surplus field, makes the line
        // malformed.
        current.file = fieldTextUtf8(current.field(layout.file), current.fileBuffer_);
        // With the 14-column standard layout, 14 separators leave 14 fields once the trailing
        // empty one is dropped; a stray fifteenth separator leaves 15 and the line is malformed.
        if (fields.size() > size_t(layout.columns) || current.file.isEmpty()) {
            if (malformed)
                malformed();
            return;
        }
        current.ext = fieldTextUtf8(current.field(layout.ext), current.extBuffer_);
        // Only a field reading exactly "1" after trimming marks the book deleted.
        current.deleted = current.field(layout.del).trimmed() == "1";
        current.folder = fieldTextUtf8(current.field(layout.folder), current.folderBuffer_);
        // The next line overwrites current's views and buffers, so the callback must copy what it
        // keeps.
        book(current);
    });
}

} // namespace folianto::exchange::inpx
