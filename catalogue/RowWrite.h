#pragma once
// Changes to the current row that must reach the catalogue file before anything else happens:
// a command that changes a book's file and its row (rename, move, delete) needs to know that
// the row's change is on disk, and to find the row as it was when it is not.

#include <QString>
#include <functional>
#include <optional>

namespace folianto::util {
class CommandHost;
}

namespace folianto::catalogue {

class Catalogue;

// Edits the current row with `set`, posts it and writes the catalogue file at once. When the
// file cannot be written the row gets its previous values back (in memory, matching the file)
// and the reason is returned; nothing on success.
std::optional<QString> ChangeRowAndWrite(Catalogue& catalogue, const std::function<void()>& set);

// Deletes the current row (as the book card's delete does) and writes the catalogue file. When
// the file cannot be written the row is put back with all its values and becomes the current
// row again, and the reason is returned.
std::optional<QString> RemoveRowAndWrite(Catalogue& catalogue, util::CommandHost& window);

} // namespace folianto::catalogue
