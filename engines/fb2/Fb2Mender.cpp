/*
 * Repairs FictionBook XML that arrives in pieces, so that a strict XML reader can read it; mend
 * takes each piece in order and returns the text to pass on, with last true for the final piece. A
 * construct left unfinished at the end of a piece is kept in held_ and joined in front of the next
 * piece, while mode_ records whether reading is in content, a comment, a CDATA section, raw
 * pass-through, or past the root. content scans plain text and hands each '<' to markup, which
 * sorts out comments, CDATA, instructions, start tags and end tags; open_ keeps the names of open
 * elements, so an end tag also closes those it skips. Comments and processing instructions are
 * dropped, bare '<', '>' and '&' are escaped, HTML entities become characters, forbidden
 * characters are removed, and long text runs are cut.
 */
#include "engines/fb2/Fb2Mender.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cctype>

namespace folianto::fb2 {

namespace {

constexpr qsizetype kHold = -1;          // the piece ends inside a construct: keep it for the next one
constexpr qsizetype kLongestReference = 32;

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':' || c.isMark();
}
bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
// Drops C0 controls other than tab, newline and carriage return, and also U+FFFE and U+FFFF; XML
// allows none of these.
bool isDroppedCharacter(char16_t c) { return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c >= 0xFFFE; }

bool isValidName(QStringView name)
{
    // "title-info" and "_x" are valid names; "1a" and "" are not.
    return !name.isEmpty() && isNameStart(name.front()) && std::all_of(name.begin(), name.end(), isNameChar);
}

bool isXmlCharacter(uint v)
{
    return v == 0x09 || v == 0x0A || v == 0x0D || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD)
        || (v >= 0x10000 && v <= 0x10FFFF);
}

