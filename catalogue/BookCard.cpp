/*
 * Drives the book card over one catalogue row. beginNew appends a row, or beginEdit puts the
 * current one in edit; bindDataAwareControls then fills the title, author and comment controls and
 * writes each later change straight into the row while it is in edit. locateFile asks the
 * listEntries service for the file and its archive entries and fills CbArc, and the button
 * handlers work through it and the other services. result() gathers what the controls map
 * themselves, and writeCardResult applies that to the row still in edit, leaving the post to the
 * caller. The free helpers keep a QComboBox of distinct topics in collation order.
 */
#include "catalogue/BookCard.h"

#include "catalogue/BookCardLink.h"
#include "catalogue/BookCardPage.h"
#include "catalogue/CatalogueRecord.h"
#include "util/WaitCursor.h"
#include "engines/table/Collation.h"
#include "engines/table/Dataset.h"
#include "util/FileSystem.h"
#include "util/Interaction.h"
#include "util/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <map>

namespace folianto::catalogue {

QString BookCard::newCaption() { return QStringLiteral("Добавление книги в библиотеку"); }
QString BookCard::editCaption() { return QStringLiteral("Редактирование свойств книги"); }
QString BookCard::openBookEntryQuestion()
{
    return QStringLiteral("Новый файл откроется после закрытия текущего!\rДо тех пор размер и следы чтения файла - старые!");
}

QString BookCard::zipCaption() { return QStringLiteral("Упаковка файла в Zip-архив"); }
QString BookCard::readOnlySourceName() { return QStringLiteral("Исходный файл только для чтения"); }
QString BookCard::deleteZippedQuestion(const QString& file)
{
    return QStringLiteral("Удалить файл ") + file + QStringLiteral(" ?");
}
QString BookCard::cannotDeleteSourceText() { return QStringLiteral("Не могу удалить файл-источник!"); }

// Item 0 stands for any code not matched below, including an empty one; oemOfDecodingItem(0) gives
// back an empty code, so an unknown code shown here is written back as empty.
int BookCard::decodingItemOf(const QString& oem)
{
    if (oem == oem::Dos)
        return 1;
    if (oem == oem::Koi)
        return 2;
    if (oem == oem::Win)
        return 3;
    if (oem == oem::Unicode)
        return 4;
    return 0;
}

QString BookCard::oemOfDecodingItem(int item)
{
    switch (item) {
    case 1: return oem::Dos;
    case 2: return oem::Koi;
    case 3: return oem::Win;
    case 4: return oem::Unicode;
    default: return {};
    }
}

// Parented to the page, so the card lives as long as its controls.
BookCard::BookCard(BookCardPage& page, table::Dataset& ds, BookCardServices services)
    : QObject(&page), page_(page), ds_(ds), services_(std::move(services))
{
    connect(page_.ButFile, &QToolButton::clicked, this, [this] { ButFileClick(); });
    connect(page_.ButTopic, &QToolButton::clicked, this, [this] { ButTopicClick(); });
    connect(page_.ButZip, &QToolButton::clicked, this, [this] { ButZipClick(); });
}

bool BookCard::isOpenBookRow() const
{
    return ds_.asString(field::Cur) == mark::OpenBook;
}

void BookCard::beginNew(const QString& file, const QString& defaultTopic)
{
    isNew_ = true;
    ds_.append(); // the new-row defaults come with it
    // An empty service default falls back to the author the row received on append;
    // takeFb2Description later lets a FictionBook author fill the edit only when defaultAuthor_
    // ends up empty.
    defaultAuthor_ = services_.defaultAuthor.isEmpty() ? ds_.asString(field::Author) : services_.defaultAuthor;
    // For the topic the fallback is the caller's defaultTopic; only an empty result lets a
    // FictionBook genre set the topic.
    defaultTopic_ = services_.defaultTopic.isEmpty() ? defaultTopic : services_.defaultTopic;
    ds_.setValue(field::FileName, file);
    page_.setTopicText(defaultTopic);
    bindDataAwareControls();
    if (!file.isEmpty())
        takeFb2Description(file);
}

void BookCard::beginEdit()
{
    isNew_ = false;
    defaultAuthor_ = services_.defaultAuthor;
    defaultTopic_ = services_.defaultTopic;
    page_.ButFile->setVisible(!isOpenBookRow()); // the open book's link stays
    const QString alter = ds_.asString(field::Alter);
    page_.setDecoding(decodingItemOf(ds_.asString(field::Oem)));
    page_.ChAlter->setChecked(alter == alter::External);
    page_.ChRtf->setChecked(alter == alter::WordToRtf);
    page_.ChTxt->setChecked(alter == alter::WordToText);
    // The link and entry at opening let writeCardResult tell whether either changed, in which case
    // the reading traces are cleared.
    oldLink_ = ds_.asString(field::FileName);
    oldEntry_ = ds_.asInt(field::Arc);
    ds_.edit();
    page_.setTopicText(ds_.asString(field::Topic));
    bindDataAwareControls();
}

void BookCard::bindDataAwareControls()
{
    auto bindLine = [this](QLineEdit* edit, const QString& name) {
        // A positive declared size caps the edit so typed text fits the column; otherwise the edit
        // keeps its own limit.
        const table::FieldDef& def = ds_.fieldDef(ds_.fieldIndex(name));
        if (def.size > 0)
            edit->setMaxLength(def.size);
        // The text is set before the handler is connected, so filling the edit does not write back
        // into the row.
        edit->setText(ds_.asString(name));
        connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
            // Writes only while the dataset is editing; after post or cancel a change to the
            // control leaves the row alone.
            if (ds_.isEditing())
                ds_.setValue(name, text);
        });
    };
    bindLine(page_.DBEBook, field::BookName);
    bindLine(page_.DBEAuthor, field::Author);
    page_.DBMComment->setPlainText(ds_.asString(field::Comment));
    connect(page_.DBMComment, &QPlainTextEdit::textChanged, this, [this] {
        if (ds_.isEditing())
            ds_.setValue(field::Comment, page_.DBMComment->toPlainText());
    });
    showLink();
}

