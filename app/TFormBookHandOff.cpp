// One copy per catalogue, the window's side: a start whose catalogue a running copy holds
// hands it over, and a catalogue handed to this copy brings the window to the front with it.

#include "app/TFormBook.h"
#include "app/tray/TrayMode.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLock.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace folianto::app {

bool TFormBook::handOverToHolder(const QString& catalogue) const
{
    const std::optional<qint64> holder = catalogue::CatalogueLock::holderOf(catalogue);
    // A window of this same process is no other copy to hand over to.
    if (!holder || *holder == QCoreApplication::applicationPid() || !services_.handOver)
        return false;
    return services_.handOver(*holder, catalogue);
}

void TFormBook::takeHandedCatalogue(const QString& path)
{
    if (tray_->icon())
        tray_->restore();
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    const QFileInfo wanted(path);
    const bool alreadyOpen = catalogue_->isOpen()
        && wanted.canonicalFilePath() == QFileInfo(catalogue_->fileName()).canonicalFilePath();
    if (alreadyOpen || !startupOk_)
        return;
    catalogue_->finishPendingEdit();
    catalogue_->OpenCatalogue(wanted.absoluteFilePath());
    UpdateViewState();
}

} // namespace folianto::app
