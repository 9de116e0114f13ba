/*
 * Finds an FB2 book's cover in one forward pass over its XML. The first <image> inside <coverpage>
 * gives an id, and the <binary> carrying that id supplies base64 text. That text is collected,
 * checked against the size limit and decoded. A cover found this way can then be decoded by QImage
 * and re-encoded as a small PNG.
 */
#include "server/Fb2Cover.h"

#include "engines/fb2/Fb2Stream.h"

#include <QBuffer>
#include <QImage>

namespace folianto::server {

std::optional<CoverImage> readFb2Cover(QIODevice& device, qint64 maxBytes)
{
    fb2::Fb2Stream stream(device);
    QXmlStreamReader& xml = stream.xml();
    bool inCoverpage = false;
    bool inBinary = false;
    QString coverId;
    CoverImage cover;
    QByteArray base64;
    while (stream.readNext()) {
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"coverpage") {
                inCoverpage = true;
            } else if (inCoverpage && name == u"image" && coverId.isEmpty()) {
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"href" && a.value().startsWith(u'#'))
                        coverId = a.value().sliced(1).toString();
            } else if (name == u"binary" && !coverId.isEmpty() && xml.attributes().value(QStringLiteral("id")) == coverId) {
                // A binary is matched only once coverId is known, so one that comes before the
                // coverpage in the stream is passed over.
                inBinary = true;
                cover.type = xml.attributes().value(QStringLiteral("content-type")).toLatin1();
            }
        } else if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if (name == u"coverpage") {
                inCoverpage = false;
            } else if (name == u"description" && coverId.isEmpty()) {
                return std::nullopt;
            } else if (inBinary && name == u"binary") {
                // Decoding skips characters outside the base64 alphabet, such as the line breaks
                // inside the element. Text that decodes to nothing yields no cover.
                cover.bytes = QByteArray::fromBase64(base64);
                if (cover.bytes.isEmpty())
                    return std::nullopt;
                if (cover.type.isEmpty())
                    cover.type = "image/jpeg";
                return cover;
            }
        } else if (inBinary && xml.isCharacters()) {
            base64 += xml.text().toLatin1();
            // Base64 uses four characters for three bytes. With the default 8 << 20 limit that
            // allows 8388608 * 4 / 3 + 4 = 11184814 characters, and longer text stops the read
            // before it is all held.
            if (base64.size() > maxBytes * 4 / 3 + 4)
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<CoverImage> thumbnailOf(const CoverImage& cover, int height)
{
    QImage image;
    if (!image.loadFromData(cover.bytes) || image.isNull())
        return std::nullopt;
    // Only pictures taller than `height` are scaled, keeping the width in proportion; smaller ones
    // keep their size but are still re-encoded as PNG.
    if (image.height() > height)
        image = image.scaledToHeight(height, Qt::SmoothTransformation);
    CoverImage small;
    small.type = "image/png";
    QBuffer buffer(&small.bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return small;
}

} // namespace folianto::server