void BookCard::showLink()
{
    page_.setLinkText(ds_.asString(field::FileName));
}

QString BookCard::lookUpFile()
{
    CardFileEntries entries;
    // Without the service the entries stay empty: no entry list, and the file shows as not found.
    if (services_.listEntries)
        entries = services_.listEntries(ds_);
    QComboBox* arc = page_.CbArc;
    arc->clear();
    arc->addItems(entries.items);
    arc->setVisible(!entries.items.isEmpty());
    arc->setEnabled(entries.dropDown);
    if (!entries.items.isEmpty())
        arc->setCurrentIndex(std::clamp(entries.selected, 0, int(entries.items.size()) - 1));
    page_.setFileFound(!entries.found.isEmpty());
    showLink(); // the look-up may have written the found path back
    return entries.found;
}

QString BookCard::locateFile()
{
    // A found path that the look-up writes back is no change of the user's: it must not
    // clear the reading traces. A link the user chose stays a change, rewritten or not.
    const bool userKeptLink = ds_.asString(field::FileName) == oldLink_;
    const QString found = lookUpFile();
    if (userKeptLink)
        oldLink_ = ds_.asString(field::FileName);
    return found;
}

void BookCard::updateZipButton()
{
    // Packing is offered only for a located single file: no entry list shown, a non-empty link
    // found on disk, and not the open book's row.
    page_.ButZip->setVisible(page_.CbArc->isHidden() && !ds_.asString(field::FileName).isEmpty()
                             && page_.fileFound() && !isOpenBookRow());
}

void BookCard::prepareShow()
{
    if (page_.DBEBook->isEnabled())
        page_.DBEBook->setFocus();
    updateZipButton();
}

bool BookCard::okAllowed() const
{
    // Title and author may be empty; only the link is checked.
    return !ds_.asString(field::FileName).isEmpty();
}

