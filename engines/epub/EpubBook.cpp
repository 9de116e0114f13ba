/*
 * Shows an EPUB in a QTextDocument. It reads the container document to find the package, reads the
 * package, keeps the distinct content documents of the spine, and refuses a book whose content is
 * encrypted. It then feeds each spine document to an XhtmlRenderer and builds the outline of
 * contents and notes from what the renderer recorded. looksLikeEpub and readDescription make
 * lighter checks under small archive limits. The result is Damaged when no document shows,
 * Encrypted, Partly when a document or the budget fell short, and Shown otherwise.
 */
#include "engines/epub/EpubBook.h"

#include "engines/epub/EpubContents.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextDocument>

namespace folianto::epub {

namespace {

constexpr qint64 kHeadBytes = 64;
// A zip local file header is 30 bytes long before the name. A stored first member named mimetype
// therefore puts its name at byte 30 and its content soon after, inside the 64-byte head.
constexpr qint64 kMimetypeAt = 30; // after the zip's local header of the first member

// Small limits for the description: it needs only the container and the package.
ArchiveLimits descriptionLimits()
{
    ArchiveLimits limits;
    limits.memberBytes = 4 << 20;
    limits.totalBytes = 8 << 20;
    return limits;
}

struct Opened {
    QString opfPath;
    Package package;
};

// Each step returns nothing on failure, so one missing or unreadable piece fails the whole open.
std::optional<Opened> openPackage(EpubArchive& archive)
{
    const std::optional<QByteArray> container = archive.read(QString::fromLatin1(kContainerPath));
    if (!container)
        return std::nullopt;
    const QString opfPath = packagePath(*container);
    if (opfPath.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> opf = archive.read(opfPath);
    if (!opf)
        return std::nullopt;
    std::optional<Package> package = readPackage(*opf, opfPath);
    if (!package)
        return std::nullopt;
    return Opened{opfPath, std::move(*package)};
}

// Encrypted when encryption.xml names a content document (an obfuscated font does not count)
// or the zip stores one with a password.
bool contentEncrypted(EpubArchive& archive, const QStringList& spine)
{
    QSet<QString> named;
    // Without an encryption document, only the zip's own encryption flags are checked.
    if (const std::optional<QByteArray> encryption = archive.read(QString::fromLatin1(kEncryptionPath))) {
        const QStringList members = encryptedMembers(*encryption);
        named = QSet<QString>(members.cbegin(), members.cend());
    }
    for (const QString& member : spine) {
        if (named.contains(member) || archive.encrypted(member))
            return true;
    }
    return false;
}

// The book's contents and the texts of its notes, once its documents are shown.
void fillOutline(EpubArchive& archive, const Package& package, const XhtmlRenderer& renderer,
                 outline::BookOutline& outline)
{
    bool isNav = false;
    // isNav chooses the parser: a navigation document or an NCX.
    if (const std::optional<QString> member = contentsMember(package, isNav)) {
        if (const std::optional<QByteArray> bytes = archive.read(*member))
            addContents(outline, isNav ? readNavContents(*bytes, *member) : readNcxContents(*bytes, *member),
                        renderer.anchorPositions());
    }
    const QHash<QString, QSet<QString>>& targets = renderer.noteTargets();
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        // Each document holding note targets is read again, which spends budget again, and its
        // notes are stored under combined anchor names.
        const std::optional<QByteArray> xhtml = archive.read(it.key());
        if (!xhtml)
            continue;
        const QHash<QString, QString> texts = noteTexts(*xhtml, it.value());
        for (auto text = texts.cbegin(); text != texts.cend(); ++text)
            outline.addNote(anchorName(it.key(), text.key()), text.value());
    }
}

bool isContentDocument(const QString& mediaType)
{
    // A spine item missing from the manifest gets an empty media type from the lookup and is kept.
    return mediaType.isEmpty() || mediaType == u"application/xhtml+xml" || mediaType == u"text/html"
        || mediaType == u"application/x-dtbook+xml" || mediaType == u"text/x-oeb1-document";
}

} // namespace

bool looksLikeEpub(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kHeadBytes);
    if (!head.startsWith("PK\x03\x04"))
        return false;
    // This is the fast path. Otherwise the zip is opened to look for a package path, for archives
    // whose first member is not the mimetype file.
    if (head.mid(kMimetypeAt, 8) == "mimetype" && head.indexOf("application/epub+zip", kMimetypeAt) > 0)
        return true;
    // The file is closed before libzip opens the same path.
    file.close();
    EpubArchive archive(descriptionLimits());
    if (!archive.open(path))
        return false;
    const std::optional<QByteArray> container = archive.read(QString::fromLatin1(kContainerPath));
    return container && !packagePath(*container).isEmpty();
}

