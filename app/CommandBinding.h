#pragma once
// Binds menu items and tool buttons, found by object name, to one method of one command
// object: `bind({"mDelete", "mpDelete", "TlBtDel"}, catalogue, &CatalogueCommands::mDeleteClick)`.
// Every bound method runs inside util::runCommand, the program's one error boundary: whatever
// a command throws is shown in the error box and the window goes on.

#include "util/CommandHost.h"

#include <QAction>
#include <functional>
#include <initializer_list>

namespace folianto::app {

class CommandBinder {
public:
    using Find = std::function<QAction*(const QString&)>; // throws std::out_of_range for no item
    CommandBinder(QObject& context, Find find) : context_(context), find_(std::move(find)) {}

    using Names = std::initializer_list<const char*>;

    template <class C>
    void operator()(Names names, C& commands, void (C::*method)()) const
    {
        each(names, [&commands, method] { (commands.*method)(); });
    }

    void each(Names names, const std::function<void()>& command) const
    {
        for (const char* name : names) {
            QAction* item = find_(QString::fromLatin1(name));
            QObject::connect(item, &QAction::triggered, &context_, [command] { util::runCommand(command); });
        }
    }

private:
    QObject& context_;
    Find find_;
};

} // namespace folianto::app
