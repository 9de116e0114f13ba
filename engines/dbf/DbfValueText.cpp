/*
 * Turns the raw bytes of one DBF field into display text according to the field's type letter.
 * valueText dispatches on the type. Character and memo text go through decodeText, which reads
 * CP866 when the context asks for translation and Windows-1251 otherwise. Numbers, dates and
 * timestamps are formatted with the system locale without group separators. Blank values give an
 * empty string, while an unreadable number or memo block number throws DbfError.
 */
#include "engines/dbf/DbfValueText.h"

#include "engines/codepage/CodePages.h"
#include "engines/dbf/DbfError.h"
#include "engines/dbf/DbfHeader.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <cstring>

namespace folianto::dbf {

namespace {

// Drops leading spaces, and trailing spaces and NULs. An all-blank field gives an empty view.
QByteArrayView trimmed(QByteArrayView raw)
{
    qsizetype b = 0, e = raw.size();
    while (b < e && raw[b] == ' ')
        ++b;
    while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\0'))
        --e;
    return raw.sliced(b, e - b);
}

const QLocale& systemLocale()
{
    // The static is built once, on first use. Later changes to the system locale are not seen.
    static const QLocale locale = [] {
        QLocale l = QLocale::system();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

QString numberText(const DbfField& field, QByteArrayView raw)
{
    const QByteArrayView text = trimmed(raw);
    if (text.isEmpty())
        return {}; // a blank number has no value, which is not 0
    const QByteArray bytes = text.toByteArray();
    bool ok = false;
    // A field with no decimals first tries an exact 64-bit parse, so long integers keep every
    // digit: "42" gives "42".
    if (field.decimals == 0) {
        const qlonglong n = bytes.toLongLong(&ok);
        if (ok)
            return QString::number(n);
    }
    const double d = bytes.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw DbfError(QStringLiteral("field %1 holds no number").arg(field.name));
    // For example, "1e3" in a field with no decimals parses as the double 1000 and shows as 1000.
    // The bound keeps the cast inside qlonglong.
    if (field.decimals == 0 && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return QString::number(qlonglong(d));
    // Shows up to 15 significant digits with the locale's decimal separator.
    return systemLocale().toString(d, 'g', 15);
}

QString dateText(QByteArrayView raw)
{
    const QByteArrayView text = trimmed(raw);
    // An all-zero date means no date. An impossible month or day fails isValid and also gives
    // empty.
    if (text.size() != 8 || text == "00000000")
        return {};
    const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? systemLocale().toString(date, QLocale::ShortFormat) : QString();
}

quint32 memoBlock(const DbfField& field, QByteArrayView raw)
{
    // A four-byte field holds the block number as a little-endian binary integer. A wider field
    // holds it as ASCII digits.
    if (field.width == 4)
        return readLe32(raw.data());
    const QByteArrayView text = trimmed(raw);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const quint32 block = text.toByteArray().toUInt(&ok);
    if (!ok)
        throw DbfError(QStringLiteral("field %1 holds no memo block number").arg(field.name));
    return block;
}

QString memoText(const DbfField& field, QByteArrayView raw, const ValueContext& context)
{
    // Without a memo reader, every memo shows empty.
    if (!context.memo)
        return {};
    const quint32 block = memoBlock(field, raw);
    // Block 0, including a blank digit field, means there is no memo.
    return block == 0 ? QString() : decodeText(context.memo(block), context.translate);
}

} // namespace

QString decodeText(QByteArrayView bytes, bool translate)
{
    return translate ? codepage::fromCp866(bytes) : codepage::fromCp1251(bytes);
}

QString valueText(const DbfField& field, QByteArrayView raw, const ValueContext& context)
{
    switch (field.type) {
    case 'C': {
        // The text ends at the first NUL. Trailing spaces and control bytes up to 0x20 are then
        // cut.
        qsizetype end = raw.indexOf('\0');
        if (end < 0)
            end = raw.size();
        while (end > 0 && std::uint8_t(raw[end - 1]) <= 0x20)
            --end;
        return decodeText(raw.first(end), context.translate);
    }
    case 'N':
    case 'F':
        return numberText(field, raw);
    case 'D':
        return dateText(raw);
    case 'L':
        // Only the first byte counts: T, Y or J in either case gives True. Anything else,
        // including blank or '?', gives False.
        return !raw.isEmpty() && QByteArrayView("TtYyJj").contains(raw[0]) ? QStringLiteral("True")
                                                                            : QStringLiteral("False");
    case 'M':
        return memoText(field, raw, context);
    case 'I':
        return raw.size() >= 4 ? QString::number(qint32(readLe32(raw.data()))) : QString();
    case 'T': {
        // A zero day number means no value.
        if (raw.size() < 8 || readLe32(raw.data()) == 0)
            return {};
        // The first four bytes are a Julian day number and the next four are milliseconds since
        // midnight. The modulo keeps any time value inside one day.
        const QDate date = QDate::fromJulianDay(readLe32(raw.data()));
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(readLe32(raw.data() + 4) % 86400000u));
        return systemLocale().toString(QDateTime(date, time), QLocale::ShortFormat);
    }
    case 'B':
        // When the context's foxPro flag is set, an 8-byte B field is a binary double, copied out
        // with memcpy rather than read through a cast pointer. Otherwise B is handled as a memo
        // reference.
        if (context.foxPro && raw.size() == 8) {
            double d = 0;
            std::memcpy(&d, raw.data(), 8);
            return std::isfinite(d) ? systemLocale().toString(d, 'g', 15) : QString();
        }
        return memoText(field, raw, context);
    default:
        return {}; // G (OLE objects) and anything else carry no text
    }
}

} // namespace folianto::dbf
