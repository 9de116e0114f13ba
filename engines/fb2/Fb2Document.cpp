/*
 * Renders a FictionBook XML stream into a QTextDocument in a single pass. Renderer::run takes each
 * token from Fb2Stream and updates per-element depth counters in d_. start, end and characters
 * then use those counters to choose block and character formats as they insert blocks, text and
 * image placeholders through one cursor. Of the description, only the book title and the cover
 * reference are used. Binary elements are decoded into images, keyed by the numbers that earlier
 * image references gave their ids. After the last token, placeImages attaches those images to
 * their placeholders and removes the placeholders whose data never came. An optional BookOutline
 * receives section titles with their level and position, and the texts of notes.
 */
#include "engines/fb2/Fb2Document.h"

#include "engines/fb2/Fb2Stream.h"

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace folianto::fb2 {

namespace {

constexpr int kLongestBlock = 16 * 1024; // a longer paragraph goes on in a new block (layout speed)
constexpr int kParagraphIndent = 24;
constexpr qsizetype kLongestTitle = 1000;
constexpr int kCiteMargin = 40;
constexpr int kVerseMargin = 60;
constexpr qsizetype kLongestGatheredTitle = 2 * outline::kLongestEntryTitle;

// Drops a namespace prefix at the first colon: "l:href" gives "href", and "p" stays "p".
QStringView localName(QStringView qualified)
{
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// Takes the first attribute whose name ends in "href" and whose value starts with '#', and returns
// the value without the '#': l:href="#img1" gives "img1". Links that do not start with '#' give an
// empty string, which imageNumber and charFormat treat as having no target.
QString hrefTarget(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.qualifiedName().endsWith(QLatin1String("href")) && a.value().startsWith(u'#'))
            return a.value().sliced(1).toString();
    }
    return {};
}

class Renderer {
public:
    Renderer(QTextDocument& document, const RenderLimits& limits, outline::BookOutline* outline)
        : document_(document), cursor_(&document), limits_(limits), outline_(outline)
    {
    }

    bool run(Fb2Stream& in)
    {
        // One edit block: a view showing the document lays it out once, not after each insert.
        cursor_.beginEditBlock();
        // Once the character limit is reached, no more tokens are read; the text inserted so far
        // stays in the document.
        while (!full_ && in.readNext()) {
            QXmlStreamReader& xml = in.xml();
            switch (xml.tokenType()) {
            case QXmlStreamReader::StartElement: start(localName(xml.qualifiedName()), xml.attributes()); break;
            case QXmlStreamReader::EndElement: end(localName(xml.qualifiedName())); break;
            case QXmlStreamReader::Characters: characters(xml.text()); break;
            default: break;
            }
        }
        // Images are fitted only after the whole stream has been read, since a picture's data is
        // decoded only when its binary element ends, which may come after its placeholder.
        placeImages();
        cursor_.endEditBlock();
        // False when the stream reports an error or the text was cut at maxCharacters.
        return !in.failed() && !full_;
    }

private:
    // How deep the reader is in each kind of element.
    struct Depths {
        // start raises these counters through counterOf and end lowers them. An element nested in
        // one of its own kind counts twice: a cite inside a cite gives cite == 2, which doubles
        // the left margin in blockFormatFor.
        int description = 0, titleInfo = 0, bookTitle = 0, coverpage = 0;
        int section = 0, title = 0, epigraph = 0, cite = 0, poem = 0, stanza = 0, annotation = 0;
        // note counts every "a" element, not only note links.
        int emphasis = 0, strong = 0, strike = 0, sub = 0, sup = 0, code = 0, note = 0;
        int textBlock = 0; // p, v, subtitle, text-author, td
        int binary = 0;
    } d_;

    int* counterOf(QStringView name)
    {
        // Maps local element names to the Depths member that counts them. Several names share
        // textBlock. A name not in the map gives nullptr and changes no depth.
        static const QHash<QString, int Depths::*> counters = {
            {QStringLiteral("description"), &Depths::description}, {QStringLiteral("title-info"), &Depths::titleInfo},
            {QStringLiteral("book-title"), &Depths::bookTitle},   {QStringLiteral("coverpage"), &Depths::coverpage},
            {QStringLiteral("section"), &Depths::section},        {QStringLiteral("title"), &Depths::title},
            {QStringLiteral("epigraph"), &Depths::epigraph},      {QStringLiteral("cite"), &Depths::cite},
            {QStringLiteral("poem"), &Depths::poem},              {QStringLiteral("stanza"), &Depths::stanza},
            {QStringLiteral("annotation"), &Depths::annotation},  {QStringLiteral("emphasis"), &Depths::emphasis},
            {QStringLiteral("strong"), &Depths::strong},          {QStringLiteral("strikethrough"), &Depths::strike},
            {QStringLiteral("sub"), &Depths::sub},                {QStringLiteral("sup"), &Depths::sup},
            {QStringLiteral("code"), &Depths::code},              {QStringLiteral("a"), &Depths::note},
            {QStringLiteral("p"), &Depths::textBlock},            {QStringLiteral("v"), &Depths::textBlock},
            {QStringLiteral("subtitle"), &Depths::textBlock},     {QStringLiteral("text-author"), &Depths::textBlock},
            {QStringLiteral("td"), &Depths::textBlock},           {QStringLiteral("th"), &Depths::textBlock},
            {QStringLiteral("binary"), &Depths::binary},
        };
        const auto it = counters.constFind(name.toString());
        return it == counters.cend() ? nullptr : &(d_.*(it.value()));
    }

    void start(QStringView name, const QXmlStreamAttributes& attributes)
    {
        // The counter rises first, so the formats chosen below already see the element being
        // opened.
        if (int* counter = counterOf(name))
            ++*counter;
        // Inside the description nothing is shown. Only the first image inside a coverpage is
        // remembered, by its number, to be placed when the description closes.
        if (d_.description > 0) {
            if (d_.coverpage > 0 && name == u"image" && coverId_ < 0)
                coverId_ = imageNumber(hrefTarget(attributes));
            return;
        }
        // A binary is collected only when an earlier image reference gave its id a number;
        // characters skips the data of any other binary.
        if (name == u"binary") {
            binaryId_ = attributes.value(QLatin1String("id")).toString();
            binary_.clear();
            binaryWanted_ = imageNumbers_.contains(binaryId_);
            return;
        }
        // Every start that reaches this point sets or clears the flag, so a title belongs to its
        // section only when it is the section's first child element.
        const bool sectionStarts = name == u"section";
        const bool sectionTitle = name == u"title" && lastStartWasSection_;
        lastStartWasSection_ = sectionStarts;
        // Only the first body counts as the main text. Every later body, and any body named
        // "notes" or "comments", is a notes body, whose sections with ids become notes.
        if (name == u"body") {
            bodyFirstChild_ = ++bodies_ == 1;
            const QStringView bodyName = attributes.value(QLatin1String("name"));
            notesBody_ = bodies_ > 1 || bodyName == u"notes" || bodyName == u"comments";
            if (bodies_ > 1)
                newBlock(QTextBlockFormat()); // a gap before the notes
            return;
        }
        // Titles of sections in notes bodies are not listed in the outline.
        if (sectionStarts)
            startSection(attributes.value(QLatin1String("id")));
        else if (sectionTitle && !notesBody_)
            startSectionTitle();
        // At the first child of the first body, the book title is shown as a heading, but only
        // when that child is not the body's own title.
        if (bodyFirstChild_) {
            bodyFirstChild_ = false;
            if (name != u"title" && !bookTitle_.trimmed().isEmpty()) {
                newBlock(titleBlockFormat(), headingFormat(3));
                insertText(bookTitle_);
            }
        }
        if (name == u"p" || name == u"v" || name == u"subtitle" || name == u"text-author")
            newBlock(blockFormatFor(name));
        else if (name == u"empty-line" || name == u"tr")
            newBlock(blockFormatFor(u"p"));
        else if (name == u"stanza")
            stanzaStart_ = true;
        else if ((name == u"td" || name == u"th") && !atBlockStart_)
            cursor_.insertText(QStringLiteral("\t")), ++shown_;
        else if (name == u"image")
            insertImage(hrefTarget(attributes), d_.textBlock == 0);
        // noteLink_ keeps the depth of the <a> just counted, so end can tell when that same link
        // closes.
        if (name == u"a" && attributes.value(QLatin1String("type")) == u"note") {
            noteLink_ = d_.note;
            noteKey_ = hrefTarget(attributes);
        }
        // The cursor's format is rebuilt from the depths after every start, so the next text picks
        // up bold, italic and the like.
        cursor_.setCharFormat(charFormat());
    }

    void end(QStringView name)
    {
        // An unmatched end tag never drives a counter below zero.
        if (int* counter = counterOf(name); counter && *counter > 0)
            --*counter;
        // The cover is placed in its own block where the outermost description ends, before any
        // body that follows. Its number is turned back into an id because insertImage works from
        // ids.
        if (name == u"description" && d_.description == 0) {
            if (coverId_ >= 0)
                insertImage(idOfNumber_.value(coverId_), true);
        } else if (name == u"binary") {
            storeImage();
        } else if (name == u"a" && noteLink_ > d_.note) {
            noteLink_ = 0;
            noteKey_.clear();
        } else if (name == u"title" && titleDepth_ > d_.title) {
            endSectionTitle();
        } else if (name == u"section") {
            endSection();
        }
        if (d_.description == 0)
            cursor_.setCharFormat(charFormat());
    }

    void characters(QStringView text)
    {
        if (d_.description > 0) {
            // The book title is gathered only from book-title inside title-info. The length is
            // checked before appending, so the title may pass kLongestTitle by one text chunk.
            if (d_.bookTitle > 0 && d_.titleInfo > 0 && bookTitle_.size() < kLongestTitle)
                bookTitle_ += text;
            return;
        }
        if (d_.binary > 0) {
            // Base64 text grows up to maxImageBase64. A chunk that would pass that limit makes the
            // binary unwanted: storeImage then drops it, and later chunks are skipped.
            if (binaryWanted_ && binary_.size() + text.size() <= limits_.maxImageBase64)
                binary_ += text.toLatin1();
            else
                binaryWanted_ = false;
            return;
        }
        // Text is shown only inside a text block of a body, so loose text between blocks is
        // dropped. The same text also feeds the title and note gatherers.
        if (d_.textBlock > 0 && bodies_ > 0) {
            if (titleDepth_ > 0)
                titleText_.add(text);
            if (!noteId_.isEmpty())
                noteText_.add(text);
            insertText(text);
        }
    }

    // The outline: titled sections of the text bodies, notes of the others.
    void startSection(QStringView id)
    {
        // Every section pushes a flag, listed or not, so each pop in endSection matches a push.
        // Only the first section with an id in a notes body opens a note; the sections nested in
        // it become part of that note's text.
        sections_.push_back(false);
        if (notesBody_ && noteId_.isEmpty() && !id.isEmpty()) {
            noteId_ = id.toString();
            // noteDepth_ is the stack size with this section on it. The note ends when the stack
            // shrinks below that size.
            noteDepth_ = sections_.size();
            noteText_.clear();
        }
    }

    void endSection()
    {
        if (sections_.empty())
            return;
        // listedSections_ counts the open listed sections and gives the outline level of the next
        // title: titled section, then untitled section, then titled section gives levels 0 and 1.
        if (sections_.back())
            --listedSections_;
        sections_.pop_back();
        // The note closes with its own section and is handed to the outline under its id.
        if (!noteId_.isEmpty() && sections_.size() < noteDepth_) {
            if (outline_)
                outline_->addNote(noteId_, noteText_.text());
            noteId_.clear();
        }
    }

    void startSectionTitle()
    {
        // The title's depth is kept so end can recognise this title's closing tag.
        titleDepth_ = d_.title;
        // titleStart_ waits for the title's first block, so the entry points at the heading and
        // not at the end of the block before it.
        titleStart_ = -1;
        titleText_.clear();
    }

    void endSectionTitle()
    {
        titleDepth_ = 0;
        // An empty title lists nothing, and a second title in a section that is already listed is
        // ignored.
        if (titleText_.isEmpty() || sections_.empty() || sections_.back())
            return;
        if (outline_)
            outline_->addEntry(titleText_.text(), listedSections_, titleStart_ < 0 ? cursor_.position() : titleStart_);
        sections_.back() = true;
        ++listedSections_;
    }

    // Runs of white space are one blank; none at the start of a block.
    void insertText(QStringView text)
    {
        // At a block start, "  a \n b" becomes "a b". lastWasSpace_ carries over between calls, so
        // a space that ends one chunk and one that starts the next still give one blank. A
        // no-break space counts as text.
        QString clean;
        clean.reserve(text.size());
        for (QChar c : text) {
            if (c.isSpace() && c != QChar(0xA0)) {
                if (!atBlockStart_ && !lastWasSpace_)
                    clean += u' ';
                lastWasSpace_ = true;
                continue;
            }
            clean += c;
            lastWasSpace_ = false;
            atBlockStart_ = false;
        }
        if (clean.isEmpty())
            return;
        // Once a block has passed kLongestBlock, it is continued in a new block with the same
        // formats.
        if (cursor_.block().length() > kLongestBlock) {
            cursor_.insertBlock(cursor_.blockFormat(), charFormat());
            firstBlockUsed_ = true;
        }
        shown_ += clean.size();
        // Text that would pass maxCharacters is not inserted, and full_ ends the loop in run.
        if (shown_ > limits_.maxCharacters) {
            full_ = true;
            return;
        }
        cursor_.insertText(clean);
    }

    void newBlock(const QTextBlockFormat& block, const QTextCharFormat& chars = {})
    {
        // A new document already holds one empty block. The first block reuses it, so no empty
        // line stands at the top.
        if (!firstBlockUsed_) {
            cursor_.setBlockFormat(block);
            firstBlockUsed_ = true;
        } else {
            cursor_.insertBlock(block);
        }
        cursor_.setCharFormat(chars.isValid() ? chars : charFormat());
        atBlockStart_ = true;
        lastWasSpace_ = false;
        // Each block counts as one shown character toward maxCharacters, for the separator it
        // adds.
        ++shown_;
        // The lines of a title are joined with a blank, and titleStart_ takes the position of the
        // title's first block.
        if (titleDepth_ > 0) {
            titleText_.add(u" "); // a title's lines make one line of the contents
            if (titleStart_ < 0)
                titleStart_ = cursor_.position();
        }
        if (!noteId_.isEmpty())
            noteText_.newLine();
    }

    QTextBlockFormat titleBlockFormat() const
    {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        f.setTopMargin(12);
        f.setBottomMargin(6);
        return f;
    }

    QTextCharFormat headingFormat(int size) const
    {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        f.setProperty(QTextFormat::FontSizeAdjustment, size);
        return f;
    }

    QTextBlockFormat blockFormatFor(QStringView name)
    {
        // Title and subtitle lines are centred headings at any nesting.
        if (d_.title > 0 || name == u"subtitle")
            return titleBlockFormat();
        QTextBlockFormat f;
        // The left margin is 40 per enclosing cite, plus a third of imageWidth inside an epigraph.
        // With the default width of 600, a verse in one cite inside an epigraph gets 40 + 200 + 60
        // = 300.
        int margin = d_.cite * kCiteMargin + (d_.epigraph > 0 ? limits_.imageWidth / 3 : 0);
        if (name == u"v") {
            margin += kVerseMargin;
            // Only the first verse of a stanza gets the top gap, because that verse clears
            // stanzaStart_.
            if (stanzaStart_)
                f.setTopMargin(8);
            stanzaStart_ = false;
        } else if (name == u"text-author") {
            f.setAlignment(Qt::AlignRight);
        } else if (d_.poem == 0) {
            f.setTextIndent(kParagraphIndent);
        }
        f.setLeftMargin(margin);
        f.setRightMargin(d_.cite > 0 ? kCiteMargin : 0);
        return f;
    }

    QTextCharFormat charFormat() const
    {
        QTextCharFormat f;
        if (d_.title > 0) {
            // A title outside any section gets size 3, a top-level section's title gets 2, and any
            // deeper one gets 1.
            f = headingFormat(d_.section == 0 ? 3 : d_.section == 1 ? 2 : 1);
        }
        if (d_.strong > 0)
            f.setFontWeight(QFont::Bold);
        if (d_.emphasis > 0 || d_.epigraph > 0)
            f.setFontItalic(true);
        if (d_.strike > 0)
            f.setFontStrikeOut(true);
        // A note link is superscript even without sup.
        if (d_.sup > 0 || noteLink_ > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (d_.sub > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // A note link without a '#' target stays superscript but links nowhere.
        if (noteLink_ > 0 && !noteKey_.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(outline::noteHref(noteKey_));
        }
        if (d_.code > 0)
            f.setFontFixedPitch(true);
        return f;
    }

    int imageNumber(const QString& id)
    {
        // Ids are numbered in the order they are first met, whether as the cover or in the text.
        // The same id always gets the same number, and an empty id gives -1.
        if (id.isEmpty())
            return -1;
        const auto it = imageNumbers_.constFind(id);
        if (it != imageNumbers_.cend())
            return it.value();
        const int n = int(imageNumbers_.size());
        imageNumbers_.insert(id, n);
        idOfNumber_.insert(n, id);
        return n;
    }

    void insertImage(const QString& id, bool ownBlock)
    {
        const int n = imageNumber(id);
        // Once maxImages placeholders are placed, further references add nothing.
        if (n < 0 || int(placed_.size()) >= limits_.maxImages)
            return;
        if (ownBlock) {
            QTextBlockFormat f;
            f.setAlignment(Qt::AlignHCenter);
            newBlock(f);
        }
        QTextImageFormat image;
        // The placeholder names a resource that is added only in placeImages. Its position is
        // recorded so it can be found then.
        image.setName(QStringLiteral("fb2img:%1").arg(n));
        placed_.push_back({cursor_.position(), n});
        cursor_.insertImage(image);
        atBlockStart_ = false;
        // The image takes one character in the document and counts toward maxCharacters.
        ++shown_;
    }

    void storeImage()
    {
        // Skips binaries that were never referenced or that grew too large.
        if (!binaryWanted_)
            return;
        binaryWanted_ = false;
        QImage image = QImage::fromData(QByteArray::fromBase64(binary_));
        binary_.clear();
        if (image.isNull())
            return;
        // Kept no bigger than needed for the widest view it may meet.
        if (image.width() > 2 * limits_.imageWidth)
            image = image.scaledToWidth(2 * limits_.imageWidth, Qt::SmoothTransformation);
        // The image is stored under the number its id got at its first reference.
        images_.insert(imageNumbers_.value(binaryId_), image);
    }

    // Pictures found get their resource and a size that fits the view; the others are dropped.
    void placeImages()
    {
        std::vector<qint64> removed;
        // Placements are handled from last to first, so removing one character never shifts a
        // position that is still to be handled.
        for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
            QTextCursor at(&document_);
            at.setPosition(it->position);
            // Selects the single object character of the placeholder.
            at.setPosition(it->position + 1, QTextCursor::KeepAnchor);
            const auto found = images_.constFind(it->number);
            if (found == images_.cend()) {
                // A placeholder whose binary never came is removed, and its position is passed to
                // the outline so later positions can be moved.
                at.removeSelectedText();
                removed.push_back(it->position);
                continue;
            }
            const QImage& image = found.value();
            const QString name = QStringLiteral("fb2img:%1").arg(it->number);
            document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
            QTextImageFormat format;
            format.setName(name);
            // The picture is shown no wider than imageWidth or than the image itself, with the
            // height kept in proportion: 1200x800 with imageWidth 600 shows at 600x400. The max
            // with 1 keeps both divisors above zero.
            const double width = std::min(image.width(), std::max(limits_.imageWidth, 1));
            format.setWidth(width);
            format.setHeight(width * image.height() / std::max(image.width(), 1));
            at.setCharFormat(format);
        }
        if (outline_) {
            // The outline gets the removed positions in ascending order.
            std::reverse(removed.begin(), removed.end()); // found from the end
            outline_->dropCharacters(removed);
        }
    }

    struct Placement {
        int position;
        int number;
    };

    QTextDocument& document_;
    QTextCursor cursor_;
    RenderLimits limits_;
    bool firstBlockUsed_ = false;
    bool atBlockStart_ = true;
    bool lastWasSpace_ = false;
    bool stanzaStart_ = false;
    bool bodyFirstChild_ = false;
    bool full_ = false;
    int bodies_ = 0;
    int noteLink_ = 0;
    // Counts the inserted text characters, plus one for each block and each image.
    qsizetype shown_ = 0;
    QString bookTitle_;
    // The number of the cover image, or -1 until one is found.
    int coverId_ = -1;
    QHash<QString, int> imageNumbers_;
    QHash<int, QString> idOfNumber_;
    QHash<int, QImage> images_;
    std::vector<Placement> placed_;
    QString binaryId_;
    QByteArray binary_;
    bool binaryWanted_ = false;
    // The outline being made, and where the reader is in it.
    outline::BookOutline* outline_;
    bool lastStartWasSection_ = false; // a title right after <section> is the section's
    bool notesBody_ = false;
    std::vector<bool> sections_;       // the open sections: listed in the outline or not
    int listedSections_ = 0;
    int titleDepth_ = 0;               // inside a listed section's title while > 0
    qint64 titleStart_ = -1;
    outline::TextGatherer titleText_{kLongestGatheredTitle};
    QString noteKey_;                  // the note the reference being read points to
    QString noteId_;                   // the note being read, empty outside notes
    size_t noteDepth_ = 0;
    outline::TextGatherer noteText_{outline::kLongestNote};
};

} // namespace

bool readFb2Into(QIODevice& device, QTextDocument& document, const RenderLimits& limits,
                 outline::BookOutline* outline)
{
    document.clear();
    // With undo off, the large insert keeps no undo history.
    document.setUndoRedoEnabled(false);
    if (outline)
        outline->clear();
    Fb2Stream in(device);
    Renderer renderer(document, limits, outline);
    return renderer.run(in);
}

} // namespace folianto::fb2
