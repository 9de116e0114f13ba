/*
 * Opens a catalogue for a command-line command under a catalogue lock and saves it when the
 * command is done. openCatalogueForCommand calls openOrCreateCatalogue and turns a TableError into
 * a printed "file: message" and false; saveCatalogueForCommand does the same for the save and
 * returns 1 on failure, otherwise 0 after printing the added count.
 */
#include "CatalogueFile.h"

#include "Console.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/CatalogueRecord.h"

#include <QFileInfo>
#include <memory>

using folianto::table::TableError;

void openOrCreateCatalogue(folianto::table::Dataset& ds, const QString& file)
{
    // A catalogue open in the program is not changed behind its back: whichever wrote last
    // would lose the other's rows. The lock is held until this command ends.
    using folianto::catalogue::CatalogueLock;
    // The static owner keeps the lock past this function's return; moving a new lock in destroys
    // the previous one.
    static std::unique_ptr<CatalogueLock> held;
    auto lock = std::make_unique<CatalogueLock>(file);
    // When the holder's pid cannot be read, 0 is printed in the message.
    if (lock->outcome() == CatalogueLock::Outcome::HeldByOther)
        throw TableError(QStringLiteral("the catalogue is open in another program (process %1); close it there first")
                             .arg(CatalogueLock::holderOf(file).value_or(0)));
    // Every outcome other than HeldByOther goes ahead, and the lock is kept.
    held = std::move(lock);
    // The field definitions are set before open or createEmpty, so a new catalogue also gets the
    // catalogue's columns.
    ds.setFieldDefs(folianto::catalogue::catalogueFieldDefs());
    if (QFileInfo::exists(file)) {
        ds.setFileName(file);
        ds.open();
    } else {
        ds.createEmpty();
    }
}

bool openCatalogueForCommand(folianto::table::Dataset& ds, const QString& file)
{
    try {
        openOrCreateCatalogue(ds, file);
        return true;
    } catch (const TableError& e) {
        printError(QStringLiteral("%1: %2").arg(file, e.message()));
        return false;
    }
}

int saveCatalogueForCommand(const folianto::table::Dataset& ds, const QString& file, int added)
{
    try {
        ds.saveToFile(file);
    } catch (const TableError& e) {
        printError(QStringLiteral("%1: %2").arg(file, e.message()));
        return 1;
    }
    // This runs only after a successful save.
    printError(QStringLiteral("%1 row(s) added").arg(added));
    return 0;
}
