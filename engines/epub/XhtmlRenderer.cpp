/*
 * Renders XHTML into a QTextDocument through one State that holds a cursor, a stack of Levels and
 * a stack of list contexts. Each start tag pushes a Level copied from its parent, so formats add
 * up as elements nest, and each end tag pops one. Block elements only record a pending block
 * format. ensureBlock() creates the block when the first visible character or picture arrives, so
 * an empty element leaves no empty block. Every character, block and picture counts toward
 * maxCharacters; once past it, everything else is ignored. The edit block opened in State's
 * constructor is closed by finish(), which the destructor also calls.
 */
#include "engines/epub/XhtmlRenderer.h"

#include "engines/epub/EpubPackage.h"
#include "engines/epub/EpubXml.h"
#include "engines/outline/BookOutline.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <vector>

namespace folianto::epub {

namespace {

// insertText() starts a new block with the same format once the cursor's block is longer than
// this.
constexpr int kLongestBlock = 16 * 1024; // a longer paragraph goes on in a new block (layout speed)
constexpr int kParagraphIndent = 24;
constexpr int kQuoteMargin = 40;

enum class Kind {
    Other, Hidden, Block, Paragraph, Heading, Quote, List, OrderedList, Item, Term, Definition, Pre,
    Break, Rule, Row, Cell, HeaderCell, Image, SvgImage, Link,
    Italic, Bold, Underline, Strike, Sub, Sup, Code, Smaller, Bigger,
};

// Names are lowercased, so "P" and "p" match; a name not in the table is Other, which still pushes
// a Level but adds no format.
Kind kindOf(QStringView name)
{
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> k;
        // Includes SVG's title, desc, metadata and text, so their content is skipped too.
        for (const char* n : {"head", "script", "style", "template", "title", "desc", "metadata", "text"})
            k.insert(QLatin1String(n), Kind::Hidden);
        for (const char* n : {"body", "div", "section", "article", "aside", "header", "footer", "nav", "main",
                              "figure", "figcaption", "address", "center", "dl", "table", "caption", "hgroup"})
            k.insert(QLatin1String(n), Kind::Block);
        for (const char* n : {"h1", "h2", "h3", "h4", "h5", "h6"})
            k.insert(QLatin1String(n), Kind::Heading);
        for (const char* n : {"em", "i", "cite", "dfn", "var"})
            k.insert(QLatin1String(n), Kind::Italic);
        for (const char* n : {"strong", "b"})
            k.insert(QLatin1String(n), Kind::Bold);
        for (const char* n : {"u", "ins"})
            k.insert(QLatin1String(n), Kind::Underline);
        for (const char* n : {"s", "strike", "del"})
            k.insert(QLatin1String(n), Kind::Strike);
        for (const char* n : {"code", "tt", "kbd", "samp"})
            k.insert(QLatin1String(n), Kind::Code);
        k.insert(QStringLiteral("p"), Kind::Paragraph);
        k.insert(QStringLiteral("blockquote"), Kind::Quote);
        k.insert(QStringLiteral("ul"), Kind::List);
        k.insert(QStringLiteral("ol"), Kind::OrderedList);
        k.insert(QStringLiteral("li"), Kind::Item);
        k.insert(QStringLiteral("dt"), Kind::Term);
        k.insert(QStringLiteral("dd"), Kind::Definition);
        k.insert(QStringLiteral("pre"), Kind::Pre);
        k.insert(QStringLiteral("br"), Kind::Break);
        k.insert(QStringLiteral("hr"), Kind::Rule);
        k.insert(QStringLiteral("tr"), Kind::Row);
        k.insert(QStringLiteral("td"), Kind::Cell);
        k.insert(QStringLiteral("th"), Kind::HeaderCell);
        k.insert(QStringLiteral("img"), Kind::Image);
        k.insert(QStringLiteral("image"), Kind::SvgImage);
        k.insert(QStringLiteral("a"), Kind::Link);
        k.insert(QStringLiteral("sub"), Kind::Sub);
        k.insert(QStringLiteral("sup"), Kind::Sup);
        k.insert(QStringLiteral("small"), Kind::Smaller);
        k.insert(QStringLiteral("big"), Kind::Bigger);
        return k;
    }();
    return kinds.value(name.toString().toLower(), Kind::Other);
}

// Cells, breaks, pictures and inline elements stay within the current block; Item and Row each
// open a new one.
bool breaksBlock(Kind kind)
{
    switch (kind) {
    case Kind::Block: case Kind::Paragraph: case Kind::Heading: case Kind::Quote: case Kind::List:
    case Kind::OrderedList: case Kind::Item: case Kind::Term: case Kind::Definition: case Kind::Pre:
    case Kind::Rule: case Kind::Row:
        return true;
    default:
        return false;
    }
}

// What an element passes on to what it holds.
struct Level {
    Kind kind = Kind::Other;
    QTextCharFormat chars;
    QTextBlockFormat block; // a block opened inside the element takes this format
    bool preformatted = false;
};

struct ListContext {
    QTextListFormat format;
    QTextList* list = nullptr;
};

} // namespace

