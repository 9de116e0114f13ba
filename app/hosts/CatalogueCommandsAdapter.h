#pragma once
// The window's side of the catalogue's commands: the book card and row commands
// (catalogue::CatalogueCommandsHost) and the view's sort, find, filter and topics
// (catalogue::CatalogueViewHost), both answered from the window's settings and checks.

#include "app/hosts/CommandHostAdapter.h"
#include "catalogue/CatalogueCommandsHost.h"
#include "catalogue/CatalogueViewHost.h"

namespace folianto::app {

class BookFileAccess;
class TFormBook;

class CatalogueCommandsAdapter final
    : public CommandHostAdapter<catalogue::CatalogueCommandsHost, catalogue::CatalogueViewHost> {
public:
    CatalogueCommandsAdapter(util::CommandHost& window, TFormBook& form, const BookFileAccess& files)
        : CommandHostAdapter(window), form_(form), files_(files)
    {
    }

    // the book card and the row commands
    bool warnSimilarLink() const override;
    QString defaultAuthor() const override;
    QString defaultTopic() const override;
    void setDefaultAuthor(const QString& author) override;
    void setDefaultTopic(const QString& topic) override;
    QString infoText() const override;
    bool zipFile(const QString& file, const QString& archive, QProgressBar* bar) override;
    catalogue::CardFileEntries cardFileEntries(table::Dataset& row, const std::function<void()>& whileSearching) override;
    std::optional<fb2::Fb2Description> bookDescription(const QString& file) override;

    // the view
    QString rememberedSort() const override;
    void setRememberedSort(const QString& indName) override;
    QStringList sortFields() const override;
    QStringList filterConditions() const override;
    bool titleClickGuard() const override;
    void armTitleClickGuard() override;

private:
    TFormBook& form_;
    const BookFileAccess& files_;
};

} // namespace folianto::app
