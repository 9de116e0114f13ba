/*
 * Extracts the plain text of a catalogued book, a loose file or an entry of a zip, RAR or HA
 * archive, and streams it to the caller's sink. openBook fills an OpenedBook, which owns the
 * archive, the scratch folder and the device for the whole read. readBookText then chooses a
 * reader by the conversion flag, the name and the first megabyte: Word and HTML go through the
 * external converter, and the rest are read as RTF, zip as EPUB, FB2, or plain text in a detected
 * or stored code page. Each reader feeds Pieces, which must be finished to flush its remainder;
 * failures and caught exceptions return Failed with a reason.
 */
#include "search/BookText.h"

#include "catalogue/CatalogueRecord.h"
#include "engines/archive/HaDirectory.h"
#include "engines/archive/RarReader.h"
#include "engines/archive/Vzp.h"
#include "engines/codepage/CodePages.h"
#include "engines/epub/EpubText.h"
#include "engines/fb2/Fb2Stream.h"
#include "engines/rtf/RtfReader.h"
#include "reader/ArchiveExtract.h"
#include "reader/BookEncoding.h"
#include "reader/DocumentConverter.h"
#include "util/FileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <memory>

namespace folianto::search {

namespace {

constexpr qint64 kReadChunk = 1 << 20;     // bytes read from a book at a time
constexpr qsizetype kPieceLength = 1 << 16; // characters handed on at a time (about)
constexpr qsizetype kLongestCarry = 1 << 20; // a run without blanks longer than this is cut

bool isWordOrHtmlSuffix(const QString& name)
{
    static const QStringList suffixes{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"),
                                      QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("wri")};
    // Only the last suffix of the name is compared, lowercased.
    return suffixes.contains(QFileInfo(name).suffix().toLower());
}

bool asksForConversion(const QString& alter)
{
    return alter == catalogue::alter::WordToRtf || alter == catalogue::alter::WordToText;
}

// Gathers decoded text and hands it on in pieces that end after a blank or a line end.
class Pieces {
public:
    explicit Pieces(const TextSink& sink) : sink_(sink) {}
    void add(const QString& text)
    {
        carry_ += text;
        // Nothing is handed on until at least kPieceLength characters are waiting.
        if (carry_.size() < kPieceLength)
            return;
        qsizetype cut = carry_.size();
        // The cut moves back to just after the last whitespace, so no word is split across pieces.
        // Example: 70000 waiting characters with the last space at 69989 send 69990 and keep 10.
        while (cut > 0 && !carry_.at(cut - 1).isSpace())
            --cut;
        // With no whitespace at all, the text gathers up to kLongestCarry and is then handed on
        // whole, uncut.
        if (cut == 0) {
            if (carry_.size() < kLongestCarry)
                return;
            cut = carry_.size();
        }
        sink_(carry_.left(cut));
        carry_.remove(0, cut);
    }
    void finish()
    {
        if (!carry_.isEmpty())
            sink_(carry_);
        carry_.clear();
    }

private:
    // Only a reference is held, so the sink must outlive the Pieces.
    const TextSink& sink_;
    QString carry_;
};

// The opened book: a device over the book's bytes and the name its format is judged by.
struct OpenedBook {
    // Members are destroyed in reverse order, so the device goes before the zip and the scratch
    // folder it reads from.
    std::unique_ptr<archive::Vzp> zip; // the zip the device reads from
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<QIODevice> device;
    QString name;
};

std::unique_ptr<QTemporaryDir> privateScratch()
{
    const QString base = util::TempPath();
    // An empty configured temp path falls back to the system's temp folder; QTemporaryDir fills in
    // the XXXXXX.
    auto dir = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() + u'/' : base) +
                                               QStringLiteral("folianto-text-XXXXXX"));
    // Null when the folder could not be made.
    return dir->isValid() ? std::move(dir) : nullptr;
}

bool openZipEntry(const BookSource& source, OpenedBook& book, QString& why)
{
    book.zip = std::make_unique<archive::Vzp>();
    book.zip->setArchiveName(source.file);
    if (!book.zip->readDirectory()) {
        why = QStringLiteral("не zip-архив");
        return false;
    }
    // source.arc counts only listed entries, so unlisted ones are skipped without being counted.
    int index = 0;
    for (int i = 0; i < book.zip->count(); ++i) {
        const archive::VzpEntry& e = book.zip->entry(i);
        if (!e.isListed())
            continue;
        if (index++ != source.arc)
            continue;
        book.name = e.fileName;
        book.device = book.zip->openEntry(i);
        if (!book.device)
            why = QStringLiteral("запись архива не читается");
        return bool(book.device);
    }
    why = QStringLiteral("нет записи архива");
    return false;
}

