#pragma once
// The content documents of an EPUB, one after the other, turned into one QTextDocument:
// headings, paragraphs, emphasis, lists, table rows (cells apart by tabs), pictures scaled to
// the view's width, and links inside the book kept as anchors the view follows. Style sheets,
// scripts and the document head never show; links that leave the book are plain text.

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace folianto::epub {

struct RenderLimits {
    int imageWidth = 600;                  // pictures wider than this are scaled down to it
    qsizetype maxCharacters = 12'000'000;  // the text shown stops here
    int maxImages = 2000;
    qint64 maxImagePixels = 40'000'000;    // a picture claiming more pixels is left out
};

// The bytes of a member of the book (a picture), or nothing.
using MemberSource = std::function<std::optional<QByteArray>(const QString& member)>;

// The anchor a link to `member` (and `fragment`, when not empty) scrolls the view to.
QString anchorName(const QString& member, const QString& fragment);

class XhtmlRenderer {
public:
    XhtmlRenderer(QTextDocument& document, const RenderLimits& limits, MemberSource pictures);
    ~XhtmlRenderer();
    XhtmlRenderer(const XhtmlRenderer&) = delete;
    XhtmlRenderer& operator=(const XhtmlRenderer&) = delete;

    // Appends one content document, read from `member` of the book. A malformed document shows
    // as far as it could be read; false then, or when the text has reached its limit.
    bool addDocument(QByteArrayView xhtml, const QString& member);
    // Ends the document's edit block; the document is then complete.
    void finish();
    bool full() const;

    // Where each anchor of the shown documents (anchorName(member, id), and anchorName(member, {})
    // for a document's start) begins in the shown text.
    const QHash<QString, qint64>& anchorPositions() const;
    // The targets of the note references (links marked epub:type="noteref"), by member: the
    // ids there whose text a reference shows. Such a link goes to
    // outline::noteHref(anchorName(member, id)) instead of scrolling the view.
    const QHash<QString, QSet<QString>>& noteTargets() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace folianto::epub
