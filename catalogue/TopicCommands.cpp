/*
 * Builds and runs the dialog that lists the catalogue's topics and connects its refresh, find and
 * filter buttons to handlers. The topic list comes from a cache: it is shown at once when the
 * cache is current, otherwise it is rebuilt from the catalogue's dataset when the page is shown or
 * on refresh. Find moves the dataset to a record with the selected topic. Filter applies or lifts
 * a topic filter through the filter commands. The page is created inside the command and is only
 * referenced while the dialog runs.
 */
#include "catalogue/TopicCommands.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/CatalogueViewHost.h"
#include "catalogue/FilterCommands.h"
#include "catalogue/TopicCache.h"
#include "catalogue/TopicPage.h"
#include "util/Interaction.h"
#include "util/TFormTopic.h"
#include "util/LogCategories.h"

#include <QListWidget>
#include <QPushButton>

namespace folianto::catalogue {

TopicCommands::TopicCommands(Catalogue& catalogue, TopicCache& cache, FilterCommands& filters,
                             CatalogueViewHost& host)
    : catalogue_(catalogue), cache_(cache), filters_(filters), host_(host)
{
}

QString TopicCommands::caption() { return QStringLiteral("Темы, разделы, жанры..."); }

void TopicCommands::mpTopicClick()
{
    // Everything up to the dialog's end runs inside runCommand; the view state is updated
    // afterwards, outside it.
    util::runCommand([this] {
        catalogue_.finishPendingEdit();
        util::TFormTopic dialog(host_.dialogParent());
        // The page and the dialog are locals of this lambda, so the show handler and the
        // connections that capture the page are only valid while runDialog runs.
        TopicPage page(dialog.addPage(TopicPage::name()));
        dialog.selectPage(TopicPage::name());
        dialog.PanOk()->hide();
        dialog.setWindowTitle(caption());
        // Resizable, 320 pixels wide, at 450 pixels from the left.
        dialog.setMinimumSize(160, 120);
        dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog.resize(320, util::TFormTopic::clientSize().height());
        dialog.move(450, dialog.y());
        // When the cache is current the list is filled before showing; when stale, the show
        // handler below rebuilds it instead, so no rebuild happens unless it is needed.
        if (!cache_.stale())
            page.setTopics(cache_.topics());
        dialog.setShowHandler(TopicPage::name(), [this, &page] {
            if (cache_.stale())
                rebuild(page);
        });
        connectPage(page);
        util::interaction().runDialog(dialog);
    });
    host_.UpdateViewState();
}

void TopicCommands::connectPage(TopicPage& page)
{
    // The page is the context object of each connection, so the connections end when the page is
    // destroyed.
    QObject::connect(&page, &TopicPage::refreshClicked, &page, [this, &page] { ButTopicClick(page); });
    QObject::connect(&page, &TopicPage::findClicked, &page, [this, &page] { ButFindTopicClick(page); });
    QObject::connect(&page, &TopicPage::filterClicked, &page,
                     [this, &page](bool fromList) { ButFilterTopicClick(page, fromList); });
}

void TopicCommands::rebuild(TopicPage& page)
{
    // The current topic window is repainted before the possibly long rebuild.
    if (util::TFormTopic* window = util::TFormTopic::current())
        window->repaint();
    // The cache is rebuilt from the dataset and its result is handed straight to the page.
    page.setTopics(cache_.rebuild(catalogue_.Ds()));
}

void TopicCommands::ButTopicClick(TopicPage& page)
{
    try {
        rebuild(page);
    } catch (const std::exception& e) {
        // The list keeps what it showed when it cannot be built again.
        qCInfo(util::lcCatalogue) << "topic list not rebuilt:" << e.what();
    }
}

void TopicCommands::ButFindTopicClick(TopicPage& page)
{
    QString topic;
    // Nothing happens without an open catalogue or a selected topic.
    if (!catalogue_.isOpen() || !page.selectedTopic(topic))
        return;
    // The exact topic, whatever the case rule.
    util::runCommand([&] { catalogue_.Ds().locate(field::Topic, topic, {false, false}); });
    host_.UpdateViewState();
}

void TopicCommands::ButFilterTopicClick(TopicPage& page, bool fromList)
{
    QPushButton& toggle = *page.ButFilterTopic();
    // Without an open catalogue or a current row, neither the toggle nor the Find button is
    // changed.
    if (!catalogue_.isOpen() || !catalogue_.Ds().hasCurrentRow())
        return;
    // Choosing a topic re-filters only while the toggle is down.
    if (fromList && !toggle.isChecked())
        return;
    QString topic;
    const bool chosen = page.selectedTopic(topic);
    // Pressing the toggle with no topic selected forces it back up, enables Find and applies no
    // filter.
    if (!chosen)
        toggle.setChecked(false); // nothing to filter by
    // "Поиск" works only while the toggle is up.
    page.ButFindTopic()->setEnabled(!toggle.isChecked());
    // The filter is applied with the toggle's state: true when down, false when up.
    if (chosen)
        util::runCommand([&] { filters_.applyTopicFilter(topic, toggle.isChecked()); });
}

} // namespace folianto::catalogue
