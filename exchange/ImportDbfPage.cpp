/*
 * The page lets the user map columns of an open DBF table onto catalogue targets. Each assignment
 * lives only in the text of the target's list item, as "label=field", which assignedField parses
 * and assign writes back. Double-clicks and Enter in the grid or the list go to the same two
 * handlers, and the event filter routes Enter there. mapping and setValues turn the list text, the
 * extension and the translation switch into a DbfImportMapping and back. ChDos switches the
 * reader's DOS translation and makes the model reread the table.
 */
#include "exchange/ImportDbfPage.h"

#include "engines/dbf/DbfReader.h"
#include "exchange/DbfTableModel.h"
#include "util/Interaction.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace folianto::exchange {

QString ImportDbfPage::caption() { return QStringLiteral("Импорт из таблицы DBF"); }
QString ImportDbfPage::alreadyAssignedText() { return QStringLiteral("Уже есть!"); }

// The model is parented to the page, so the page frees it.
ImportDbfPage::ImportDbfPage(QWidget* sheet, dbf::DbfReader& table)
    : QWidget(sheet), table_(table), model_(new DbfTableModel(table, this))
{
    setObjectName(QStringLiteral("ImportDbfPage"));
    DBGTab = new QTableView(this);
    DBGTab->setObjectName(QStringLiteral("DBGTab"));
    DBGTab->setModel(model_);
    DBGTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGTab->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows are one font line plus 4 pixels high.
    DBGTab->verticalHeader()->setDefaultSectionSize(DBGTab->fontMetrics().height() + 4);
    DBGTab->installEventFilter(this);
    connect(DBGTab, &QTableView::doubleClicked, this, [this] { DBGTabDblClick(); });
    // The first batch of records is fetched now, so the grid has rows before it is shown. Column 0
    // becomes current only when the table has columns, giving Enter and a double-click a source
    // column from the start.
    if (model_->canFetchMore({}))
        model_->fetchMore({});
    if (model_->columnCount() > 0)
        DBGTab->setCurrentIndex(model_->index(0, 0));

    LbImportDbf = new QListWidget(this);
    LbImportDbf->setObjectName(QStringLiteral("LbImportDbf"));
    LbImportDbf->addItems(importTargetLabels());
    // The first target starts selected, so an assignment needs no click in the list first.
    LbImportDbf->setCurrentRow(0);
    LbImportDbf->installEventFilter(this);
    connect(LbImportDbf, &QListWidget::itemDoubleClicked, this, [this] { LbImportDbfDblClick(); });

    ChDos = new QCheckBox(QStringLiteral("Преобразовать кодировку таблицы  DOS->WIN"), this);
    ChDos->setObjectName(QStringLiteral("ChDos"));
    ChDos->setToolTip(QStringLiteral("Преобразовать в ANSI"));
    connect(ChDos, &QCheckBox::clicked, this, [this] { ChDosClick(); });
    EdExt = new QLineEdit(this);
    EdExt->setObjectName(QStringLiteral("EdExt"));
    EdExt->setMaxLength(3);
    // Wide enough for four wide letters plus 12 pixels, matching the three-character limit.
    EdExt->setMaximumWidth(EdExt->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);

    auto* hint = new QLabel(
        QStringLiteral("Выделите в верхней таблице поле-источник, а в нижней - цель. Пользуйтесь DblClick или Enter"), this);
    hint->setWordWrap(true);
    auto* warning = new QLabel(QStringLiteral("Внимание ! При импорте не отслеживается уникальность файловой ссылки !!!"), this);
    warning->setStyleSheet(QStringLiteral("color: red"));
    auto* extRow = new QHBoxLayout;
    extRow->addWidget(new QLabel(QStringLiteral("При записи в каталог добавить расширение файла  (без точки)"), this));
    extRow->addWidget(EdExt);
    extRow->addStretch(1);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(LbImportDbf, 1);
    auto* controls = new QVBoxLayout;
    controls->addWidget(hint);
    controls->addWidget(ChDos);
    controls->addLayout(extRow);
    controls->addWidget(warning);
    controls->addStretch(1);
    lowerLayout->addLayout(controls, 2);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGTab);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The assignments and the options below the table are never squeezed by the splitter.
    lower->setMinimumHeight(lower->sizeHint().height());
    splitter->setCollapsible(1, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The page joins the sheet's existing layout, or a new vertical one when the sheet has none.
    auto* sheetLayout = sheet->layout() ? sheet->layout() : new QVBoxLayout(sheet);
    sheetLayout->addWidget(this);
    // Every push button of the whole window is affected, not only those on the sheet.
    for (QPushButton* button : sheet->window()->findChildren<QPushButton*>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    DBGTab->setFocus();
}

// Returns the text after the first "=": "Автор=AUTHOR" gives "AUTHOR". A missing item, or a label
// without "=", gives empty, which means unassigned.
QString ImportDbfPage::assignedField(int target) const
{
    const QListWidgetItem* item = LbImportDbf->item(target);
    if (!item)
        return {};
    const QString text = item->text();
    const qsizetype eq = text.indexOf(u'=');
    return eq < 0 ? QString() : text.mid(eq + 1);
}

void ImportDbfPage::assign(int target, const QString& fieldName)
{
    // An out-of-range target, an empty field name or a target already assigned is ignored; an
    // assignment has to be released before it is replaced.
    if (target < 0 || target >= LbImportDbf->count() || fieldName.isEmpty() || !assignedField(target).isEmpty())
        return;
    // A source field can stand on one target only; a second use only shows the message and changes
    // nothing.
    for (int t = 0; t < LbImportDbf->count(); ++t)
        if (assignedField(t) == fieldName) {
            util::interaction().message(alreadyAssignedText());
            return;
        }
    // The label is rebuilt from importTargetLabels rather than from the item's current text.
    LbImportDbf->item(target)->setText(importTargetLabels()[target] + u'=' + fieldName);
}

void ImportDbfPage::DBGTabDblClick()
{
    // A closed or empty table takes no assignment.
    if (!table_.isOpen() || table_.recordCount() < 1)
        return;
    assign(LbImportDbf->currentRow(), model_->fieldName(DBGTab->currentIndex().column()));
}

void ImportDbfPage::LbImportDbfDblClick()
{
    const int target = LbImportDbf->currentRow();
    if (target < 0)
        return;
    // Toggles the target: an unassigned one takes the grid's current column, an assigned one goes
    // back to its bare label.
    if (assignedField(target).isEmpty())
        DBGTabDblClick();
    else
        LbImportDbf->item(target)->setText(importTargetLabels()[target]);
}

void ImportDbfPage::ChDosClick()
{
    table_.setTranslate(ChDos->isChecked());
    // The rereading is needed because the model holds text already read with the previous
    // translation.
    model_->reread();
}

DbfImportMapping ImportDbfPage::mapping() const
{
    DbfImportMapping m;
    for (int t = 0; t < kImportTargets; ++t)
        m.fields[size_t(t)] = assignedField(t);
    m.ext = EdExt->text();
    m.dos = ChDos->isChecked();
    return m;
}

void ImportDbfPage::setValues(const DbfImportMapping& m)
{
    // Bounded by both kImportTargets and the list's length, so a shorter list is never read past
    // its end.
    for (int t = 0; t < kImportTargets && t < LbImportDbf->count(); ++t) {
        const QString& source = m.fields[size_t(t)];
        // A field this table lacks, for example one saved from another table, leaves its target
        // unassigned.
        const bool known = !source.isEmpty() && table_.findField(source) >= 0;
        LbImportDbf->item(t)->setText(importTargetLabels()[t] + (known ? u'=' + source : QString()));
    }
    EdExt->setText(m.ext);
    // setChecked does not emit clicked, so ChDosClick is called by hand, and only when the state
    // really changes, to spare a reread.
    if (ChDos->isChecked() != m.dos) {
        ChDos->setChecked(m.dos);
        ChDosClick();
    }
}

bool ImportDbfPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter in the grid or the list act as a double-click and are consumed; other
        // keys and other widgets go on to QWidget.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBGTab)
                DBGTabDblClick();
            else if (watched == LbImportDbf)
                LbImportDbfDblClick();
            else
                return QWidget::eventFilter(watched, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace folianto::exchange
