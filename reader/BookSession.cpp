/*
 * Runs the open and close of one book against the catalogue's dataset. Opening sets the open flag,
 * finds the file, unpacks an archive into the work folder and runs the converter when the row asks
 * for it. It then either launches the external program or has the loader fill the reading views;
 * only a book shown in a view gets the open-book mark on its row. Closing marks the current row as
 * returning, finds the open book's row, writes position, percent and dates there, clears the
 * views, deletes the unpacked copy and makes the returning row current again. state_ is handed by
 * reference to the loader, so both share the open flag and book file.
 */
#include "reader/BookSession.h"

#include "catalogue/CatalogueRecord.h"
#include "reader/BookContent.h"
#include "util/WaitCursor.h"
#include "util/Clock.h"
#include "util/FileSystem.h"
#include "util/Interaction.h"
#include "util/Paths.h"
#include "util/Shell.h"
#include "util/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

namespace folianto::reader {

namespace field = catalogue::field;
namespace mark = catalogue::mark;
namespace alter = catalogue::alter;

namespace {

QString workFolderCreationFailure() { return QStringLiteral("Невозможно создать временную папку !"); }

QString unshowableQuestion()
{
    return QStringLiteral("Программа не может показать файл этого вида. Открыть его внешней программой?");
}

bool sameFolder(const QString& a, const QString& b)
{
    // Empty paths never match, so a file with no folder or an unset work folder never leads to a
    // deletion.
    return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

// state_ is declared before loader_, so the loader is handed an already constructed state; the
// default converter converts nothing.
BookSession::BookSession(catalogue::Catalogue& catalogue, ReadingViews& views, PageList& pages, BookSessionHost& host)
    : catalogue_(catalogue), views_(views), pages_(pages), host_(host),
      loader_(std::make_unique<BookTextLoader>(catalogue.Ds(), state_, views, pages)),
      converter_(std::make_unique<NoDocumentConverter>())
{
}

BookSession::~BookSession() = default;

void BookSession::setConverter(std::unique_ptr<DocumentConverter> converter)
{
    // converter_ is never left null: an empty pointer puts back the converter that converts
    // nothing.
    converter_ = converter ? std::move(converter) : std::make_unique<NoDocumentConverter>();
}

void BookSession::setBookOpen(bool open)
{
    state_.bookOpen = open;
    host_.setBookOpen(open);
}

void BookSession::setMark(const QString& value)
{
    table::Dataset& ds = catalogue_.Ds();
    // Writes only when the mark differs, so no edit is posted for nothing; with no current row
    // nothing happens.
    if (ds.hasCurrentRow() && ds.asString(field::Cur) != value)
        table::editAndPost(ds, [&] { ds.setValue(field::Cur, value); });
}

// --- opening --------------------------------------------------------------------------------

void BookSession::mOpenbookClick(bool external)
{
    table::Dataset& ds = catalogue_.Ds();
    if (!catalogue_.isOpen() || ds.recordCount() == 0)
        return;
    // A pending edit of the grid is posted first, so the file name read below is the one the user
    // last entered.
    catalogue_.finishPendingEdit();
    if (ds.asString(field::FileName).isEmpty())
        return;

    if (host_.bookOpen()) {
        // The row already open is only brought back to the front; any other row first closes the
        // open book with its progress at the reading place.
        if (ds.asString(field::Cur) == mark::OpenBook) {
            host_.showBookView();
            views_.focusViewInUse();
            host_.UpdateViewState();
            return;
        }
        CloseBook(false);
    }

    // The flag goes up before OpenBook, which returns false at once when the host says no book is
    // open.
    setBookOpen(true);
    bool opened = false;
    try {
        opened = OpenBook(external);
    } catch (...) {
        // The failure is reported by the caller; the row must not stay marked as open.
        setBookOpen(false);
        state_.currentBookFile.clear();
        try {
            setMark(QString());
        } catch (const std::exception& e) {
            // The open failure is the error the user is told about; a mark left behind is
            // cleared when the catalogue is next opened.
            qCInfo(util::lcReader) << "open failed and the row mark stays:" << e.what();
        }
        host_.UpdateViewState();
        throw;
    }
    // Not shown covers a missing file, an external launch, an unshowable file, a failed load and a
    // load while the catalogue is in front; each clears the flag and the mark.
    if (!opened) {
        setBookOpen(false);
        setMark(QString());
    } else {
        setMark(mark::OpenBook);
        host_.setOpenBookTitle(ds.asString(field::BookName));
    }
    host_.UpdateViewState();
}

bool BookSession::openedExternally() const
{
    return external_ || catalogue_.Ds().asString(field::Alter) == alter::External;
}

bool BookSession::OpenBook(bool external)
{
    if (!host_.bookOpen())
        return false;
    table::Dataset& ds = catalogue_.Ds();
    // Kept in an optional so the hourglass can be removed before any dialog or external launch.
    std::optional<util::WaitCursor> hourglass;
    hourglass.emplace();
    settings_ = host_.sessionSettings();
    external_ = external;
    state_.bookOpen = true;
    state_.currentBookFile.clear();

    const QString link = ds.asString(field::FileName);
    // A file that cannot be found opens the book card, except in external mode, where the link
    // itself is handed on.
    QString found = LocateBookFile(ds, settings_.location, link);
    if (found.isEmpty()) {
        if (!external) {
            hourglass.reset();
            host_.editBookCard();
            return false;
        }
        found = link;
    }

    // The unpack folder is cleared on every opening, before any new unpacking.
    ClearUnpackFolder(settings_.archive.workFolder);
    if (archiveKindOf(found) != ArchiveKind::None) {
        // In external mode with ChArc set, the archive goes out unopened; otherwise it is unpacked
        // using the row's Arc value.
        if (openedExternally() && settings_.archivesToExternal) {
            state_.currentBookFile = found;
        } else {
            ArchiveRequest request = settings_.archive;
            request.arc = ds.asInt(field::Arc);
            state_.currentBookFile = ExtractFromArchive(found, nullptr, request);
        }
        PrepareConversion(true);
    } else {
        state_.currentBookFile = found;
        PrepareConversion(false);
    }
    host_.focusGrid();

    // External opening always ends with no file and a false result, so the row is never marked
    // open.
    if (openedExternally()) {
        if (!state_.currentBookFile.isEmpty()) {
            hourglass.reset();
            launchExternally();
        }
        state_.currentBookFile.clear();
        return false;
    }

    if (!state_.currentBookFile.isEmpty() && bookContentOfFile(state_.currentBookFile) == BookContent::Unshowable) {
        // Never shown as bytes, nor its encoding guessed: the external program may show it.
        hourglass.reset();
        if (util::interaction().confirm(unshowableQuestion()))
            launchExternally();
        state_.currentBookFile.clear();
        return false;
    }

    if (!state_.currentBookFile.isEmpty()) {
        loader_->setPartSize(settings_.partSize);
        loader_->setFastRead(settings_.fastRead);
        // A read failure reaches the caller, which clears the open state and reports it.
        const bool loaded = loader_->LoadBookText();
        // A book loaded while the catalogue is in front still counts as not opened.
        if (!loaded || host_.catalogueShown())
            state_.currentBookFile.clear();
    }
    return !state_.currentBookFile.isEmpty();
}

void BookSession::launchExternally()
{
    const QString& program = settings_.externalProgram;
    // The configured program is used only when it names an existing file; otherwise the file goes
    // to util::shell().open.
    if (!program.isEmpty() && QFileInfo(program).isFile())
        util::shell().startProgram(program, {state_.currentBookFile});
    else
        util::shell().open(state_.currentBookFile);
}

void BookSession::PrepareConversion(bool fromArchive)
{
    if (openedExternally() || state_.currentBookFile.isEmpty())
        return;
    // Made writable even when no conversion follows.
    util::EnsureWritable(state_.currentBookFile);
    const QString how = catalogue_.Ds().asString(field::Alter);
    if (how != alter::WordToRtf && how != alter::WordToText)
        return;
    const QString extension = util::extensionOfPath(state_.currentBookFile).toUpper();
    // Other extensions ask first; declining skips the conversion but the opening goes on with the
    // file as it is.
    if (extension != QLatin1String(".DOC") && extension != QLatin1String(".HTML")
        && extension != QLatin1String(".HTM")
        && !util::interaction().confirm(QStringLiteral("Тип файла ") + extension + QStringLiteral(" Продолжить ?")))
        return;
    const QString& work = settings_.archive.workFolder;
    // This exception reaches mOpenbookClick, which clears the open state and passes it on.
    if (!util::MakePrivateFolder(work))
        throw ArchiveFailure(workFolderCreationFailure());
    // The converter receives the book file's name; LibreOfficeConverter, for one, points it at its
    // result.
    converter_->ConvertWithWord(state_.currentBookFile, how == alter::WordToRtf, fromArchive, work);
}

// --- closing --------------------------------------------------------------------------------

void BookSession::clearReadingControls()
{
    views_.clearViews();
    pages_.clear();
    loader_->clearOutline();
}

qint64 BookSession::closingPosition(bool& atEnd, qint64& size)
{
    // A formatted document (RTF, FictionBook) is measured against the text it shows.
    if (loader_->documentShown())
        size = views_.richView().textLength();
    // With a size of 1000 and the selection start mapping to 1000 or beyond, the book counts as
    // read to the end and the position is 1000; otherwise the top line is used, capped at the
    // size.
    if (size <= loader_->bookPositionOf(views_.selectionStartPosition()))
        atEnd = true;
    qint64 n = 0;
    if (atEnd)
        n = size;
    else if (size != 0)
        n = loader_->bookPositionOf(views_.topLinePosition());
    return std::min(n, size);
}

void BookSession::writeProgress(bool atEnd)
{
    table::Dataset& ds = catalogue_.Ds();
    // The row that was current comes back through the return marker "N".
    if (ds.hasCurrentRow() && ds.asString(field::Cur) != mark::OpenBook)
        setMark(mark::Returning);

    if (ds.locate(field::Cur, mark::OpenBook)) {
        // A negative Size field counts as zero, which gives a percent of 0.
        qint64 size = std::max(0, ds.asInt(field::Size));
        const qint64 n = closingPosition(atEnd, size);
        clearReadingControls();
        // Never more than 100: a text shown longer than its file must not read as beyond the end.
        const int percent = size != 0 ? int(std::clamp<qint64>(n * 100 / size, 0, 100)) : 0;
        const QDate today = util::clock().today();
        table::editAndPost(ds, [&] {
            // The position is clamped into int range for the field.
            ds.setValue(field::Pos, int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max())));
            ds.setValue(field::Percent, percent);
            ds.setValue(field::Last, today);
            // The first-read date is set only once, at the first close.
            if (ds.isNull(field::First))
                ds.setValue(field::First, today);
            ds.setValue(field::Cur, QString());
        });
    } else {
        // The book's row is gone or filtered out: its progress has nowhere to go.
        clearReadingControls();
    }