bool isXmlEntity(QStringView name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// The HTML entities that hand-made FictionBook files use without declaring them.
char16_t htmlEntity(QStringView name)
{
    static const QHash<QString, char16_t> known = {
        {QStringLiteral("nbsp"), 0xA0},   {QStringLiteral("mdash"), 0x2014}, {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("laquo"), 0xAB},  {QStringLiteral("raquo"), 0xBB},   {QStringLiteral("hellip"), 0x2026},
        {QStringLiteral("copy"), 0xA9},   {QStringLiteral("bdquo"), 0x201E}, {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D}, {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("rsquo"), 0x2019},
        {QStringLiteral("shy"), 0xAD},    {QStringLiteral("deg"), 0xB0},     {QStringLiteral("middot"), 0xB7},
        {QStringLiteral("reg"), 0xAE},    {QStringLiteral("trade"), 0x2122}, {QStringLiteral("sect"), 0xA7},
        {QStringLiteral("times"), 0xD7},  {QStringLiteral("minus"), 0x2212}, {QStringLiteral("bull"), 0x2022},
        {QStringLiteral("numero"), 0x2116},
    };
    // None of the listed values is 0, so 0 means an unknown name.
    return known.value(name.toString(), 0);
}

// Where a tag that cannot be read ends: after the first ">", or before a "<" that comes first.
// Without either, only the "<" goes (once the text is known to have neither so near).
qsizetype pastBrokenTag(QStringView in, qsizetype i, bool last)
{
    // The search looks at most kLongestTag characters past the '<'.
    const qsizetype end = std::min(in.size(), i + 1 + Fb2Mender::kLongestTag);
    for (qsizetype k = i + 1; k < end; ++k) {
        if (in[k] == u'>')
            return k + 1;
        if (in[k] == u'<')
            return k;
    }
    // If the search reached the end of this piece and more pieces follow, the whole tag is held.
    // Otherwise only the '<' is skipped, and what follows is read as text.
    return !last && end == in.size() ? kHold : i + 1;
}

// Resolves or escapes the reference at in[i] == '&' into `out`; the index after it, or kHold.
qsizetype writeReference(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype n = in.size();
    const qsizetype limit = std::min(n, i + 1 + kLongestReference);
    qsizetype j = i + 1;
    if (j < n && in[j] == u'#') {
        ++j;
        const bool hex = j < n && (in[j] == u'x' || in[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        // Only ASCII digits count, and no more than kLongestReference characters after the '&'.
        while (j < limit && in[j].unicode() < 0x80 && (hex ? isxdigit(in[j].unicode()) != 0 : in[j].isDigit()))
            ++j;
        // A reference that runs into the end of the piece waits for the next piece.
        if (j >= n && !last)
            return kHold;
        if (j < n && in[j] == u';' && j > digits) {
            bool ok = false;
            const uint value = in.sliced(digits, j - digits).toUInt(&ok, hex ? 16 : 10);
            // "&#65;" is kept as written. A value outside the XML character ranges, or one that
            // toUInt cannot hold, writes nothing.
            if (ok && isXmlCharacter(value))
                out.append(in.sliced(i, j + 1 - i));
            // A reference to a control character is dropped like the character itself.
            return j + 1;
        }
    } else {
        while (j < limit && isNameChar(in[j]))
            ++j;
        if (j >= n && !last)
            return kHold;
        const QStringView name = in.sliced(i + 1, j - i - 1);
        // "&lt;" is kept as written, "&copy;" becomes the character itself, and "&foo;" becomes
        // "&amp;foo;".
        if (j < n && in[j] == u';' && isValidName(name)) {
            if (isXmlEntity(name))
                out.append(in.sliced(i, j + 1 - i));
            else if (const char16_t c = htmlEntity(name))
                out.append(QChar(c));
            else
                out.append(QLatin1String("&amp;")).append(name).append(u';'); // shown as written
            return j + 1;
        }
    }
    // Anything else keeps its '&' as text: "AT&T" becomes "AT&amp;T", and "&#x;" becomes
    // "&amp;#x;".
    out.append(QLatin1String("&amp;"));
    return i + 1;
}

QString attributeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype k = 0; k < value.size();) {
        const QChar c = value[k];
        if (c == u'&') {
            // References are resolved with last set to true, since the whole value is at hand. '<'
            // and '"' are escaped because values are written in double quotes; '>' and '\'' stay
            // as they are.
            k = writeReference(value, k, true, out);
            continue;
        }
        if (c == u'<')
            out.append(QLatin1String("&lt;"));
        else if (c == u'"')
            out.append(QLatin1String("&quot;"));
        else if (c.isHighSurrogate() && k + 1 < value.size() && value[k + 1].isLowSurrogate())
            out.append(value.sliced(k++, 2));
        else if (!isDroppedCharacter(c.unicode()) && !c.isSurrogate())
            out.append(c);
        ++k;
    }
    return out;
}

} // namespace

QString Fb2Mender::mend(QStringView piece, bool last)
{
    QString joined;
    QStringView in = piece;
    // held_ is a construct that began in the previous piece. It goes in front of this piece so
    // that it is read whole.
    if (!held_.isEmpty()) {
        joined = held_ + piece;
        in = joined;
        held_.clear();
    }
    QString carried; // half of a surrogate pair waits for its other half
    // A high surrogate that ends a piece waits for its low half.
    if (!last && !in.isEmpty() && in.back().isHighSurrogate()) {
        carried = in.last(1).toString();
        in.chop(1);
    }
    QString out;
    // Extra room for escapes, which make the text longer.
    out.reserve(in.size() + in.size() / 64 + 16);
    qsizetype i = 0;
    while (i < in.size()) {
        switch (mode_) {
        case Mode::Content: i = content(in, i, last, out); break;
        case Mode::Comment: i = comment(in, i, last); break;
        case Mode::CData: i = cdata(in, i, last, out); break;
        // Raw mode passes everything on unchanged, in this piece and in every later one.
        case Mode::Raw: out.append(in.sliced(i)); i = in.size(); break;
        case Mode::Done: i = in.size(); break;
        }
    }
    // The surrogate is appended after anything a handler held, because the held text came before
    // it in the input.
    held_ += carried;
    return out;
}

