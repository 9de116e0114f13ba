/*
 * Gives the file commands the shared location settings, with the window repainted during a long
 * search.
 */
#include "app/hosts/FileHostAdapter.h"

#include "app/hosts/BookFileAccess.h"

namespace folianto::app {

reader::LocationSettings FileHostAdapter::locationSettings()
{
    return files_.locationSettings([this] { repaintWindow(); });
}

} // namespace folianto::app
