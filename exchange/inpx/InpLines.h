#pragma once
// The book lines of one .inp list of an INPX index: UTF-8, one book a line (CR LF or LF), fields
// separated by the byte 0x04, usually also after the last one. A line shorter than the layout
// is read as far as it goes; a line with more fields than the layout (a stray separator) or
// without a file name is malformed and gives no book.
//
// Lines are read in place: fields are views into the list's bytes, and a field becomes text
// only when asked for, into the caller's buffers where it wants no string of its own.

#include "exchange/inpx/InpStructure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace folianto::exchange::inpx {

struct InpBook {
    QString title;
    QStringList authors; // "Фамилия Имя" each, in the order of the line
    QString genre;       // the first genre code as written
    QString series;
    int serno = 0;       // 0 when empty or not a number
    QString file;        // the member's name without extension
    QString ext;
    qint64 size = -1;    // -1 when empty or not a number
    bool deleted = false;
    QString folder;      // the archive relative to the library folder, when the line names it
};

// True when the bytes are well-formed UTF-8.
bool isUtf8(QByteArrayView data);

// The number of lines that are not blank: the books of the list, malformed ones included.
int countInpLines(QByteArrayView data);

// A field's text: control characters (a stray CR among them) become blanks, blanks around it
// are dropped.
QString fieldText(QByteArrayView bytes);
// The same text appended to `out`.
void appendFieldText(QString& out, QByteArrayView bytes);
// The same text as UTF-8: the field's own bytes when they need no change, else `buffer`
// holding it.
QByteArrayView fieldTextUtf8(QByteArrayView bytes, QByteArray& buffer);

// The authors of AUTHOR fields ("Last,First,Middle:" each), keeping its buffers from one field
// to the next.
class AuthorNames {
public:
    // Each author as "Last First", in order; an author without last and first name is left out.
    // The name is valid during the call.
    void read(QByteArrayView field, const std::function<void(QStringView)>& each);

private:
    QString name_;
};
// The first genre code of a GENRE field ("code:code:"), as fieldTextUtf8 gives it.
QByteArrayView firstGenreUtf8(QByteArrayView field, QByteArray& buffer);
// A SIZE-like number; -1 when empty or not a number.
qint64 numberOf(QByteArrayView field);
// SERNO: 0 when empty or not a positive number.
int sernoOf(QByteArrayView field);

// One well-formed book line: where its book lies is read at once, the rest only when asked for
// (a book already in the catalogue never needs it).
class InpLine {
public:
    // The texts of FILE, EXT and FOLDER as UTF-8 (see fieldTextUtf8); valid during the call.
    QByteArrayView file;
    QByteArrayView ext;
    QByteArrayView folder;
    bool deleted = false;

    // The bytes of a column of the layout as they stand in the line; empty when the line does
    // not reach it or the layout has no such column.
    QByteArrayView field(int column) const;
    const InpStructure& layout() const { return *layout_; }
    InpBook book() const; // every field

private:
    friend void readInpLines(QByteArrayView, const InpStructure&, const std::function<void(const InpLine&)>&,
                             const std::function<void()>&);
    const InpStructure* layout_ = nullptr;
    const std::vector<QByteArrayView>* fields_ = nullptr;
    QByteArray fileBuffer_, extBuffer_, folderBuffer_;
};

// Calls `line` for every well-formed book line and `malformed` (when given) for every other
// line that is not blank; both in the order of the list.
void readInpLines(QByteArrayView data, const InpStructure& layout, const std::function<void(const InpLine&)>& line,
                  const std::function<void()>& malformed = nullptr);

} // namespace folianto::exchange::inpx