void Fb2Mender::appendText(QStringView text, QString& out, bool inCData)
{
    if (!inside())
        return;
    const qsizetype size = text.size();
    qsizetype from = 0;
    for (qsizetype k = 0; k < size;) {
        const char16_t c = text[k].unicode();
        qsizetype width = 1;
        // Forbidden characters and unpaired surrogates are dropped. The kept characters between
        // them are copied in one go.
        bool keep = !isDroppedCharacter(c);
        if (QChar::isHighSurrogate(c)) {
            if (k + 1 < size && text[k + 1].isLowSurrogate())
                width = 2;
            else
                keep = false;
        } else if (QChar::isLowSurrogate(c)) {
            keep = false;
        }
        if (!keep) {
            out.append(text.sliced(from, k - from));
            from = ++k;
            continue;
        }
        // Once run_ reaches kLongRun, the text is cut. A CDATA section is closed and reopened;
        // plain text gets an empty "<?cut?>" instruction, which Renderer's token loop passes over.
        // run_ carries over across calls and pieces, and a surrogate pair counts as two.
        if (run_ >= kLongRun) {
            out.append(text.sliced(from, k - from));
            out.append(inCData ? QLatin1String("]]><![CDATA[") : QLatin1String("<?cut?>"));
            from = k;
            run_ = 0;
        }
        run_ += width;
        k += width;
    }
    out.append(text.sliced(from));
}

qsizetype Fb2Mender::content(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype n = in.size();
    while (i < n) {
        qsizetype k = i;
        // Scans a plain stretch up to the next '<', '&' or '>'.
        while (k < n && in[k] != u'<' && in[k] != u'&' && in[k] != u'>')
            ++k;
        appendText(in.sliced(i, k - i), out, false);
        i = k;
        if (i >= n)
            break;
        qsizetype next = i + 1;
        if (in[i] == u'<') {
            next = markup(in, i, last, out);
        } else if (in[i] == u'&') {
            QString outside;
            // Where inside() is false, the reference is still parsed to learn its length, but it
            // is written to a scratch string that is thrown away.
            next = writeReference(in, i, last, inside() ? out : outside);
            ++run_;
        } else if (inside()) {
            out.append(QLatin1String("&gt;")); // "]]>" may not stand in text
            ++run_;
        }
        // The rest of the piece, from the construct on, is kept for the next call.
        if (next == kHold) {
            held_ = in.sliced(i).toString();
            return n;
        }
        i = next;
        // After a switch to comment, CDATA or raw mode, control goes back to mend, which picks the
        // handler for that mode.
        if (mode_ != Mode::Content)
            return i;
    }
    return i;
}

