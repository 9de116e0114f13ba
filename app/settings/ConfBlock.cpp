/*
 * Converts ProgramSettings to and from fixed-layout little-endian byte blocks. One template,
 * confFields, lists every Conf field at its offset. It is instantiated with the writer for
 * encodeConf and with the reader for decodeConf, so both directions share one layout. The reader
 * skips any field that a short block does not fully hold and keeps the setting's current value,
 * while a block longer than its size is refused with a SettingsError. decodeConfig reads the
 * other, older layout field by field and also returns its column widths.
 */
#include "app/settings/ConfBlock.h"

#include "app/settings/SettingsError.h"

#include <QtEndian>

namespace folianto::settings {

namespace {

// Offsets of the font records: size (4), charset (1), colour at +8 (4), style at +12 (1).
constexpr int FastFontAt = 0;
// The font records sit 16 bytes apart, so the four of them end just before the background colour
// at 64.
constexpr int RichFontAt = 16;
constexpr int GridFontAt = 32;
constexpr int TitleFontAt = 48;

// Reads fields that lie wholly within the block; a field cut off by a short block is left as is.
class BlockReader {
public:
    explicit BlockReader(const QByteArray& block) : block_(block) {}

    void int32(int at, qint32& target) const
    {
        // A field is read only if all four bytes fit: in a 98-byte block the int32 at 96 is
        // skipped, because it needs 100.
        if (at + 4 <= block_.size())
            target = qFromLittleEndian<qint32>(block_.constData() + at);
    }
    void uint8(int at, quint8& target) const
    {
        if (at < block_.size())
            target = quint8(block_[at]);
    }
    void check(int at, bool& target) const
    {
        if (at < block_.size())
            target = block_[at] != 0;
    }
    void color(int at, WinColor& target) const
    {
        if (at + 4 <= block_.size())
            target = WinColor(qFromLittleEndian<quint32>(block_.constData() + at));
    }
    void font(int at, FontSetting& f) const
    {
        int32(at, f.size);
        uint8(at + 4, f.charset);
        color(at + 8, f.color);
        uint8(at + 12, f.style);
    }
    // Left, top, height, width: height comes before width.
    void geometry(int at, QRect& r) const
    {
        // Starts from r's own values, so a part the block lacks keeps its old coordinate; the
        // QRect is then rebuilt with width and height back in its own order.
        qint32 left = r.x(), top = r.y(), height = r.height(), width = r.width();
        int32(at, left);
        int32(at + 4, top);
        int32(at + 8, height);
        int32(at + 12, width);
        r = QRect(left, top, width, height);
    }
    int size() const { return int(block_.size()); }

private:
    const QByteArray& block_;
};

class BlockWriter {
public:
    // The block starts zero-filled, so padding bytes such as 95, between the last check and
    // haTimeout at 96, are written as zeros.
    explicit BlockWriter(int size) : block_(size, '\0') {}

    void int32(int at, qint32 v) { qToLittleEndian<qint32>(v, block_.data() + at); }
    void uint8(int at, quint8 v) { block_[at] = char(v); }
    void check(int at, bool v) { block_[at] = v ? 1 : 0; }
    void color(int at, WinColor c) { qToLittleEndian<quint32>(c.value(), block_.data() + at); }
    void font(int at, const FontSetting& f)
    {
        int32(at, f.size);
        uint8(at + 4, f.charset);
        color(at + 8, f.color);
        uint8(at + 12, f.style);
    }
    void geometry(int at, const QRect& r)
    {
        int32(at, r.x());
        int32(at + 4, r.y());
        int32(at + 8, r.height());
        int32(at + 12, r.width());
    }
    QByteArray take() { return std::move(block_); }

private:
    QByteArray block_;
};

void refuseLonger(const QByteArray& block, int size, const QString& name)
{
    // Only excess length is refused; a shorter block is accepted and read as far as it goes.
    if (block.size() > size)
        throw SettingsError(QStringLiteral("Значение «%1» в настройках длиннее %2 байт (%3 байт).")
                                .arg(name)
                                .arg(size)
                                .arg(block.size()));
}

// The one table of `Conf`: each field at its offset, visited by the reader or the writer.
template <typename Block, typename Settings>
void confFields(Block& b, Settings& s)
{
    b.font(FastFontAt, s.fastFont);
    b.font(RichFontAt, s.richFont);
    b.font(GridFontAt, s.gridFont);
    b.font(TitleFontAt, s.titleFont);
    b.color(64, s.background);
    b.geometry(68, s.geometry);
    b.check(84, s.showBar);
    b.check(85, s.showStatus);
    b.check(86, s.fastRead);
    b.check(87, s.subDirs);
    b.check(88, s.writeFound);
    b.check(89, s.caseSensitive);
    b.check(90, s.confirmClose);
    b.check(91, s.warnSimilarLink);
    b.check(92, s.testFile);
    b.check(93, s.fullScreen);
    b.check(94, s.fscan);
    b.int32(96, s.haTimeout);
    b.int32(100, s.partSize);
    b.uint8(104, s.exportDelimiter);
    b.check(105, s.impExt);
    b.check(106, s.impFolder);
    b.check(107, s.impPath);
    b.check(108, s.impDate);
    b.check(109, s.arc);
}

} // namespace

// The block always has ConfSize bytes, whatever the settings hold.
QByteArray encodeConf(const ProgramSettings& s)
{
    BlockWriter w(ConfSize);
    confFields(w, s);
    return w.take();
}

void decodeConf(const QByteArray& block, ProgramSettings& s, const QString& name)
{
    // Checked before anything is read, so an oversize block changes no setting.
    refuseLonger(block, ConfSize, name);
    const BlockReader r(block);
    confFields(r, s);
}

QList<qint32> decodeConfig(const QByteArray& block, ProgramSettings& s, const QString& name)
{
    refuseLonger(block, ConfigSize, name);
    const BlockReader r(block);
    // Config holds only the fast and rich fonts and puts the background at 32, where Conf has its
    // grid font; none of its offsets match Conf's.
    r.font(FastFontAt, s.fastFont);
    r.font(RichFontAt, s.richFont);
    r.color(32, s.background);
    r.geometry(36, s.geometry);
    r.check(52, s.showBar);
    r.check(53, s.fastRead);
    QList<qint32> widths;
    // Widths are read only while a whole int32 fits, and never more than ConfigColumnWidths of
    // them, so the list's length shows how many the block held: a 64-byte block gives two, from 56
    // and 60.
    for (int i = 0; i < ConfigColumnWidths && 56 + 4 * i + 4 <= r.size(); ++i) {
        qint32 width = 0;
        r.int32(56 + 4 * i, width);
        widths << width;
    }
    // The fields after the widths go through the reader's own length checks, whatever number of
    // widths was found.
    r.check(92, s.subDirs);
    r.check(93, s.writeFound);
    r.int32(96, s.partSize);
    r.uint8(100, s.exportDelimiter);
    return widths;
}

} // namespace folianto::settings
