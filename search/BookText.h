#pragma once
// The text of one book for the index, handed on in chunks so that a book of any size is read
// in bounded memory: plain text in any of the reader's encodings, RTF, FictionBook and EPUB, also
// inside zip, RAR and HA archives. An archive entry is read into memory or, for RAR, through a
// private temporary file that is removed at once; nothing goes to the reader's work folder.

#include <QString>
#include <functional>

namespace folianto::reader {
class DocumentConverter;
}

namespace folianto::search {

// Where a catalogue row's book lies and how it is to be read.
struct BookSource {
    QString file;  // the book or archive file
    int arc = 0;   // `_Arc`: the entry of an archive
    QString oem;   // `_Oem`: "Y", "K", "N", "U" or empty (detected)
    QString alter; // `_Alter`: catalogue::alter::WordToRtf or WordToText ask for a Word conversion
};

enum class TextResult { Read, NeedsConversion, Failed };

// One piece of the text; pieces end at a blank or a line end, so no word is ever cut.
using TextSink = std::function<void(const QString& piece)>;

// True when the book is a Word or HTML document (by the row's flags or by the file's
// extension) that only a converter can turn into text.
bool needsConversion(const BookSource& source);

// Reads the book and hands its text to `sink`. A document that needs conversion is converted
// with `converter` when one is given, else NeedsConversion and nothing is read. Failed (with
// the reason in `why`) when the file or entry cannot be read.
TextResult readBookText(const BookSource& source, const TextSink& sink, QString* why = nullptr,
                        reader::DocumentConverter* converter = nullptr);

} // namespace folianto::search
