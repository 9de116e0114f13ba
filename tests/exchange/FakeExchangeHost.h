#pragma once
// A window stand-in for the export and import commands: a real catalogue behind a fake
// catalogue host, the progress bar and delimiter as plain values.

#include "catalogue/Catalogue.h"
#include "catalogue/FakeCatalogueHost.h"
#include "exchange/ExchangeCommandsHost.h"

namespace folianto::test {

class FakeExchangeHost : public RecordingCommandHost<exchange::ExchangeCommandsHost> {
public:
    FakeExchangeHost() : RecordingCommandHost(&catalogueHost) {}
    QChar exportDelimiter() const override { return delimiter; }
    void setExportDelimiter(QChar d) override { delimiter = d; }

    FakeCatalogueHost catalogueHost;
    catalogue::Catalogue cat{catalogueHost};
    QChar delimiter = u'\t';
};

} // namespace folianto::test
