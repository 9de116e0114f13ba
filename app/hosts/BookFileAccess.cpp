/*
 * Builds the archive and location requests anew on each call from the window's current settings,
 * so the next request sees any later change to the settings.
 */
#include "app/hosts/BookFileAccess.h"

#include "app/TFormBook.h"

namespace folianto::app {

reader::ArchiveRequest BookFileAccess::archiveRequest() const
{
    reader::ArchiveRequest request;
    request.workFolder = form_.workFolder();
    // Until setPasswordSource is called, the request carries an empty password.
    request.password = password_ ? password_() : QString();
    request.haTimeoutSeconds = form_.settings().haTimeout;
    request.haProgram = haProgram_;
    request.mainWindow = form_.window();
    return request;
}

reader::LocationSettings BookFileAccess::locationSettings(std::function<void()> whileSearching) const
{
    const settings::ProgramSettings& s = form_.settings();
    return {s.substPath, s.subDirs, s.writeFound, std::move(whileSearching)};
}

} // namespace folianto::app
