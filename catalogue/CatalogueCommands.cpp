#include "catalogue/CatalogueCommands.h"

#include "catalogue/BookCard.h"
#include "catalogue/BookCardLink.h"
#include "catalogue/BookCardSheet.h"
#include "catalogue/BookCardRowCommands.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/FilterForms.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"
#include "util/TFormTopic.h"

#include <QComboBox>
#include <QTableView>
#include <QVBoxLayout>

namespace folianto::catalogue {

CatalogueCommands::CatalogueCommands(Catalogue& catalogue, CatalogueControls controls, CatalogueCommandsHost& host)
    : catalogue_(catalogue), controls_(controls), host_(host), topicCache_(controls.topics)
{
}

void CatalogueCommands::mCatalogClick()
{
    util::runCommand([this] { catalogue_.mCatalogClick(); });
    host_.UpdateViewState();
}

void CatalogueCommands::mSaveClick()
{
    catalogue_.mSaveClick();
}

void CatalogueCommands::LabInfoClick()
{
    if (!host_.infoText().isEmpty())
        mCatalogClick();
}

bool CatalogueCommands::ShowBookCard(bool newRow, const QString& givenFile)
{
    bool posted = false;
    util::runCommand([&] {
        host_.repaintWindow();
        catalogue_.finishPendingEdit();
        if (!catalogue_.isOpen())
            return;
        table::Dataset& ds = catalogue_.Ds();
        if (!newRow && !ds.hasCurrentRow())
            return;
        const bool warn = host_.warnSimilarLink();
        const QString file = newRow ? ChooseBookFile(ds, givenFile, warn) : QString();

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
        services.zipFile = [this](const QString& source, const QString& archive, QProgressBar* bar) {
            return host_.zipFile(source, archive, bar);
        };
        services.bookDescription = [this](const QString& chosen) { return host_.bookDescription(chosen); };
        services.rebuildTopics = [this]() -> std::optional<QStringList> { return topicCache_.rebuild(catalogue_.Ds()); };
        if (newRow && host_.bookOpen())
            host_.closeOpenBook();
        const std::optional<QStringList> topics =
            topicCache_.stale() ? std::nullopt : std::optional(topicCache_.topics());
        const std::optional<BookCardResult> result = util::runPageDialog<BookCardSheet>(
            host_.dialogParent(), BookCardStart{newRow, file, host_.defaultTopic()}, ds, services, topics);
        if (!result) {
            if (ds.isEditing())
                ds.cancel(); // a new row is dropped
            return;
        }
        writeCardResult(ds, *result);
        ds.post(); // a failure reaches the error box; the row stays in its edit
        posted = true;
        catalogue_.ShowRowPosition();
        const QString topic = ds.asString(field::Topic);
        if (result->topicDropDown)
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
    const int column = controls_.grid.currentIndex().column();
    if (!ds.isActive() || column < 0 || column >= ds.fieldCount())
        return {};
    return ds.fieldDef(column).name;
}

bool CatalogueCommands::mpDefOffered() const
{
    const QString f = selectedColumnField();
    return (f == field::Author || f == field::Topic) && catalogue_.Ds().recordCount() > 0;
}

bool CatalogueCommands::mpReplaceOffered() const
{
    const QString f = selectedColumnField();
    return !f.isEmpty() && catalogue_.Ds().recordCount() > 0
        && isTextField(catalogue_.Ds().fieldDef(catalogue_.Ds().fieldIndex(f)).type);
}

void CatalogueCommands::mpDefClick()
{
    const table::Dataset& ds = catalogue_.Ds();
    if (!catalogue_.isOpen() || !ds.hasCurrentRow())
        return;
    const QString f = selectedColumnField();
    if (f == field::Topic)
        host_.setDefaultTopic(ds.asString(f));
    else if (f == field::Author)
        host_.setDefaultAuthor(ds.asString(f));
}

} // namespace folianto::catalogue
