#pragma once
// What the book-file commands need of the window beyond every command's needs: where a row's
// file is looked for. Prompts and the desktop are reached through the Interaction and Shell
// seams.

#include "reader/BookLocation.h"
#include "util/CommandHost.h"

namespace folianto::fileops {

class FileCommandsHost : public virtual util::CommandHost {
public:
    // `Subst_Path`, the subtree search and the write-back of a found path.
    virtual reader::LocationSettings locationSettings() = 0;
};

} // namespace folianto::fileops
