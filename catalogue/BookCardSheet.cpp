/*
 * Builds the book card page into a given sheet widget, creates the BookCard over it, and hooks it
 * into the surrounding TFormTopic dialog when there is one. setValues starts the card as new or
 * editing and then locates the file; values() hands back the card's result.
 */
#include "catalogue/BookCardSheet.h"

#include "catalogue/BookCardPage.h"
#include "util/TFormTopic.h"

#include <QVBoxLayout>

namespace folianto::catalogue {

BookCardSheet::BookCardSheet(QWidget* sheet, table::Dataset& ds, BookCardServices services,
                             const std::optional<QStringList>& topics)
    : page_(new BookCardPage(sheet))
{
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(page_);
    page_->setTopicList(topics);
    card_ = new BookCard(*page_, ds, std::move(services));

    auto* dialog = qobject_cast<util::TFormTopic*>(sheet->window());
    if (!dialog)
        return;
    // With no link the check rejects the dialog itself and returns false.
    dialog->setOkCheck(name(), [this, dialog] {
        if (!card_->okAllowed()) {
            dialog->reject();
            return false;
        }
        return true;
    });
    dialog->setShowHandler(name(), [this] { card_->prepareShow(); });
    QObject::connect(page_, &BookCardPage::commentEnterPressed, dialog,
                     [dialog] { dialog->done(QDialog::Accepted); });
}

QString BookCardSheet::caption() const
{
    return card_->isNew() ? BookCard::newCaption() : BookCard::editCaption();
}

void BookCardSheet::setValues(const BookCardStart& start)
{
    if (start.newRow)
        card_->beginNew(start.file, start.defaultTopic);
    else
        card_->beginEdit();
    // Runs after the begin call, so the look-up sees the row's link and fills the entry list for
    // it.
    card_->locateFile();
    card_->updateZipButton();
}

} // namespace folianto::catalogue
