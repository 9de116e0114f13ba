#pragma once
// What the export and DBF import commands need of the main window beyond every command's
// needs (progress bar, view-state refresh, status bar): the remembered delimiter and the
// multi-page dialog that shows the import page. The main window implements it; tests may too.

#include "util/CommandHost.h"

#include <QChar>

namespace folianto::exchange {

class ImportDbfPage;

class ExchangeCommandsHost : public virtual util::CommandHost {
public:
    // The text export's delimiter, a byte of the `Conf` settings block.
    virtual QChar exportDelimiter() const = 0;
    virtual void setExportDelimiter(QChar delimiter) = 0;
    // Creates `FormTopic` with an empty page `ShImportDbf` and returns page.runIn(dialog, sheet).
    virtual int runImportDbfPage(ImportDbfPage& page) = 0;
};

} // namespace folianto::exchange