qsizetype Fb2Mender::markup(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype n = in.size();
    // A '<' that ends the piece waits for the next one; on the last piece it is dropped.
    if (i + 1 >= n)
        return last ? i + 1 : kHold;
    const QChar next = in[i + 1];
    const QStringView rest = in.sliced(i);
    if (next == u'!') {
        static const QString markers[] = {QStringLiteral("<!--"), QStringLiteral("<![CDATA["), QStringLiteral("<!DOCTYPE")};
        for (const QString& marker : markers) {
            if (rest.startsWith(marker)) {
                if (marker == markers[0]) {
                    mode_ = Mode::Comment;
                } else if (marker == markers[1]) {
                    mode_ = Mode::CData;
                    if (inside()) {
                        out.append(marker);
                        markupWritten();
                    }
                } else if (open_.empty() && mode_ == Mode::Content) {
                    mode_ = Mode::Raw; // passed on from its "<" for the stream to refuse
                    return i;
                } else {
                    break;
                }
                return i + marker.size();
            }
            // "<!" or "<![CD" at the end of a piece is held while it may still become a marker.
            if (!last && rest.size() < marker.size() && QStringView(marker).startsWith(rest))
                return kHold;
        }
        return pastBrokenTag(in, i, last);
    }
    if (next == u'?') {
        // Processing instructions, the XML declaration among them, go up to their "?>"; one
        // that meets a "<" or a bare ">" first is a broken tag (and the search stays short).
        const qsizetype end = std::min(n, i + kLongestTag);
        for (qsizetype k = i + 2; k < end; ++k) {
            if (in[k] == u'<')
                return k;
            if (in[k] == u'>')
                return k + 1;
        }
        if (!last && end == n && n - i < kLongestTag)
            return kHold;
        return pastBrokenTag(in, i, last);
    }
    if (next == u'/')
        return endTag(in, i, last, out);
    if (isNameStart(next))
        return startTag(in, i, last, out);
    // A '<' before a character that cannot start a name, as in "a < b", is text.
    if (inside()) {
        out.append(QLatin1String("&lt;")); // a bare "<" is text
        ++run_;
    }
    return i + 1;
}

qsizetype Fb2Mender::startTag(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype n = in.size();
    const qsizetype limit = std::min(n, i + kLongestTag);
    QChar quote;
    bool afterEquals = false;
    qsizetype j = i + 1;
    // A quote opens only right after '=', with spaces allowed in between, so an apostrophe
    // elsewhere, as in <p it's>, does not swallow the rest of the tag. A '<', even inside quotes,
    // makes the tag broken.
    for (; j < limit; ++j) {
        const QChar c = in[j];
        if (c == u'<')
            return pastBrokenTag(in, i, last);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'>') {
            break;
        } else if (afterEquals && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == u'=') {
            afterEquals = true;
            continue;
        }
        if (!isXmlSpace(c))
            afterEquals = false;
    }
    // A tag not closed within kLongestTag characters is held if it may still finish in the next
    // piece; otherwise it is a broken tag.
    if (j >= limit)
        return j >= n && !last && n - i < kLongestTag ? kHold : pastBrokenTag(in, i, last);

    const QStringView tag = in.sliced(i + 1, j - i - 1);
    qsizetype k = 0;
    while (k < tag.size() && isNameChar(tag[k]))
        ++k;
    const QStringView name = tag.first(k);
    QString attributes;
    QList<QStringView> seen;
    bool selfClosing = false;
    while (k < tag.size()) {
        const QChar c = tag[k];
        // Characters that cannot start a name are skipped. A '/' marks the tag self-closing unless
        // an attribute follows it.
        if (c == u'/' || isXmlSpace(c) || !isNameStart(c)) {
            if (!isXmlSpace(c))
                selfClosing = c == u'/';
            ++k;
            continue;
        }
        selfClosing = false;
        const qsizetype from = k;
        while (k < tag.size() && isNameChar(tag[k]))
            ++k;
        const QStringView attribute = tag.sliced(from, k - from);
        qsizetype m = k;
        while (m < tag.size() && isXmlSpace(tag[m]))
            ++m;
        if (m >= tag.size() || tag[m] != u'=')
            continue; // a name without a value is passed over
        ++m;
        while (m < tag.size() && isXmlSpace(tag[m]))
            ++m;
        QStringView value;
        if (m < tag.size() && (tag[m] == u'"' || tag[m] == u'\'')) {
            // An unclosed quote runs to the end of the tag.
            qsizetype close = tag.indexOf(tag[m], m + 1);
            if (close < 0)
                close = tag.size();
            value = tag.sliced(m + 1, close - m - 1);
            k = close + 1;
        } else {
            const qsizetype from2 = m;
            while (m < tag.size() && !isXmlSpace(tag[m]))
                ++m;
            value = tag.sliced(from2, m - from2);
            // In <image l:href=#a/>, the trailing '/' closes the tag and is not part of the value.
            if (value.endsWith(u'/') && m == tag.size()) {
                value.chop(1);
                selfClosing = true;
            }
            k = m;
        }
        // When an attribute is repeated, only its first value is kept.
        if (seen.contains(attribute))
            continue;
        seen.append(attribute);
        attributes.append(u' ').append(attribute).append(QLatin1String("=\"")).append(attributeValue(value)).append(u'"');
    }
    // After the root closes, tags are consumed without output. Beyond kDeepest open elements a
    // start tag is dropped, but a self-closing one is still written.
    if (mode_ == Mode::Done || (!selfClosing && open_.size() >= kDeepest))
        return j + 1;
    out.append(u'<').append(name).append(attributes).append(selfClosing ? QLatin1String("/>") : QLatin1String(">"));
    markupWritten();
    if (!selfClosing)
        open_.push_back(name.toString());
    else if (open_.empty())
        mode_ = Mode::Done; // the root was empty
    return j + 1;
}

