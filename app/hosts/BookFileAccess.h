#pragma once
// Where the window's commands look for a row's book file and how they unpack archives: the
// substitution path and subtree search of the settings, the work folder, the archive password
// typed in "&X-Files...", the HA extractor. Shared by the hosts of the catalogue, the reader
// and the file commands; it is no host itself.

#include "reader/ArchiveExtract.h"
#include "reader/BookLocation.h"

#include <QString>
#include <functional>

namespace folianto::app {

class TFormBook;

class BookFileAccess {
public:
    BookFileAccess(TFormBook& form, QString haProgram) : form_(form), haProgram_(std::move(haProgram)) {}

    // The password lives with the options commands, made after this.
    void setPasswordSource(std::function<QString()> password) { password_ = std::move(password); }

    reader::ArchiveRequest archiveRequest() const;
    // `whileSearching` runs during a long search so that the windows stay painted.
    reader::LocationSettings locationSettings(std::function<void()> whileSearching) const;

private:
    TFormBook& form_;
    QString haProgram_;
    std::function<QString()> password_;
};

} // namespace folianto::app
