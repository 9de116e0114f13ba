/*
 * Lets the open catalogue reach the book window. It writes the caption, status panel 1 and the
 * info label, resets the filter menu items, and reads settings and menu checks. Clearing the topic
 * cache goes through a callback set later with setTopicCacheClear.
 */
#include "app/hosts/CatalogueHostAdapter.h"

#include "app/PropertiesPanel.h"
#include "app/TFormBook.h"

#include <QAction>

namespace folianto::app {

void CatalogueHostAdapter::resetFilterCommands()
{
    // The composed filter's item keeps its caption; the others lose the value they showed.
    for (const char* name : {"mFilter", "mpFilter"}) {
        QAction* a = form_.command(QString::fromLatin1(name));
        a->setChecked(false);
        a->setText(QStringLiteral("&Фильтр"));
    }
    // The composed group filter is unchecked as well, but its caption is left as it is.
    form_.command(QStringLiteral("mpFiltGroup"))->setChecked(false);
}

void CatalogueHostAdapter::clearTopicCache()
{
    // Until setTopicCacheClear is called, clearing the topics does nothing.
    if (clearTopics_)
        clearTopics_();
}

void CatalogueHostAdapter::setCatalogueCaption(const QString& text) { form_.setWindowTitle(text); }
void CatalogueHostAdapter::setPositionText(const QString& text) { form_.setStatusPanelText(1, text); }
void CatalogueHostAdapter::setInfoText(const QString& text) { form_.setInfoText(text); }
bool CatalogueHostAdapter::shuttingDown() const { return form_.shuttingDown(); }

bool CatalogueHostAdapter::propertiesPanelActive() const
{
    const PropertiesPanel* panel = form_.propertiesPanel();
    // The panel counts as active only when it is both shown and enabled, so a hidden but enabled
    // panel is inactive.
    return !panel->isHidden() && panel->isEnabled();
}

bool CatalogueHostAdapter::fileCheckOn() const { return form_.checked("mTestFile"); }
QString CatalogueHostAdapter::defaultAuthor() const { return form_.settings().defaultAuthor; }
QString CatalogueHostAdapter::defaultTopic() const { return form_.settings().defaultTopic; }
QString CatalogueHostAdapter::rememberedSort() const { return form_.settings().indexName; }

} // namespace folianto::app
