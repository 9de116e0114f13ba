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
    const char byte = char(form_.settings().exportDelimiter);
    return codepage::fromCp1251(QByteArrayView(&byte, 1)).at(0);
}

void ExchangeHostAdapter::setExportDelimiter(QChar delimiter)
{
    const QByteArray bytes = codepage::toCp1251(QStringView(&delimiter, 1));
    form_.settings().exportDelimiter = quint8(bytes.at(0));
}

exchange::FileDefaults ExchangeHostAdapter::fileDefaults() const { return fileWorkIn(form_.settings()); }
bool ExchangeHostAdapter::catalogueShown() const { return form_.catalogueShown(); }
bool ExchangeHostAdapter::pageDialogOpen() const { return util::TFormTopic::current() != nullptr; }
void ExchangeHostAdapter::bringToFront() { form_.bringToFront(); }

void ExchangeHostAdapter::addBookForFile(const QString& path)
{
    if (addBook_)
        addBook_(path);
}

} // namespace folianto::app