BookCardResult BookCard::result() const
{
    BookCardResult r;
    r.topic = page_.topicText();
    r.topicDropDown = page_.topicDropDown();
    r.decoding = page_.decoding();
    // The checks run in order and the last checked one wins, so with several checked External
    // beats WordToText, which beats WordToRtf; none checked leaves alter empty.
    if (page_.ChRtf->isChecked())
        r.alter = alter::WordToRtf;
    if (page_.ChTxt->isChecked())
        r.alter = alter::WordToText;
    if (page_.ChAlter->isChecked())
        r.alter = alter::External;
    // An empty entry box leaves entry as nullopt, which writeCardResult turns into a null Arc.
    if (page_.CbArc->count() > 0)
        r.entry = page_.CbArc->currentIndex();
    r.isNew = isNew_;
    r.oldLink = oldLink_;
    r.oldEntry = oldEntry_;
    return r;
}

void writeCardResult(table::Dataset& ds, const BookCardResult& r)
{
    ds.setValue(field::Topic, r.topic);
    ds.setValue(field::Oem, BookCard::oemOfDecodingItem(r.decoding));
    ds.setValue(field::Alter, r.alter);

    if (!r.entry) {
        ds.setNull(field::Arc);
    } else {
        // The open book's entry changes only when the user agrees to read the new one later.
        const bool openBookRow = ds.asString(field::Cur) == mark::OpenBook;
        // Any other row takes the entry at once; the open book's row takes it only when it differs
        // from the entry at opening and the user confirms, otherwise the row keeps its entry.
        if (!openBookRow || (*r.entry != r.oldEntry && util::interaction().confirm(BookCard::openBookEntryQuestion())))
            ds.setValue(field::Arc, *r.entry);
    }

    // Runs after Arc is written, so the final link and entry are compared with those the card
    // opened with; a new row has no traces to clear.
    if (!r.isNew && (ds.asString(field::FileName) != r.oldLink || ds.asInt(field::Arc) != r.oldEntry)) {
        for (const QString& name : {field::First, field::Percent, field::Last, field::Pos, field::Oem})
            ds.setNull(name);
    }
}

void BookCard::cancel()
{
    // Cancelling an insert drops the appended row; with no edit in progress there is nothing to
    // undo.
    if (ds_.isEditing())
        ds_.cancel();
}

void BookCard::ButFileClick()
{
    // An empty result means the dialog was cancelled or a similar link was refused; the file is
    // still located afterwards so the link display and entry list follow the row.
    const QString file = ChooseBookFile(ds_, {}, services_.warnSimilarLink);
    if (!file.isEmpty()) {
        ds_.setValue(field::FileName, file);
        takeFb2Description(file);
    }
    locateFile();
    updateZipButton();
}

void BookCard::takeFb2Description(const QString& file)
{
    // Without the service, or when it returns no description, nothing changes.
    const auto description = services_.bookDescription ? services_.bookDescription(file) : std::nullopt;
    if (!description)
        return;
    // Through the controls, which write into the row.
    if (!description->title.isEmpty())
        page_.DBEBook->setText(description->title);
    // A default author or topic wins over the book's own; the genre is cut to the Topic field's
    // size.
    if (defaultAuthor_.isEmpty() && !description->author.isEmpty())
        page_.DBEAuthor->setText(description->author);
    if (defaultTopic_.isEmpty() && !description->genre.isEmpty())
        page_.setTopicText(description->genre.left(ds_.fieldDef(ds_.fieldIndex(field::Topic)).size));
    // The series into an empty comment; a comment the user wrote stays.
    const QString series = description->seriesComment();
    if (!series.isEmpty() && page_.DBMComment->toPlainText().isEmpty())
        page_.DBMComment->setPlainText(series);
    // The entry described, in the row for the entry list filled later and in the list shown now.
    if (description->archiveEntry >= 0) {
        // Written into the row even when CbArc does not yet hold that many items; the list index
        // is set only when it is in range.
        ds_.setValue(field::Arc, description->archiveEntry);
        if (description->archiveEntry < page_.CbArc->count())
            page_.CbArc->setCurrentIndex(description->archiveEntry);
    }
}

