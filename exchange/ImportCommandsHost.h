#pragma once
// What the import commands (folder import and dropped files, catalogue merge, description
// files) need from the window beyond every command's needs: the settings of the page `ShDef`,
// whether the window takes drops now and the book card for one dropped file.

#include "exchange/FileDefaults.h"
#include "util/CommandHost.h"

#include <QString>
#include <functional>

class QWidget;

namespace folianto::exchange {

class ImportCommandsHost : public virtual util::CommandHost {
public:
    // `FStrExt`, `Fscan`, `FDef_Author`, `FDef_Topic` and the group-add check boxes.
    virtual FileDefaults fileDefaults() const = 0;

    // Drops are taken only while the catalogue view is in front and the multi-page dialog is
    // not open.
    virtual bool catalogueShown() const = 0;
    virtual bool pageDialogOpen() const = 0;
    // Brings the program to the front (a drop arrived).
    virtual void bringToFront() = 0;
    // The book card in adding mode for one file.
    virtual void addBookForFile(const QString& path) = 0;
};

} // namespace folianto::exchange