QString anchorName(const QString& member, const QString& fragment)
{
    return fragment.isEmpty() ? member : member + u'#' + fragment;
}

struct XhtmlRenderer::State {
    State(QTextDocument& d, const RenderLimits& l, MemberSource p)
        : document(d), cursor(&d), limits(l), pictures(std::move(p))
    {
        cursor.beginEditBlock(); // a view showing the document lays it out once, at the end
    }

    QTextDocument& document;
    QTextCursor cursor;
    RenderLimits limits;
    MemberSource pictures;
    QString member;
    std::vector<Level> levels;
    std::vector<ListContext> lists;
    // How deep the reader is inside a Hidden element: 1 at the element itself, 0 outside.
    int skip = 0;
    // The document's first block already exists, so the first pending format is set on it instead
    // of inserting a block.
    bool firstBlockUsed = false;
    bool blockPending = true;
    QTextBlockFormat pendingFormat;
    int pendingItem = -1; // the list whose item the pending block begins
    bool atBlockStart = true;
    bool lastWasSpace = false;
    int cellsInRow = 0;
    QStringList pendingAnchors;
    // The running count compared with maxCharacters; each new block and each picture adds 1 to it.
    qsizetype shown = 0;
    bool isFull = false;
    bool finished = false;
    int images = 0;
    // A picture that could not be used is cached with an empty name, so it is not read again.
    QHash<QString, QString> loadedPictures; // member → resource name, empty when unusable
    QHash<QString, qint64> anchorPositions;
    QHash<QString, QSet<QString>> noteTargets;

    // cursor.position() here is where the next character or picture goes, which is what the anchor
    // marks.
    void placeAnchors(const QStringList& names)
    {
        for (const QString& name : names) {
            if (!anchorPositions.contains(name)) // the first of two equal ids is the target
                anchorPositions.insert(name, cursor.position());
        }
    }