void BookCard::ButZipClick()
{
    // Only a file the look-up finds can be packed; an empty result or a missing service ends here.
    const QString file = locateFile();
    if (file.isEmpty() || !services_.zipFile)
        return;
    util::FileDialogRequest request;
    request.caption = zipCaption();
    request.filter = QStringLiteral("Zip archive (*.zip *.ZIP)");
    request.defaultSuffix = QStringLiteral("zip");
    request.mustExist = false;
    // Suggested target: the file's own path with a .zip extension when util::EnsureWritable
    // accepts the file, otherwise a name in the file's folder built from readOnlySourceName.
    request.directory = util::EnsureWritable(file)
        ? util::changeExtension(file, QStringLiteral(".zip"))
        : util::joinPath(util::folderOfPath(file, util::Trailing::Drop), readOnlySourceName());
    const QString archive = util::interaction().saveFileName(request);
    // A cancelled save dialog or a failed pack leaves the row linked to the source file.
    if (archive.isEmpty() || !services_.zipFile(file, archive, page_.Prb))
        return;
    ds_.setValue(field::FileName, util::nativeSeparators(archive));
    // The link now differs from oldLink_ unless oldLink_ already named the archive, so locateFile
    // leaves oldLink_ alone and OK counts the switch as a link change that clears the traces.
    locateFile();
    updateZipButton();
    if (!util::interaction().confirm(deleteZippedQuestion(file)))
        return;
    // The row must name the archive on disk before the file goes, or cancelling the card
    // would leave it linked to a deleted file.
    try {
        ds_.post();
        // Putting the row back in edit right after the post keeps it editable for the rest of the
        // card; if either call throws, the source file is kept.
        ds_.edit();
    } catch (const std::exception&) {
        util::interaction().message(cannotDeleteSourceText(), util::MessageKind::Warning);
        return;
    }
    // A failed removal only warns, since the row already names the archive.
    if (!QFile::remove(file))
        util::interaction().message(cannotDeleteSourceText(), util::MessageKind::Warning);
}

void BookCard::ButTopicClick()
{
    if (!services_.rebuildTopics)
        return;
    page_.window()->repaint();
    // A nullopt from the service leaves the topic list as it was.
    if (const auto topics = services_.rebuildTopics())
        page_.setTopicList(topics);
}

bool addTopicToCache(QComboBox& cache, const QString& topic)
{
    // at starts past the end, so a topic that sorts after every item is appended.
    int at = cache.count();
    for (int i = 0; i < cache.count(); ++i) {
        const int order = table::compareText(topic, cache.itemText(i), true);
        // The compare ignores case, and textEquals must also agree before the topic counts as
        // present; an equal order without it neither returns nor sets the position.
        if (order == 0 && table::textEquals(topic, cache.itemText(i), true))
            return false;
        // Only the first greater item sets the position, and the loop goes on looking for a
        // duplicate. Example: cache Art, Poetry and topic History: Art compares less, Poetry
        // greater, so at is 1 and History goes between them.
        if (order < 0 && at == cache.count())
            at = i;
    }
    cache.insertItem(at, topic);
    return true;
}

QStringList topicsIn(const QComboBox& cache)
{
    QStringList topics;
    for (int i = 0; i < cache.count(); ++i)
        topics.append(cache.itemText(i));
    return topics;
}

QStringList RebuildTopicCache(const table::Dataset& ds, QComboBox& cache)
{
    util::WaitCursor wait;
    // Keyed by the case-blind collation key: one pass over the rows, sorted as it goes, the
    // first spelling of each topic kept.
    std::map<QByteArray, QString> distinct;
    // A second cursor walks the rows apart from the catalogue's own cursor.
    auto rows = ds.clone();
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString topic = rows->asString(field::Topic);
        if (!topic.isEmpty())
            distinct.try_emplace(table::collationKey(topic, true), topic);
    }
    QStringList topics;
    topics.reserve(qsizetype(distinct.size()));
    for (const auto& [key, topic] : distinct)
        topics.append(topic);
    // The cache is refilled from the sorted list, replacing whatever it held.
    cache.clear();
    cache.addItems(topics);
    return topics;
}

} // namespace folianto::catalogue
