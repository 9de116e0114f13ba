#pragma once
// An EPUB's table of contents, read from its EPUB 3 navigation document (<nav epub:type="toc">)
// or else its EPUB 2 NCX (navMap / navPoint), and the texts of the notes its note references
// point to. Both give what the book's outline holds: targets resolved to the anchors of the
// shown document, nesting kept.

#include "engines/epub/EpubPackage.h"
#include "engines/outline/BookOutline.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace folianto::epub {

struct ContentsPoint {
    QString title;    // as written (flattened later)
    QString member;   // the member it points to; empty when it points outside the book or nowhere
    QString fragment; // the id within it, or empty
    int level = 0;    // 0 at the top
};

// The points of the first <nav> whose epub:type names "toc", in document order; nothing when
// the document has none. A malformed document gives the points read before the fault.
std::vector<ContentsPoint> readNavContents(QByteArrayView xhtml, const QString& navMember);
// The points of the NCX's navMap, in document order; the same for a malformed file.
std::vector<ContentsPoint> readNcxContents(QByteArrayView ncx, const QString& ncxMember);

// The member of the package's contents: the manifest item marked "nav", else the NCX the spine
// names, else any NCX of the manifest. `isNav` tells which kind it is.
std::optional<QString> contentsMember(const Package& package, bool& isNav);

// Puts the points whose target is shown into the outline: at their anchor, or at the start of
// their member when the anchor is missing; points whose member is not shown are left out.
void addContents(outline::BookOutline& outline, const std::vector<ContentsPoint>& points,
                 const QHash<QString, qint64>& anchorPositions);

// The texts of the elements with the given ids in one content document, by id.
QHash<QString, QString> noteTexts(QByteArrayView xhtml, const QSet<QString>& ids);

} // namespace folianto::epub
