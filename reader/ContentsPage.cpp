/*
 * Builds the contents tree for a dialog page. setValues nests the flat list of levelled entries
 * using a stack of open parents, storing each entry's index in its item. values() returns the
 * index of the selected item. Inside a TFormTopic dialog, a double click accepts, and once the
 * dialog is shown the current item is scrolled to the middle.
 */
#include "reader/ContentsPage.h"

#include "util/TFormTopic.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace folianto::reader {

ContentsPage::ContentsPage(QWidget* page) : tree_(new QTreeWidget(page))
{
    tree_->setObjectName(QStringLiteral("TvContents"));
    tree_->setColumnCount(1);
    tree_->header()->hide();
    tree_->setUniformRowHeights(true); // fast with thousands of sections
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tree_);
    if (auto* dialog = qobject_cast<util::TFormTopic*>(page->window())) {
        dialog->setPreferredSize({520, 440});
        QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, dialog, [dialog] { dialog->accept(); });
        // Laid out once shown: only then can the selected section be scrolled into the middle.
        dialog->setShowHandler(name(), [this] {
            if (QTreeWidgetItem* item = tree_->currentItem())
                tree_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        });
    }
}

void ContentsPage::setValues(const Input& in)
{
    tree_->clear();
    std::vector<std::pair<int, QTreeWidgetItem*>> parents; // the open levels above the next entry
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < int(in.entries.size()); ++i) {
        const outline::OutlineEntry& e = in.entries[size_t(i)];
        // With levels 1, 2, 3, 2, the second level-2 entry pops the 3 and the 2 and hangs under
        // the level-1 item; entries of equal level become siblings.
        while (!parents.empty() && parents.back().first >= e.level)
            parents.pop_back();
        auto* item = parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back().second);
        item->setText(0, e.title);
        // The entry's index is kept in the item, so values() returns the reading-order index
        // whatever the tree's shape.
        item->setData(0, Qt::UserRole, i);
        parents.emplace_back(e.level, item);
        if (i == in.current)
            current = item;
    }
    tree_->expandAll();
    // Before the first section (a title page, say) the first one is offered.
    if (!current && tree_->topLevelItemCount() > 0)
        current = tree_->topLevelItem(0);
    if (current)
        tree_->setCurrentItem(current);
}

ContentsPage::Values ContentsPage::values() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    // A current item that is not selected counts as no choice.
    if (!item || !item->isSelected())
        return {};
    return {item->data(0, Qt::UserRole).toInt()};
}

} // namespace folianto::reader
