/*
 * Connects the OPDS commands to the book window: the open catalogue's file name, the server's
 * status text, and the five OPDS fields of the settings, read and written as one group.
 */
#include "app/hosts/OpdsHostAdapter.h"

#include "app/TFormBook.h"
#include "catalogue/Catalogue.h"

namespace folianto::app {

QString OpdsHostAdapter::catalogueFile() const
{
    const catalogue::Catalogue& cat = form_.catalogue();
    // With no catalogue open, an empty file name is returned.
    return cat.isOpen() ? cat.fileName() : QString();
}

void OpdsHostAdapter::showServerStatus(const QString& text) { form_.showServerStatus(text); }

OpdsValues OpdsHostAdapter::opdsValues() const
{
    const settings::ProgramSettings& s = form_.settings();
    return {s.opdsOn, s.opdsPort, s.opdsAddress, s.opdsUser, s.opdsPassword};
}

void OpdsHostAdapter::setOpdsValues(const OpdsValues& v)
{
    settings::ProgramSettings& s = form_.settings();
    s.opdsOn = v.on;
    s.opdsPort = v.port;
    s.opdsAddress = v.address;
    s.opdsUser = v.user;
    s.opdsPassword = v.password;
}

} // namespace folianto::app
