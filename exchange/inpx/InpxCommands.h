#pragma once
// "Импорт из &INPX..." of "И&мпорт данных": a library dump's books added to the open catalogue
// through the dump's INPX index, in one bulk change with the progress bar and a single write.
// Books already in the catalogue stay as they are, so the command also brings a catalogue up
// to date with a newer index.

#include "exchange/inpx/InpxImport.h"

#include <QString>

namespace folianto::catalogue {
class Catalogue;
}
namespace folianto::util {
class CommandHost;
}

namespace folianto::exchange::inpx {

class InpxCommands {
public:
    InpxCommands(catalogue::Catalogue& catalogue, util::CommandHost& host) : catalogue_(catalogue), host_(host) {}

    static QString openTitle();    // "Импорт из INPX-индекса"
    static QString libraryTitle(); // "Выберите папку библиотеки с архивами книг"
    // The closing message: rows added, deleted books skipped, books not found, and what else
    // kept books out.
    static QString doneText(const InpxCounts& counts);

    void mImportInpxClick();

private:
    catalogue::Catalogue& catalogue_;
    util::CommandHost& host_;
};

} // namespace folianto::exchange::inpx