    void start(QStringView name, const QXmlStreamAttributes& attributes)
    {
        // Inside hidden content only the depth is tracked, so the matching end() calls undo it.
        if (skip > 0) {
            ++skip;
            return;
        }
        const Kind kind = kindOf(name);
        if (kind == Kind::Hidden) {
            skip = 1;
            return;
        }
        // Ids wait in pendingAnchors until the next character or picture is inserted.
        if (const QString id = attributeValue(attributes, u"id"); !id.isEmpty())
            pendingAnchors.append(anchorName(member, id));
        if (kind == Kind::Link) { // the older <a name="..."> anchors
            if (const QString anchor = attributeValue(attributes, u"name"); !anchor.isEmpty())
                pendingAnchors.append(anchorName(member, anchor));
        }
        // levels is never empty here: addDocument() seeds one Level, and end() never pops it.
        Level next = levels.back();
        next.kind = kind;
        switch (kind) {
        case Kind::Paragraph:
            // Paragraphs get a first-line indent only outside lists.
            if (lists.empty())
                next.block.setTextIndent(kParagraphIndent);
            break;
        case Kind::Heading: {
            // The last character of the name gives the level. h2 → 2 and a size adjustment of
            // max(0, 4 − 2) = 2; h1 gives 3; h4 to h6 give 0.
            const int level = name.back().digitValue();
            next.block.setHeadingLevel(level);
            next.block.setTopMargin(12);
            next.block.setBottomMargin(6);
            next.block.setTextIndent(0);
            next.chars.setFontWeight(QFont::Bold);
            next.chars.setProperty(QTextFormat::FontSizeAdjustment, std::max(0, 4 - level));
            break;
        }
        case Kind::Quote:
        case Kind::Definition:
            // The margin adds to the inherited one, so nested quotes indent further.
            next.block.setLeftMargin(next.block.leftMargin() + kQuoteMargin);
            if (kind == Kind::Quote)
                next.block.setRightMargin(next.block.rightMargin() + kQuoteMargin);
            break;
        case Kind::List:
        case Kind::OrderedList: {
            ListContext context;
            context.format.setStyle(kind == Kind::List ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            // The indent is the nesting depth: 1 for an outer list, 2 for a list inside it. The
            // QTextList stays null until the list's first item block is created.
            context.format.setIndent(int(lists.size()) + 1);
            lists.push_back(context);
            break;
        }
        case Kind::Term: next.chars.setFontWeight(QFont::Bold); break;
        case Kind::Pre:
            next.preformatted = true;
            next.chars.setFontFixedPitch(true);
            break;
        case Kind::Italic: next.chars.setFontItalic(true); break;
        case Kind::Bold: next.chars.setFontWeight(QFont::Bold); break;
        case Kind::Underline: next.chars.setFontUnderline(true); break;
        case Kind::Strike: next.chars.setFontStrikeOut(true); break;
        case Kind::Sub: next.chars.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
        case Kind::Sup: next.chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
        case Kind::Code: next.chars.setFontFixedPitch(true); break;
        case Kind::Smaller: next.chars.setProperty(QTextFormat::FontSizeAdjustment, -1); break;
        case Kind::Bigger: next.chars.setProperty(QTextFormat::FontSizeAdjustment, 1); break;
        case Kind::HeaderCell: next.chars.setFontWeight(QFont::Bold); break;
        case Kind::Link: {
            QString fragment;
            const QString target = resolveHref(member, attributeValue(attributes, u"href"), &fragment);
            // A note reference needs a fragment. It becomes a non-underlined anchor to noteHref,
            // and its fragment is recorded under the target member. Any other link with a target
            // scrolls to "#member#fragment" (or "#member") and is underlined. When resolveHref
            // gives no target, the link stays plain text.
            if (!target.isEmpty() && !fragment.isEmpty() && attributeListHas(attributes, u"type", QLatin1String("noteref"))) {
                next.chars.setAnchor(true);
                next.chars.setAnchorHref(outline::noteHref(anchorName(target, fragment)));
                noteTargets[target].insert(fragment);
            } else if (!target.isEmpty()) {
                next.chars.setAnchor(true);
                next.chars.setAnchorHref(u'#' + anchorName(target, fragment));
                next.chars.setFontUnderline(true);
            }
            break;
        }
        default: break;
        }
        levels.push_back(next);
        // The Level is pushed first, so the pending block takes this element's own block format.
        if (breaksBlock(kind))
            breakBlock(next.block);
        // The next block created joins the innermost list as one of its items.
        if (kind == Kind::Item && !lists.empty())
            pendingItem = int(lists.size()) - 1;
        else if (kind == Kind::Row)
            cellsInRow = 0;
        else if ((kind == Kind::Cell || kind == Kind::HeaderCell) && cellsInRow++ > 0)
            insertText(QStringLiteral("\t"), true);
        else if (kind == Kind::Break)
            insertText(QString(QChar::LineSeparator), true);
        else if (kind == Kind::Image)
            insertPicture(attributeValue(attributes, u"src"));
        else if (kind == Kind::SvgImage)
            insertPicture(attributeValue(attributes, u"href"));
    }

    void end()
    {
        if (skip > 0) {
            --skip;
            return;
        }
        // When no element is open, the document's root Level stays in place.
        if (levels.size() <= 1)
            return;
        const Kind kind = levels.back().kind;
        levels.pop_back();
        if ((kind == Kind::List || kind == Kind::OrderedList) && !lists.empty()) {
            lists.pop_back();
            // A block still pending after the list closes does not join it.
            pendingItem = -1;
        }
        // What follows a block inside its container starts a block of the container's format.
        if (breaksBlock(kind))
            breakBlock(levels.back().block);
    }

    void breakBlock(const QTextBlockFormat& format)
    {
        blockPending = true;
        pendingFormat = format;
    }

    void ensureBlock()
    {
        if (!blockPending)
            return;
        blockPending = false;
        if (!firstBlockUsed) {
            cursor.setBlockFormat(pendingFormat);
            firstBlockUsed = true;
        } else {
            cursor.insertBlock(pendingFormat);
            ++shown;
        }
        // The first item creates the QTextList from the current block; each later item adds its
        // block to it.
        if (pendingItem >= 0 && pendingItem < int(lists.size())) {
            ListContext& context = lists[pendingItem];
            if (!context.list)
                context.list = cursor.createList(context.format);
            else
                context.list->add(cursor.block());
        }
        pendingItem = -1;
        atBlockStart = true;
        lastWasSpace = false;
    }

    // Runs of white space are one blank, none at the start of a block; kept in preformatted text.
    void characters(QStringView text)
    {
        if (skip > 0 || isFull)
            return;
        const bool pre = levels.back().preformatted;
        QString clean;
        clean.reserve(text.size());
        for (QChar c : text) {
            // In preformatted text a carriage return is dropped and each newline becomes a line
            // separator.
            if (pre && (c == u'\n' || c == u'\r')) {
                if (c == u'\n')
                    clean += QChar::LineSeparator;
                continue;
            }
            if (!pre && c.isSpace() && c != QChar(0xA0)) {
                // No blank is written while a block is pending or at a block start, so white space
                // between blocks and leading white space leave nothing.
                if (!atBlockStart && !lastWasSpace && !blockPending)
                    clean += u' ';
                lastWasSpace = true;
                continue;
            }
            // The block must exist before the first kept character, because clean is inserted as a
            // whole after the loop.
            if (blockPending && clean.isEmpty()) {
                ensureBlock();
            }
            clean += c;
            lastWasSpace = false;
            atBlockStart = false;
        }
        if (!clean.isEmpty())
            insertText(clean, false);
    }

    void insertText(const QString& text, bool markup)
    {
        if (isFull)
            return;
        ensureBlock();
        // length() includes the block's closing character.
        if (cursor.block().length() > kLongestBlock) {
            cursor.insertBlock(cursor.blockFormat(), levels.back().chars);
            ++shown;
        }
        // The count is taken before inserting. Text that would pass the limit is dropped whole and
        // sets isFull, which also ends the reading loop in addDocument().
        shown += text.size();
        if (shown > limits.maxCharacters) {
            isFull = true;
            return;
        }
        QTextCharFormat format = levels.back().chars;
        if (!pendingAnchors.isEmpty()) {
            // The anchors mark the first character that follows them.
            QTextCharFormat marked = format;
            marked.setAnchor(true);
            marked.setAnchorNames(pendingAnchors);
            placeAnchors(pendingAnchors);
            pendingAnchors.clear();
            cursor.insertText(text.first(1), marked);
            cursor.insertText(text.sliced(1), format);
        } else {
            cursor.insertText(text, format);
        }
        // A tab or line separator counts as content, so white space after it becomes one blank.
        if (markup)
            atBlockStart = false;
    }

    // Each member is decoded at most once, and its resource name is reused by every later
    // reference.
    QString pictureResource(const QString& picture)
    {
        if (const auto it = loadedPictures.constFind(picture); it != loadedPictures.cend())
            return it.value();
        QString name;
        const std::optional<QByteArray> bytes = pictures ? pictures(picture) : std::nullopt;
        if (bytes) {
            QBuffer buffer;
            buffer.setData(*bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            // The size comes from the image header, so a picture over maxImagePixels is refused
            // before it is decoded.
            if (size.isValid() && qint64(size.width()) * size.height() <= limits.maxImagePixels) {
                // Kept no bigger than needed for the widest view it may meet.
                const int widest = 2 * std::max(limits.imageWidth, 1);
                if (size.width() > widest)
                    reader.setScaledSize(QSize(widest, std::max(1, int(qint64(size.height()) * widest / size.width()))));
                const QImage image = reader.read();
                if (!image.isNull()) {
                    // The number is the count of pictures tried so far, failed ones included, so
                    // the numbers are unique but can skip.
                    name = QStringLiteral("epubimg:%1").arg(loadedPictures.size());
                    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
                }
            }
        }
        loadedPictures.insert(picture, name);
        return name;
    }

    void insertPicture(const QString& href)
    {
        const QString picture = resolveHref(member, href);
        // Pictures past maxImages are left out without failing the document.
        if (picture.isEmpty() || isFull || images >= limits.maxImages)
            return;
        const QString name = pictureResource(picture);
        if (name.isEmpty())
            return;
        const QImage image = document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        ensureBlock();
        QTextImageFormat format;
        format.setName(name);
        // A stored 1200×800 image shows at 600 wide and 600·800/1200 = 400 high; a narrower
        // picture keeps its own width.
        const double width = std::min(image.width(), std::max(limits.imageWidth, 1));
        format.setWidth(width);
        format.setHeight(width * image.height() / std::max(image.width(), 1));
        if (!pendingAnchors.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorNames(pendingAnchors);
            placeAnchors(pendingAnchors);
            pendingAnchors.clear();
        }
        cursor.insertImage(format);
        ++images;
        ++shown;
        atBlockStart = false;
    }
};

XhtmlRenderer::XhtmlRenderer(QTextDocument& document, const RenderLimits& limits, MemberSource pictures)
    : s_(std::make_unique<State>(document, limits, std::move(pictures)))
{
}

XhtmlRenderer::~XhtmlRenderer()
{
    finish();
}

// Resets the per-document state but keeps the cursor, the anchors, the pictures and the counts, so
// the documents follow one another in one text.
bool XhtmlRenderer::addDocument(QByteArrayView xhtml, const QString& member)
{
    State& s = *s_;
    if (s.isFull || s.finished)
        return false;
    s.member = member;
    s.levels.assign(1, Level{});
    s.lists.clear();
    s.skip = 0;
    s.pendingItem = -1;
    // The member's own anchor is queued, so the start of the document maps to its first character
    // or picture.
    s.pendingAnchors = QStringList{anchorName(member, {})};
    // Every document begins in a new block with the default format.
    s.breakBlock(QTextBlockFormat());
    XmlReader in(xhtml);
    while (!s.isFull && in.readNext()) {
        QXmlStreamReader& xml = in.xml();
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement: s.start(localName(xml.qualifiedName()), xml.attributes()); break;
        case QXmlStreamReader::EndElement: s.end(); break;
        case QXmlStreamReader::Characters: s.characters(xml.text()); break;
        default: break;
        }
    }
    // False when the reading failed or the limit was reached. Whatever was read before that stays
    // in the document.
    return !in.failed() && !s.isFull;
}

void XhtmlRenderer::finish()
{
    // Calling it again does nothing. After it, addDocument() returns false.
    if (!s_->finished) {
        s_->finished = true;
        s_->cursor.endEditBlock();
    }
}

bool XhtmlRenderer::full() const
{
    return s_->isFull;
}

const QHash<QString, qint64>& XhtmlRenderer::anchorPositions() const
{
    return s_->anchorPositions;
}

const QHash<QString, QSet<QString>>& XhtmlRenderer::noteTargets() const
{
    return s_->noteTargets;
}

} // namespace folianto::epub