qsizetype Fb2Mender::endTag(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype n = in.size();
    const qsizetype limit = std::min(n, i + kLongestTag);
    qsizetype j = i + 2;
    while (j < limit && in[j] != u'>' && in[j] != u'<')
        ++j;
    if (j >= limit)
        return j >= n && !last && n - i < kLongestTag ? kHold : pastBrokenTag(in, i, last);
    // In "</p<", the broken end tag is dropped up to the '<'.
    if (in[j] == u'<')
        return j;
    // Trimming lets "</p >" close "p".
    const QStringView name = in.sliced(i + 2, j - i - 2).trimmed();
    if (mode_ == Mode::Done || !isValidName(name))
        return j + 1;
    // An end tag closes the elements opened after its own; one that closes nothing goes.
    const auto open = std::find(open_.rbegin(), open_.rend(), name);
    if (open == open_.rend())
        return j + 1;
    // With open_ = [FictionBook, body, section, p], "</section>" writes "</p></section>" and
    // leaves [FictionBook, body].
    const std::size_t keep = std::size_t(open_.rend() - open) - 1;
    while (open_.size() > keep) {
        out.append(QLatin1String("</")).append(open_.back()).append(u'>');
        open_.pop_back();
    }
    markupWritten();
    // Once the root is closed, everything after it is dropped.
    if (open_.empty())
        mode_ = Mode::Done;
    return j + 1;
}

qsizetype Fb2Mender::comment(QStringView in, qsizetype i, bool last)
{
    // The comment's text is never written.
    const qsizetype close = in.indexOf(u"-->", i);
    if (close >= 0) {
        mode_ = Mode::Content;
        return close + 3;
    }
    if (!last) {
        qsizetype end = in.size();
        // Up to two trailing '-' are held, so a "-->" split between pieces is still found: a piece
        // ending in "x--" holds "--".
        while (end > i && in.size() - end < 2 && in[end - 1] == u'-')
            --end;
        held_ = in.sliced(end).toString();
    }
    return in.size();
}

qsizetype Fb2Mender::cdata(QStringView in, qsizetype i, bool last, QString& out)
{
    const qsizetype close = in.indexOf(u"]]>", i);
    qsizetype end = close >= 0 ? close : in.size();
    if (close < 0 && !last) {
        // Likewise, up to two trailing ']' are held, so a "]]>" split between pieces is still
        // found.
        while (end > i && in.size() - end < 2 && in[end - 1] == u']')
            --end;
        held_ = in.sliced(end).toString();
    }
    appendText(in.sliced(i, end - i), out, true);
    // The held tail comes back at the start of the next call.
    if (close < 0 && !last)
        return in.size();
    // On the last piece, a CDATA section that is still open is closed anyway.
    if (inside()) {
        out.append(QLatin1String("]]>"));
        markupWritten();
    }
    mode_ = Mode::Content;
    return close >= 0 ? close + 3 : in.size();
}

} // namespace folianto::fb2