EpubResult readEpubInto(const QString& path, QTextDocument& document, const RenderLimits& limits,
                        const ArchiveLimits& archiveLimits, outline::BookOutline* outline)
{
    EpubArchive archive(archiveLimits);
    if (!archive.open(path)) {
        // Both are cleared here too, so nothing of an earlier book remains when the zip will not
        // open.
        document.clear();
        if (outline)
            outline->clear();
        return EpubResult::Damaged;
    }
    return readEpubInto(archive, document, limits, outline);
}

ContentDocuments contentDocuments(EpubArchive& archive)
{
    std::optional<Opened> opened = openPackage(archive);
    if (!opened)
        return {EpubResult::Damaged, {}, {}};
    Package& package = opened->package;
    QHash<QString, QString> mediaTypes; // by member
    for (const ManifestItem& item : package.manifest)
        mediaTypes.insert(item.path, item.mediaType);
    QStringList spine;
    QSet<QString> taken;
    for (const QString& member : package.spine) {
        // Keeps each spine member once, in spine order, and drops items that are not content
        // documents, such as pictures.
        if (isContentDocument(mediaTypes.value(member)) && !taken.contains(member)) {
            taken.insert(member);
            spine.append(member);
        }
    }
    if (contentEncrypted(archive, spine))
        return {EpubResult::Encrypted, {}, {}};
    return {EpubResult::Shown, spine, std::move(package)};
}

EpubResult readEpubInto(EpubArchive& archive, QTextDocument& document, const RenderLimits& limits,
                        outline::BookOutline* outline)
{
    document.clear();
    // With undo turned off, the document keeps no undo record of the inserted text.
    document.setUndoRedoEnabled(false);
    if (outline)
        outline->clear();
    const ContentDocuments content = contentDocuments(archive);
    if (content.result != EpubResult::Shown)
        return content.result;
    const QStringList& spine = content.members;
    const Package& package = content.package;

    bool whole = true;
    int shownDocuments = 0;
    {
        // The renderer's loader reads through the same archive, so pictures and other resources
        // draw on the same budget.
        XhtmlRenderer renderer(document, limits, [&archive](const QString& member) { return archive.read(member); });
        for (const QString& member : spine) {
            const std::optional<QByteArray> xhtml = archive.read(member);
            if (!xhtml) {
                whole = false; // named but missing, damaged or too big: the others still show
                continue;
            }
            ++shownDocuments;
            // A failed document makes the book partial. Reading stops only when the renderer
            // reports itself full.
            if (!renderer.addDocument(*xhtml, member)) {
                whole = false;
                if (renderer.full())
                    break;
            }
        }
        renderer.finish();
        // The outline is built after finish, from the renderer's anchor positions and note
        // targets, and only when some document showed.
        if (outline && shownDocuments > 0)
            fillOutline(archive, package, renderer, *outline);
    }
    if (shownDocuments == 0) {
        document.clear();
        return EpubResult::Damaged;
    }
    // Any refusal for want of budget, during rendering or while building the outline, turns Shown
    // into Partly.
    return whole && !archive.budgetSpent() ? EpubResult::Shown : EpubResult::Partly;
}

std::optional<Metadata> readDescription(EpubArchive& archive)
{
    const std::optional<Opened> opened = openPackage(archive);
    if (!opened)
        return std::nullopt;
    // Only the metadata is returned; the spine is neither filtered nor checked for encryption
    // here.
    return opened->package.metadata;
}

std::optional<Metadata> readDescription(const QString& path)
{
    EpubArchive archive(descriptionLimits());
    if (!archive.open(path))
        return std::nullopt;
    return readDescription(archive);
}

} // namespace folianto::epub
