#pragma once
// What an interrupted catalogue write can leave behind: the write puts the whole new file
// beside the catalogue as "<name>.XXXXXX" (six letters or digits) and renames it over the
// catalogue; a kill between the two leaves that file, as large as the catalogue, for good.

#include <QString>

namespace folianto::catalogue {

// Removes such files beside `catalogue` (beside its target when it is a link) that are older
// than this process, so that no write of a running program is touched. Only call it while the
// catalogue is locked. Returns how many were removed.
int RemoveWriteLeftovers(const QString& catalogue);

} // namespace folianto::catalogue
