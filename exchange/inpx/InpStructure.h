#pragma once
// The column layout of an INPX index's book lists: which position of a line holds which field.
// It comes from the index's structure.info ("AUTHOR;GENRE;TITLE;..."); without one the layout
// of the large public dumps applies.

#include <QByteArrayView>
#include <optional>

namespace folianto::exchange::inpx {

struct InpStructure {
    // Position of each known field in a line; -1 when the layout lacks it.
    int author = -1;
    int genre = -1;
    int title = -1;
    int series = -1;
    int serno = -1;
    int file = -1;
    int size = -1;
    int del = -1;
    int ext = -1;
    int folder = -1;
    int columns = 0; // fields in a full line, unknown names included

    // AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;LANG;LIBRATE;KEYWORDS
    static InpStructure standard();
    // Names separated by ";" (a trailing one allowed), matched ignoring case; unknown names keep
    // their position. Nothing when the text names no FILE column.
    static std::optional<InpStructure> parse(QByteArrayView text);
};

} // namespace folianto::exchange::inpx
