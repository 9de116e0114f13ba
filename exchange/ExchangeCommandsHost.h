#pragma once
// What the export and DBF import commands need of the main window beyond every command's
// needs (progress bar, view-state refresh, status bar, dialog parent): the remembered
// delimiter. The main window implements it; tests may too.

#include "util/CommandHost.h"

#include <QChar>

namespace folianto::exchange {

class ExchangeCommandsHost : public virtual util::CommandHost {
public:
    // The text export's delimiter, a byte of the `Conf` settings block.
    virtual QChar exportDelimiter() const = 0;
    virtual void setExportDelimiter(QChar delimiter) = 0;
};

} // namespace folianto::exchange
