/*
 * Packs a file into a zip archive under a wait cursor, then flushes the archive to disk, showing
 * percent progress on the bar when one is given; returns true only when both steps succeed.
 */
#include "fileops/ZipFile.h"

#include "util/WaitCursor.h"
#include "exchange/ZipFile.h"
#include "fileops/FileCopy.h"

#include <QProgressBar>

namespace folianto::fileops {

bool ZipFile(const QString& source, const QString& archive, QProgressBar* bar)
{
    util::WaitCursor wait;
    if (bar) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->show();
        bar->repaint();
    }
    const bool packed = exchange::ZipFile(source, archive, [bar](int percent) {
                            if (bar)
                                bar->setValue(percent);
                        })
        && flushToDisk(archive);
    // The bar is hidden and reset whether packing succeeded or not.
    if (bar) {
        bar->hide();
        bar->setValue(0);
    }
    return packed;
}

} // namespace folianto::fileops
