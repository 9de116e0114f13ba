#pragma once
// Packs one file into a zip archive (deflate level 6, no password, stored under its bare
// name), adding it to an archive that exists already. Progress is the percentage done.

#include "exchange/ProgressSteps.h"

#include <QString>

namespace folianto::exchange {

// True when the archive exists afterwards; false for an empty archive name, a missing source
// or a packing error. `reason`, when given, then says why (the archive library's or the
// system's words).
bool ZipFile(const QString& source, const QString& archive, const Progress& progress = {},
             QString* reason = nullptr);

} // namespace folianto::exchange