bool openRarEntry(const BookSource& source, OpenedBook& book, QString& why)
{
    const archive::RarReader rar(source.file);
    const std::optional<QList<archive::RarEntry>> entries = rar.entries();
    if (!entries || source.arc < 0 || source.arc >= entries->size()) {
        why = QStringLiteral("нет записи архива");
        return false;
    }
    // The RAR entry is extracted into a scratch file, which the returned QFile reads.
    book.scratch = privateScratch();
    if (!book.scratch) {
        why = QStringLiteral("нет временной папки");
        return false;
    }
    book.name = entries->at(source.arc).displayName;
    const QString target = book.scratch->filePath(QStringLiteral("entry"));
    if (rar.extract(source.arc, target) != archive::RarReader::Result::Done) {
        why = QStringLiteral("запись архива не читается");
        return false;
    }
    auto file = std::make_unique<QFile>(target);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    book.device = std::move(file);
    return true;
}

// Only stored HA entries can be read: their bytes lie in the archive as they are.
bool openHaEntry(const BookSource& source, OpenedBook& book, QString& why)
{
    QFile file(source.file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QList<archive::HaEntry>> entries = archive::HaDirectory::read(file);
    if (!entries || source.arc < 0 || source.arc >= entries->size()) {
        why = QStringLiteral("нет записи архива");
        return false;
    }
    const archive::HaEntry& e = entries->at(source.arc);
    // Compressed entries and failed seeks both end here; a stored entry's bytes are read whole
    // into a memory buffer.
    if (!e.stored() || !file.seek(e.dataOffset)) {
        why = QStringLiteral("сжатая запись HA");
        return false;
    }
    book.name = e.displayName;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file.read(e.unpackedSize));
    // Fewer bytes than the unpacked size means the archive ends early.
    if (buffer->size() != e.unpackedSize) {
        why = QStringLiteral("архив обрезан");
        return false;
    }
    buffer->open(QIODevice::ReadOnly);
    book.device = std::move(buffer);
    return true;
}

bool openBook(const BookSource& source, OpenedBook& book, QString& why)
{
    // The archive kind is judged from the file's path; a plain file is opened directly and named
    // by its own path.
    switch (reader::archiveKindOf(source.file)) {
    case reader::ArchiveKind::Zip:
        return openZipEntry(source, book, why);
    case reader::ArchiveKind::Rar:
        return openRarEntry(source, book, why);
    case reader::ArchiveKind::Ha:
        return openHaEntry(source, book, why);
    case reader::ArchiveKind::None:
        break;
    }
    auto file = std::make_unique<QFile>(source.file);
    if (!file->open(QIODevice::ReadOnly)) {
        why = file->errorString();
        return false;
    }
    book.name = source.file;
    book.device = std::move(file);
    return true;
}

QByteArray readRest(QIODevice& device, QByteArray head)
{
    // head is taken by value, so the caller's bytes move in and the rest of the device is appended
    // to them.
    head += device.readAll();
    return head;
}

void readFb2(QIODevice& device, const QByteArray& head, Pieces& pieces)
{
    // A sequential device cannot go back to the head: the book is then read whole.
    QBuffer buffer;
    QIODevice* from = &device;
    // A seekable device is rewound so the stream rereads the head from the device without copying
    // the whole book into memory.
    if (device.isSequential() || !device.seek(0)) {
        buffer.setData(readRest(device, head));
        buffer.open(QIODevice::ReadOnly);
        from = &buffer;
    }
    fb2::Fb2Stream stream(*from);
    // Characters inside binary elements are embedded data and are skipped by depth; every other
    // closing element ends a line.
    int binaryDepth = 0;
    while (stream.readNext()) {
        QXmlStreamReader& xml = stream.xml();
        if (xml.isStartElement() && xml.name() == QLatin1String("binary"))
            ++binaryDepth;
        else if (xml.isEndElement() && xml.name() == QLatin1String("binary"))
            binaryDepth = std::max(0, binaryDepth - 1);
        else if (xml.isEndElement())
            pieces.add(QStringLiteral("\n"));
        else if (xml.isCharacters() && binaryDepth == 0)
            pieces.add(xml.text().toString());
    }
}

void readPlain(QIODevice& device, QByteArray bytes, const QString& storedCode, Pieces& pieces)
{
    // Without a stored code, one is detected from the first 3001 bytes.
    const QString code = storedCode.isEmpty() ? reader::detectOemCode(bytes.left(3001), false) : storedCode;
    std::optional<QStringDecoder> unicode;
    if (reader::isUnicodeCode(code)) {
        const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        // A byte-order mark picks UTF-16, otherwise UTF-8; the one stateful decoder is kept across
        // chunks, so a character split between reads still decodes whole.
        unicode.emplace(utf16 ? QStringConverter::Utf16 : QStringConverter::Utf8);
    }
    while (!bytes.isEmpty()) {
        // Other codes are recoded and decoded chunk by chunk, each chunk on its own.
        pieces.add(unicode ? unicode->decode(bytes) : codepage::fromCp1251(reader::recodeToWindows(bytes, code)));
        bytes = device.read(kReadChunk);
    }
}

