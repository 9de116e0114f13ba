#pragma once
// An EPUB book: recognised by its content, its package read, its description for the
// catalogue, and its content documents in spine order shown as one QTextDocument.

#include "engines/epub/EpubArchive.h"
#include "engines/epub/EpubPackage.h"
#include "engines/epub/XhtmlRenderer.h"
#include "engines/outline/BookOutline.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextDocument;

namespace folianto::epub {

// True when the file is a zip whose first member is `mimetype` saying application/epub+zip,
// or whose META-INF/container.xml names a package.
bool looksLikeEpub(const QString& path);

enum class EpubResult {
    Shown,     // the whole book is in the document
    Partly,    // shown as far as it could be read (a malformed document, a member missing, a limit)
    Damaged,   // nothing to show: no container, no package, no readable content document
    Encrypted, // the content documents are encrypted (DRM)
};

// The content documents of the book, each once, in spine order, and its package: `result` is
// Shown with them, or Damaged (no container, no package) or Encrypted (DRM) without them.
struct ContentDocuments {
    EpubResult result = EpubResult::Damaged;
    QStringList members;
    Package package;
};
ContentDocuments contentDocuments(EpubArchive& archive);

// Replaces the document's content with the book's content documents in spine order. With an
// outline, it also receives the book's table of contents (EpubContents.h) and the texts of the
// notes its note references point to, by anchorName(member, id).
EpubResult readEpubInto(const QString& path, QTextDocument& document, const RenderLimits& limits = {},
                        const ArchiveLimits& archiveLimits = {}, outline::BookOutline* outline = nullptr);
EpubResult readEpubInto(EpubArchive& archive, QTextDocument& document, const RenderLimits& limits = {},
                        outline::BookOutline* outline = nullptr);

// The metadata of the book's package; nothing when the file is not an EPUB or its package
// cannot be read.
std::optional<Metadata> readDescription(const QString& path);
std::optional<Metadata> readDescription(EpubArchive& archive);

} // namespace folianto::epub
