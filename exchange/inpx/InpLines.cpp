#include "exchange/inpx/InpLines.h"

#include <QList>
#include <cstring>
#include <vector>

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

// A field's text: control characters (a stray CR among them) become blanks, blanks around it
// are dropped.
QString text(QByteArrayView bytes)
{
    QString s = QString::fromUtf8(bytes);
    bool control = false;
    for (const QChar c : std::as_const(s))
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            control = true;
            break;
        }
    if (control)
        for (QChar& c : s)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = u' ';
    return s.trimmed();
}

// "Last,First,Middle:" per author, as "Last First"; an author without last and first name is
// left out. The two parts are joined as bytes and decoded once.
QStringList authorsOf(QByteArrayView field)
{
    QStringList out;
    QByteArray joined;
    qsizetype from = 0;
    while (from < field.size()) {
        qsizetype to = field.indexOf(':', from);
        if (to < 0)
            to = field.size();
        const QByteArrayView one = field.sliced(from, to - from);
        const qsizetype comma = one.indexOf(',');
        joined.resize(0);
        joined.append(comma < 0 ? one : one.first(comma));
        if (comma >= 0) {
            const QByteArrayView rest = one.sliced(comma + 1);
            const qsizetype comma2 = rest.indexOf(',');
            joined.append(' ').append(comma2 < 0 ? rest : rest.first(comma2));
        }
        QString name = text(joined);
        if (name.contains(u"  "))
            name = name.simplified();
        if (!name.isEmpty())
            out.append(name);
        from = to + 1;
    }
    return out;
}

QString firstGenreOf(QByteArrayView field)
{
    qsizetype from = 0;
    while (from < field.size()) {
        qsizetype to = field.indexOf(':', from);
        if (to < 0)
            to = field.size();
        const QString code = text(field.sliced(from, to - from));
        if (!code.isEmpty())
            return code;
        from = to + 1;
    }
    return {};
}

qint64 numberOf(QByteArrayView field)
{
    bool ok = false;
    const qint64 n = field.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace

bool isUtf8(QByteArrayView data)
{
    return data.isValidUtf8();
}

namespace {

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
        from = to + 1;
    }
}

} // namespace

int countInpLines(QByteArrayView data)
{
    int count = 0;
    eachLine(data, [&](QByteArrayView line) {
        if (!isBlank(line))
            ++count;
    });
    return count;
}

QByteArrayView InpLine::at(int column) const
{
    return column >= 0 && size_t(column) < fields_->size() ? (*fields_)[size_t(column)] : QByteArrayView();
}

InpBook InpLine::book() const
{
    InpBook b;
    b.file = file;
    b.ext = ext;
    b.folder = folder;
    b.deleted = deleted;
    b.title = text(at(layout_->title));
    b.authors = authorsOf(at(layout_->author));
    b.genre = firstGenreOf(at(layout_->genre));
    b.series = text(at(layout_->series));
    const qint64 serno = numberOf(at(layout_->serno));
    b.serno = serno > 0 && serno <= 1000000000 ? int(serno) : 0;
    b.size = numberOf(at(layout_->size));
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
        qsizetype from = 0;
        while (true) {
            const qsizetype to = line.indexOf(kSeparator, from);
            if (to < 0) {
                fields.push_back(line.sliced(from));
                break;
            }
            fields.push_back(line.sliced(from, to - from));
            from = to + 1;
        }
        // The separator after the last field leaves one empty field behind.
        if (fields.size() > 1 && isBlank(fields.back()))
            fields.pop_back();

        current.file = text(current.at(layout.file));
        if (fields.size() > size_t(layout.columns) || current.file.isEmpty()) {
            if (malformed)
                malformed();
            return;
        }
        current.ext = text(current.at(layout.ext));
        current.deleted = current.at(layout.del).trimmed() == "1";
        current.folder = text(current.at(layout.folder));
        book(current);
    });
}

} // namespace folianto::exchange::inpx