// A book that is a zip is read as an EPUB: from its file when it is one, else from the bytes of
// its archive entry. Failed when it is not an EPUB, is damaged or encrypted.
bool readEpub(const BookSource& source, OpenedBook& book, QByteArray head, Pieces& pieces, QString& why)
{
    epub::EpubArchive archive;
    // A loose file is opened by path; an entry of an archive is read whole into memory first.
    const bool inArchive = reader::archiveKindOf(source.file) != reader::ArchiveKind::None;
    const bool opened = !inArchive ? archive.open(source.file)
                                                 : archive.openBytes(readRest(*book.device, std::move(head)));
    const epub::EpubResult result =
        opened ? epub::readEpubText(archive, [&pieces](const QString& piece) { pieces.add(piece); })
               : epub::EpubResult::Damaged;
    if (result == epub::EpubResult::Encrypted)
        why = QStringLiteral("книга EPUB зашифрована");
    else if (result == epub::EpubResult::Damaged)
        why = QStringLiteral("книга EPUB повреждена или это не EPUB");
    // A book read only in part still counts as read.
    return result == epub::EpubResult::Shown || result == epub::EpubResult::Partly;
}

TextResult readConverted(OpenedBook& book, const TextSink& sink, QString& why, reader::DocumentConverter& converter)
{
    // A RAR entry already has a scratch folder from extraction; any other book gets one here.
    if (!book.scratch)
        book.scratch = privateScratch();
    if (!book.scratch) {
        why = QStringLiteral("нет временной папки");
        return TextResult::Failed;
    }
    QString path = book.scratch->filePath(QStringLiteral("book.") + QFileInfo(book.name).suffix());
    QFile copy(path);
    // The whole book is written to the scratch copy; an open, write or flush failure fails the
    // read.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(book.device->readAll()) < 0 || !copy.flush()) {
        why = copy.errorString();
        return TextResult::Failed;
    }
    copy.close();
    if (!converter.ConvertWithWord(path, false, true, book.scratch->path())) {
        why = QStringLiteral("документ не преобразуется");
        return TextResult::Failed;
    }
    // The converted text is read back from the same path the copy was written to.
    QFile text(path);
    if (!text.open(QIODevice::ReadOnly)) {
        why = text.errorString();
        return TextResult::Failed;
    }
    Pieces pieces(sink);
    // The converted text has no stored code, so its code is always detected.
    readPlain(text, text.read(kReadChunk), QString(), pieces);
    pieces.finish();
    return TextResult::Read;
}

} // namespace

bool needsConversion(const BookSource& source)
{
    // Decided before opening: a conversion flag, or a loose file with a Word or HTML suffix; an
    // archive entry's own name is checked after opening.
    return asksForConversion(source.alter) ||
           (reader::archiveKindOf(source.file) == reader::ArchiveKind::None && isWordOrHtmlSuffix(source.file));
}

TextResult readBookText(const BookSource& source, const TextSink& sink, QString* why,
                        reader::DocumentConverter* converter)
{
    QString reason;
    OpenedBook book;
    // Every failure passes through here, getting a default reason when none was set.
    const auto failed = [&] {
        if (why)
            *why = reason.isEmpty() ? QStringLiteral("файл не читается") : reason;
        return TextResult::Failed;
    };
    // Returns before any file is opened when a conversion is needed and no converter is given.
    if (needsConversion(source) && !converter)
        return TextResult::NeedsConversion;
    try {
        if (!openBook(source, book, reason))
            return failed();
        if (asksForConversion(source.alter) || isWordOrHtmlSuffix(book.name)) {
            if (!converter)
                return TextResult::NeedsConversion;
            const TextResult result = readConverted(book, sink, reason, *converter);
            return result == TextResult::Failed ? failed() : result;
        }
        QIODevice& device = *book.device;
        // The first megabyte decides the format, and the chosen reader goes on from there with it.
        QByteArray head = device.read(kReadChunk);
        Pieces pieces(sink);
        // RTF, known by suffix or by content, is read whole and turned into plain text in one
        // piece.
        if (QFileInfo(book.name).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 ||
            rtf::looksLikeRtf(head)) {
            pieces.add(rtf::rtfPlainText(readRest(device, std::move(head))));
        } else if (head.startsWith("PK\x03\x04")) {
            if (!readEpub(source, book, std::move(head), pieces, reason))
                return failed();
        } else if (fb2::looksLikeFb2(QByteArrayView(head).first(std::min<qsizetype>(head.size(), 4096)))) {
            readFb2(device, head, pieces);
        } else {
            readPlain(device, std::move(head), source.oem, pieces);
        }
        // Flushes whatever text is still held back after the last cut.
        pieces.finish();
        return TextResult::Read;
    } catch (const std::exception& e) {
        // An exception's message becomes the reason, decoded as local 8-bit text.
        reason = QString::fromLocal8Bit(e.what());
        return failed();
    }
}

} // namespace folianto::search
