#pragma once
// The cover of a FictionBook for the feeds' image links: the picture its <coverpage> names,
// read from the book's bytes, and a small copy of it.

#include <QByteArray>
#include <optional>

class QIODevice;

namespace folianto::server {

struct CoverImage {
    QByteArray bytes;
    QByteArray type; // "image/jpeg", "image/png"
};

// Nothing when the book names no cover, the picture is missing, or it is larger than maxBytes.
// Reading stops at the end of the description when there is no cover to look for.
std::optional<CoverImage> readFb2Cover(QIODevice& device, qint64 maxBytes = 8 << 20);

// The cover scaled to fit `height` pixels high, as PNG; nothing when it is no picture Qt reads.
std::optional<CoverImage> thumbnailOf(const CoverImage& cover, int height = 200);

} // namespace folianto::server
