#include "app/hosts/CatalogueHostAdapter.h"

#include "app/PropertiesPanel.h"
#include "app/TFormBook.h"

#include <QAction>

namespace folianto::app {

void CatalogueHostAdapter::resetFilterCommands()
{
    for (const char* name : {"mFilter", "mpFilter", "mpFiltGroup"}) {
        QAction* a = form_.command(QString::fromLatin1(name));
        a->setChecked(false);
        if (a != form_.command(QStringLiteral("mpFiltGroup")))
            a->setText(QStringLiteral("&Фильтр"));
    }
}

void CatalogueHostAdapter::clearTopicCache()
{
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
    return !panel->isHidden() && panel->isEnabled();
}

bool CatalogueHostAdapter::fileCheckOn() const { return form_.checked("mTestFile"); }
QString CatalogueHostAdapter::defaultAuthor() const { return form_.settings().defaultAuthor; }
QString CatalogueHostAdapter::defaultTopic() const { return form_.settings().defaultTopic; }
QString CatalogueHostAdapter::rememberedSort() const { return form_.settings().indexName; }

} // namespace folianto::app
