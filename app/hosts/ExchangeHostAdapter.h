#pragma once
// The window's side of the imports and exports: the export and DBF import commands
// (exchange::ExchangeCommandsHost) and the file, catalogue and description imports and drops
// (exchange::ImportCommandsHost).

#include "app/hosts/CommandHostAdapter.h"
#include "exchange/ExchangeCommandsHost.h"
#include "exchange/ImportCommandsHost.h"

namespace folianto::app {

class TFormBook;

class ExchangeHostAdapter final
    : public CommandHostAdapter<exchange::ExchangeCommandsHost, exchange::ImportCommandsHost> {
public:
    ExchangeHostAdapter(util::CommandHost& window, TFormBook& form) : CommandHostAdapter(window), form_(form) {}

    // The book card belongs to the catalogue commands, made after this.
    void setBookAdder(std::function<void(const QString& path)> add) { addBook_ = std::move(add); }

    // the export and the DBF import
    QChar exportDelimiter() const override;
    void setExportDelimiter(QChar delimiter) override;
    int runImportDbfPage(exchange::ImportDbfPage& page) override;

    // the file imports and drops
    exchange::FileDefaults fileDefaults() const override;
    bool catalogueShown() const override;
    bool pageDialogOpen() const override;
    void bringToFront() override;
    void addBookForFile(const QString& path) override;
    bool runPage(const exchange::PageRun& run) override;

private:
    TFormBook& form_;
    std::function<void(const QString&)> addBook_;
};

} // namespace folianto::app
