#pragma once
// The window's side of the book-file commands (fileops::FileCommandsHost): where a row's file
// is looked for, the window repainted during a long search.

#include "app/hosts/CommandHostAdapter.h"
#include "fileops/FileCommandsHost.h"

namespace folianto::app {

class BookFileAccess;

class FileHostAdapter final : public CommandHostAdapter<fileops::FileCommandsHost> {
public:
    FileHostAdapter(util::CommandHost& window, const BookFileAccess& files) : CommandHostAdapter(window), files_(files) {}

    reader::LocationSettings locationSettings() override;

private:
    const BookFileAccess& files_;
};

} // namespace folianto::app
