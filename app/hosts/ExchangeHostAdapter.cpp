/*
 * Serves the export and import commands from the book window. The delimiter is converted between a
 * one-byte setting and a QChar, and page dialogs are built in a TFormTopic parented to the window.
 * File defaults come from the settings. Adding a book for a dropped file goes through a callback
 * set later with setBookAdder.
 */
#include "app/hosts/ExchangeHostAdapter.h"

#include "app/TFormBook.h"
#include "app/options/WorkOptions.h"
#include "engines/codepage/CodePages.h"
#include "exchange/ImportDbfPage.h"
#include "util/Interaction.h"
#include "util/TFormTopic.h"

namespace folianto::app {

// The settings keep the delimiter as one Windows-1251 byte.
QChar ExchangeHostAdapter::exportDelimiter() const
{
    // The stored byte is decoded through Windows-1251, and the first character of the result is
    // taken.
    const char byte = char(form_.settings().exportDelimiter);
    return codepage::fromCp1251(QByteArrayView(&byte, 1)).at(0);
}

void ExchangeHostAdapter::setExportDelimiter(QChar delimiter)
{
    // Only the first byte of the encoded result is stored.
    const QByteArray bytes = codepage::toCp1251(QStringView(&delimiter, 1));
    form_.settings().exportDelimiter = quint8(bytes.at(0));
}

int ExchangeHostAdapter::runImportDbfPage(exchange::ImportDbfPage& page)
{
    // The dialog lives on the stack for this call only; page.runIn shows it, and its result is
    // passed back to the caller.
    util::TFormTopic dialog(&form_);
    QWidget* sheet = dialog.addPage(QStringLiteral("ShImportDbf"));
    dialog.selectPage(QStringLiteral("ShImportDbf"));
    return page.runIn(dialog, *sheet);
}

exchange::FileDefaults ExchangeHostAdapter::fileDefaults() const { return fileWorkIn(form_.settings()); }
bool ExchangeHostAdapter::catalogueShown() const { return form_.catalogueShown(); }
bool ExchangeHostAdapter::pageDialogOpen() const { return util::TFormTopic::current() != nullptr; }
void ExchangeHostAdapter::bringToFront() { form_.bringToFront(); }

// Until setBookAdder is called, a dropped file adds no book.
void ExchangeHostAdapter::addBookForFile(const QString& path)
{
    if (addBook_)
        addBook_(path);
}

bool ExchangeHostAdapter::runPage(const exchange::PageRun& run)
{
    util::TFormTopic dialog(&form_);
    QWidget* sheet = dialog.addPage(run.page);
    dialog.selectPage(run.page);
    dialog.setWindowTitle(run.caption);
    // Lifting the maximum size and adding a grip lets a resizable page grow with the dialog.
    if (run.resizable) {
        dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog.setSizeGripEnabled(true);
    }
    if (run.build)
        run.build(sheet);
    // collect runs only after an accepted dialog, so a cancelled page returns false and gathers
    // nothing.
    if (util::interaction().runDialog(dialog) != QDialog::Accepted)
        return false;
    if (run.collect)
        run.collect();
    return true;
}

} // namespace folianto::app
