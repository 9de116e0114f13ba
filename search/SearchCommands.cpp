/*
 * Runs the text search command. run checks the catalogue and asks for a query, then builds the
 * books from every row. It updates the TextIndex while SearchHost shows progress, searches, maps
 * hits to row ids, and narrows the grid. A SearchError from update or search is shown as a warning
 * and ends the command.
 */
#include "search/SearchCommands.h"

#include "catalogue/Catalogue.h"
#include "search/CatalogueBooks.h"
#include "search/SearchHost.h"
#include "search/TextFold.h"
#include "search/TextIndex.h"
#include "util/Interaction.h"
#include "util/WaitCursor.h"

#include <QSet>

namespace folianto::search {

QString SearchCommands::inputCaption() { return QStringLiteral("Поиск по тексту книг"); }
QString SearchCommands::inputPrompt() { return QStringLiteral("Слова из текста книги (фраза - в кавычках):"); }
QString SearchCommands::nothingFoundMessage() { return QStringLiteral("Книги с такими словами не найдены."); }
QString SearchCommands::stoppedStatus() { return QStringLiteral("Обновление текстового индекса прервано"); }
QString SearchCommands::foundStatus(int books, int unread)
{
    QString text = QStringLiteral("Найдено книг: %1").arg(books);
    if (unread > 0)
        text += QStringLiteral(" (не прочитано книг: %1)").arg(unread);
    return text;
}

void SearchCommands::mSearchTextClick()
{
    // The view state is refreshed after run whichever way it returned.
    util::runCommand([this] { run(); });
    host_.UpdateViewState();
}

void SearchCommands::run()
{
    catalogue::Catalogue& cat = catalogue_;
    // It returns quietly when the catalogue is closed, has no rows, or the row being edited cannot
    // be finished.
    if (!cat.isOpen() || cat.Ds().recordCount() == 0 || !cat.finishEditOnRow())
        return;
    const std::optional<QString> query = util::interaction().inputText(inputCaption(), inputPrompt(), lastQuery_);
    if (!query || query->trimmed().isEmpty())
        return;
    // The query is kept before the stop-word check, so a rejected query is offered again for
    // editing.
    lastQuery_ = *query;
    if (!hasSearchWords(*query)) {
        util::interaction().message(TextIndex::noWordsMessage(), util::MessageKind::Warning);
        return;
    }

    const CatalogueBooks books = catalogueBooks(cat.Ds(), cat.fileName());
    TextIndex index(cat.fileName());
    IndexCounts counts;
    SearchResult result;
    // The progress bar goes away however the update ends.
    struct ProgressShown {
        SearchHost& host;
        explicit ProgressShown(SearchHost& h) : host(h) { host.setProgressVisible(true); }
        ~ProgressShown() { host.setProgressVisible(false); }
    };
    try {
        std::optional<ProgressShown> shown(std::in_place, host_);
        IndexOptions options;
        // For example, 37 books done of 250 gives 3700 / 250 = 14 percent; a total of 0 gives 100.
        // A false from host progress cancels the update.
        options.step = [this](int done, int total) { return host_.progress(total > 0 ? done * 100 / total : 100); };
        options.converter = host_.documentConverter();
        counts = index.update(books.books, options);
        // The bar is hidden before the notice, the status and the search, not at the end of the
        // try.
        shown.reset();
        if (!index.notice().isEmpty())
            util::interaction().message(index.notice(), util::MessageKind::Warning);
        // A cancelled update returns before searching, so no search runs on a partly updated
        // index.
        if (counts.cancelled) {
            host_.showStatusMessage(stoppedStatus());
            return;
        }
        const util::WaitCursor wait;
        result = index.search(*query);
    } catch (const SearchError& e) {
        util::interaction().message(e.text(), util::MessageKind::Warning);
        return;
    }
    // Several rows can share one book, so rows may outnumber hits; the status counts hits, that is
    // books.
    const std::vector<qint64> rows = rowsOfHits(books, result.hits);
    if (rows.empty()) {
        // The count of unreadable books is shown even when nothing was found.
        host_.showStatusMessage(foundStatus(0, counts.failed));
        util::interaction().message(nothingFoundMessage());
        return;
    }
    host_.narrowToRows(rows, *query);
    host_.showStatusMessage(foundStatus(int(result.hits.size()), counts.failed));
}

} // namespace folianto::search
