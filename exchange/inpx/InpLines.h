#pragma once
// The book lines of one .inp list of an INPX index: UTF-8, one book a line (CR LF or LF), fields
// separated by the byte 0x04, usually also after the last one. A line shorter than the layout
// is read as far as it goes; a line with more fields than the layout (a stray separator) or
// without a file name is malformed and gives no book.

#include "exchange/inpx/InpStructure.h"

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

// One well-formed book line: where its book lies is read at once, the rest is decoded only
// when asked for (a book already in the catalogue never needs it).
class InpLine {
public:
    QString file;
    QString ext;
    QString folder;
    bool deleted = false;

    InpBook book() const; // every field

private:
    friend void readInpLines(QByteArrayView, const InpStructure&, const std::function<void(const InpLine&)>&,
                             const std::function<void()>&);
    QByteArrayView at(int column) const;
    const InpStructure* layout_ = nullptr;
    const std::vector<QByteArrayView>* fields_ = nullptr;
};

// Calls `line` for every well-formed book line and `malformed` (when given) for every other
// line that is not blank; both in the order of the list.
void readInpLines(QByteArrayView data, const InpStructure& layout, const std::function<void(const InpLine&)>& line,
                  const std::function<void()>& malformed = nullptr);

} // namespace folianto::exchange::inpx
