/*
 * Builds the INPX page inside the given page widget: a form of four selectable value labels, the
 * checkbox for deleted books, and a fixed note. setValues shows the values and keeps a copy of
 * them. values() returns that copy with only `includeDeleted` read back from the checkbox. The
 * object is a child of the page, so it lives exactly as long as the page.
 */
#include "exchange/inpx/InpxPage.h"

#include "util/NamedWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace folianto::exchange::inpx {

namespace {

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = util::named(new QLabel(parent), name);
    // The text can be selected with the mouse, for example to copy the library path, but it cannot
    // be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

InpxPage::InpxPage(QWidget* page) : QObject(page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* form = new QFormLayout;
    labCollection_ = valueLabel(page, "LabCollection");
    labVersion_ = valueLabel(page, "LabVersion");
    labBooks_ = valueLabel(page, "LabBooks");
    labLibrary_ = valueLabel(page, "LabLibrary");
    labLibrary_->setWordWrap(true);
    form->addRow(QStringLiteral("Коллекция:"), labCollection_);
    form->addRow(QStringLiteral("Версия:"), labVersion_);
    form->addRow(QStringLiteral("Книг в индексе:"), labBooks_);
    form->addRow(QStringLiteral("Папка библиотеки:"), labLibrary_);
    layout->addLayout(form);
    chDeleted_ = util::named(new QCheckBox(QStringLiteral("Включать удалённые книги"), page), "ChDeleted");
    layout->addWidget(chDeleted_);
    layout->addWidget(new QLabel(QStringLiteral("Книги, которые уже есть в каталоге, не добавляются повторно."), page));
    layout->addStretch();
}

void InpxPage::setValues(const Values& values)
{
    values_ = values;
    // An empty collection name shows a placeholder instead of a blank label.
    labCollection_->setText(values.collection.isEmpty() ? QStringLiteral("(без названия)") : values.collection);
    labVersion_->setText(values.version);
    labBooks_->setText(QString::number(values.books));
    // Only the shown text takes native separators. `values_` keeps the path as it was given.
    labLibrary_->setText(QDir::toNativeSeparators(values.library));
    chDeleted_->setChecked(values.includeDeleted);
}

InpxPage::Values InpxPage::values() const
{
    // Before any call to setValues, the result holds the default Values, with the checkbox state
    // added.
    Values out = values_;
    out.includeDeleted = chDeleted_->isChecked();
    return out;
}

} // namespace folianto::exchange::inpx
