#pragma once
// An INPX index read whole: a zip holding the book lists (*.inp), collection.info (line 1: the
// collection's name), version.info and optionally structure.info. Other members are passed
// over. Reading checks everything an import relies on, so that a bad index is refused before
// a single row is added.

#include "exchange/inpx/InpStructure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace folianto::exchange::inpx {

// A refused index, with the message to show.
class InpxError : public std::runtime_error {
public:
    explicit InpxError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

struct InpList {
    QString name;   // the list's name without ".inp": its archive is name + ".zip"
    QByteArray data; // UTF-8 lines
};

class InpxIndex {
public:
    // Throws InpxError when the file is not a readable zip, holds no list, has a structure.info
    // without FILE, or a list that is not UTF-8 or cannot be unpacked. `listsNamed`, when
    // given, hears the names the lists will have (in their order) as soon as the zip's
    // directory is read, before any list is unpacked.
    static InpxIndex read(const QString& path, const std::function<void(const QStringList&)>& listsNamed = {});

    QString path;
    QString collection;  // the first line of collection.info
    QString version;     // version.info
    InpStructure layout;
    QList<InpList> lists;
    int bookCount = 0;   // lines that are not blank, over all lists

    // The messages, for tests and the command-line tool.
    static QString damagedText(const QString& fileName);
    static QString noListsText();
    static QString noFileColumnText();
    static QString notUtf8Text(const QString& listName);
};

} // namespace folianto::exchange::inpx
