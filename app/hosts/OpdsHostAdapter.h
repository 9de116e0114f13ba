#pragma once
// The window's side of the OPDS server's commands: the open catalogue's file, the server's
// status panel and its settings.

#include "app/hosts/CommandHostAdapter.h"
#include "app/opds/OpdsCommandsHost.h"

namespace folianto::app {

class TFormBook;

class OpdsHostAdapter final : public CommandHostAdapter<OpdsCommandsHost> {
public:
    OpdsHostAdapter(util::CommandHost& window, TFormBook& form) : CommandHostAdapter(window), form_(form) {}

    QString catalogueFile() const override;
    void showServerStatus(const QString& text) override;
    OpdsValues opdsValues() const override;
    void setOpdsValues(const OpdsValues& values) override;

private:
    TFormBook& form_;
};

} // namespace folianto::app
