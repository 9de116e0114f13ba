/*
 * Routes the window's catalogue commands to the open Catalogue and the host; the catalogue dialog,
 * the book card and delete run inside util::runCommand and refresh the view state afterwards.
 * ShowBookCard settles any pending edit, builds a topic dialog whose page holds a BookCardPage,
 * gives a BookCard the host's services and posts the row only when the dialog is accepted. The
 * topic cache is shared by the card's list, its rebuild service and the topic added after a post.
 * The context-menu checks map the grid's current column to a field by its index.
 */
#include "catalogue/CatalogueCommands.h"

#include "catalogue/BookCard.h"
#include "catalogue/BookCardLink.h"
#include "catalogue/BookCardPage.h"
#include "catalogue/BookCardRowCommands.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/FilterForms.h"
#include "util/Interaction.h"
#include "util/TFormTopic.h"

#include <QComboBox>
#include <QTableView>
#include <QVBoxLayout>

namespace folianto::catalogue {

namespace {
const QString kCardPage = QStringLiteral("ShCard");
}

CatalogueCommands::CatalogueCommands(Catalogue& catalogue, CatalogueControls controls, CatalogueCommandsHost& host)
    : catalogue_(catalogue), controls_(controls), host_(host), topicCache_(controls.topics)
{
}

void CatalogueCommands::mCatalogClick()
{
    util::runCommand([this] { catalogue_.mCatalogClick(); });
    // Runs after the command, so the window follows whichever catalogue is now open.
    host_.UpdateViewState();
}

void CatalogueCommands::mSaveClick()
{
    catalogue_.mSaveClick();
}

void CatalogueCommands::LabInfoClick()
{
    // A click on an empty label does nothing.
    if (!host_.infoText().isEmpty())
        mCatalogClick();
}

bool CatalogueCommands::ShowBookCard(bool newRow, const QString& givenFile)
{
    // Set only after post returns, so it stays false on no catalogue, no current row, a cancelled
    // dialog or a post that throws.
    bool posted = false;
    util::runCommand([&] {
        host_.repaintWindow();
        // The card starts from a settled row; the catalogue may still be closed afterwards, which
        // the next check catches.
        catalogue_.finishPendingEdit();
        if (!catalogue_.isOpen())
            return;
        table::Dataset& ds = catalogue_.Ds();
        // Editing needs a current row; a new row does not.
        if (!newRow && !ds.hasCurrentRow())
            return;
        const bool warn = host_.warnSimilarLink();
        // The link is chosen before the dialog and only for a new row; an edit keeps the row's own
        // link.
        const QString file = newRow ? ChooseBookFile(ds, givenFile, warn) : QString();

        util::TFormTopic dialog(host_.dialogParent());
        QWidget* sheet = dialog.addPage(kCardPage);
        dialog.selectPage(kCardPage);
        auto* page = new BookCardPage(sheet);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addWidget(page);
        // A stale cache hands the page no list at all rather than an outdated one.
        page->setTopicList(topicCache_.stale() ? std::nullopt : std::optional(topicCache_.topics()));

        BookCardServices services;
        services.warnSimilarLink = warn;
        services.defaultAuthor = host_.defaultAuthor();
        services.defaultTopic = host_.defaultTopic();
        // While a long search runs, the windows repaint; no other command can start meanwhile.
        services.listEntries = [this](table::Dataset& row) {
            return host_.cardFileEntries(row, [this] {
                host_.repaintWindow();
                if (util::TFormTopic* card = util::TFormTopic::current())
                    card->repaint();
            });
        };
        services.zipFile = [this](const QString& file, const QString& archive, QProgressBar* bar) {
            return host_.zipFile(file, archive, bar);
        };
        services.bookDescription = [this](const QString& file) { return host_.bookDescription(file); };
        // Rebuilds from the rows of the catalogue as they are when the card asks.
        services.rebuildTopics = [this]() -> std::optional<QStringList> { return topicCache_.rebuild(catalogue_.Ds()); };
        BookCard card(*page, ds, services);

        if (newRow) {
            dialog.setWindowTitle(BookCard::newCaption());
            if (host_.bookOpen())
                host_.closeOpenBook();
            card.beginNew(file, host_.defaultTopic());
        } else {
            dialog.setWindowTitle(BookCard::editCaption());
            card.beginEdit();
        }
        card.locateFile();
        card.updateZipButton();
        // A row without a link cannot be written through the button; Enter in the comment can.
        dialog.setOkCheck(kCardPage, [&] {
            if (!card.okAllowed()) {
                dialog.reject();
                return false;
            }
            return true;
        });
        dialog.setShowHandler(kCardPage, [&] { card.prepareShow(); });
        // done() is called directly, so this path does not pass through the OK check above.
        QObject::connect(page, &BookCardPage::commentEnterPressed, &dialog,
                         [&dialog] { dialog.done(QDialog::Accepted); });

        if (util::interaction().runDialog(dialog) != QDialog::Accepted) {
            card.cancel();
            return;
        }
        card.acceptChanges();
        ds.post(); // a failure reaches the error box; the row stays in its edit
        posted = true;
        catalogue_.ShowRowPosition();
        // Read after the post, so the stored topic is cached, and only when the card reports a
        // topic drop-down.
        const QString topic = ds.asString(field::Topic);
        if (card.topicDropDown())
            topicCache_.add(topic);
    });
    host_.UpdateViewState();
    return posted;
}

void CatalogueCommands::mNewClick()
{
    ShowBookCard(true);
}

void CatalogueCommands::mEditClick()
{
    ShowBookCard(false);
}

void CatalogueCommands::mDeleteClick()
{
    util::runCommand([this] { DeleteCurrentRow(catalogue_, host_); });
    host_.UpdateViewState();
}

void CatalogueCommands::mpCloneClick()
{
    DuplicateCurrentRow(catalogue_, host_);
}

QString CatalogueCommands::selectedColumnField() const
{
    const table::Dataset& ds = catalogue_.Ds();
    // The column is -1 when no cell is current; the bounds check turns that, an inactive table or
    // a column past the fields into an empty name.
    const int column = controls_.grid.currentIndex().column();
    if (!ds.isActive() || column < 0 || column >= ds.fieldCount())
        return {};
    return ds.fieldDef(column).name;
}

bool CatalogueCommands::mpDefOffered() const
{
    const QString f = selectedColumnField();
    // An empty name matches neither field, and both offers need at least one row.
    return (f == field::Author || f == field::Topic) && catalogue_.Ds().recordCount() > 0;
}

bool CatalogueCommands::mpReplaceOffered() const
{
    const QString f = selectedColumnField();
    // The name is mapped back to its index to test the field's type; the empty check comes first.
    return !f.isEmpty() && catalogue_.Ds().recordCount() > 0
        && isTextField(catalogue_.Ds().fieldDef(catalogue_.Ds().fieldIndex(f)).type);
}

void CatalogueCommands::mpDefClick()
{
    const table::Dataset& ds = catalogue_.Ds();
    // Without an open catalogue and a current row nothing changes; any column other than topic or
    // author is ignored.
    if (!catalogue_.isOpen() || !ds.hasCurrentRow())
        return;
    const QString f = selectedColumnField();
    if (f == field::Topic)
        host_.setDefaultTopic(ds.asString(f));
    else if (f == field::Author)
        host_.setDefaultAuthor(ds.asString(f));
}

} // namespace folianto::catalogue
