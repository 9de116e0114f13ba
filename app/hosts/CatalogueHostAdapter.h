#pragma once
// The window's side of the open catalogue (catalogue::CatalogueHost): the caption, position
// panel and info label it writes, the filter items and topic cache it resets, the settings and
// checks it reads.

#include "app/hosts/CommandHostAdapter.h"
#include "catalogue/CatalogueHost.h"

#include <functional>

namespace folianto::app {

class TFormBook;

class CatalogueHostAdapter final : public CommandHostAdapter<catalogue::CatalogueHost> {
public:
    CatalogueHostAdapter(util::CommandHost& window, TFormBook& form) : CommandHostAdapter(window), form_(form) {}

    // The topic cache belongs to the catalogue commands, made after the catalogue.
    void setTopicCacheClear(std::function<void()> clear) { clearTopics_ = std::move(clear); }

    void resetFilterCommands() override;
    void clearTopicCache() override;
    void setCatalogueCaption(const QString& text) override;
    void setPositionText(const QString& text) override;
    void setInfoText(const QString& text) override;
    bool shuttingDown() const override;
    bool propertiesPanelActive() const override;
    bool fileCheckOn() const override;
    QString defaultAuthor() const override;
    QString defaultTopic() const override;
    QString rememberedSort() const override;

private:
    TFormBook& form_;
    std::function<void()> clearTopics_;
};

} // namespace folianto::app