    if (ds.locate(field::Cur, mark::Returning))
        setMark(QString());
}

void BookSession::finishClose()
{
    // The work folder is read before the flag is lowered.
    const QString work = host_.sessionSettings().archive.workFolder;
    setBookOpen(false);
    const QString file = state_.currentBookFile;
    // Only a copy lying directly in the work folder is deleted, and only while running; at
    // shutdown the whole folder is cleared instead.
    if (!host_.shuttingDown() && !file.isEmpty() && sameFolder(util::folderOfPath(file, util::Trailing::Drop), work))
        QFile::remove(file);
    state_.currentBookFile.clear();
    if (host_.shuttingDown())
        util::ClearFolder(work);
}

void BookSession::CloseBook(bool atEnd)
{
    host_.repaintWindow();
    table::Dataset& ds = catalogue_.Ds();
    if (catalogue_.isOpen())
        catalogue_.finishPendingEdit();

    auto emptyPanels = [this] {
        host_.setOpenBookTitle(QString());
        host_.setCaretText(QString());
    };
    // With no book open, only the views and panels are emptied.
    if (!host_.bookOpen()) {
        views_.clearViews();
        emptyPanels();
        return;
    }
    // With an inactive dataset there is no row to take the progress, so the book is closed without
    // writing it.
    if (!ds.isActive()) {
        const QString work = host_.sessionSettings().archive.workFolder;
        setBookOpen(false);
        emptyPanels();
        ClearUnpackFolder(work);
        state_.currentBookFile.clear();
        if (host_.shuttingDown())
            util::ClearFolder(work); // an empty or missing work folder is left alone
        else
            host_.UpdateViewState();
        return;
    }

    // A failure while writing is held until the controls are enabled again and the close is
    // finished, then rethrown, so the close always completes.
    std::exception_ptr failure;
    ds.disableControls();
    try {
        writeProgress(atEnd);
    } catch (...) {
        failure = std::current_exception();
        clearReadingControls();
    }
    ds.enableControls();
    finishClose();
    emptyPanels();
    if (!host_.shuttingDown())
        host_.UpdateViewState();
    if (failure)
        std::rethrow_exception(failure);
}

void BookSession::mCloseBookClick(bool atEnd)
{
    std::exception_ptr failure;
    try {
        CloseBook(atEnd);
    } catch (...) {
        failure = std::current_exception();
    }
    // The catalogue comes to the front even when the close failed.
    host_.showCatalogueView();
    host_.UpdateViewState();
    if (failure)
        std::rethrow_exception(failure);
}

void BookSession::mpGoToBookClick()
{
    if (!host_.bookOpen() || !catalogue_.isOpen())
        return;
    catalogue_.finishPendingEdit();
    catalogue_.Ds().locate(field::Cur, mark::OpenBook);
}

} // namespace folianto::reader
