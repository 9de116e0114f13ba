#pragma once
// The page `ShContents` ("Оглавление книги"): the book's sections as a tree, the one the reader
// is in selected (the first one before any). Return or a double click takes the selected section, Escape nothing.

#include "engines/outline/BookOutline.h"

#include <QString>
#include <vector>

class QTreeWidget;
class QWidget;

namespace folianto::reader {

class ContentsPage {
public:
    struct Input {
        std::vector<outline::OutlineEntry> entries; // in reading order, with their levels
        int current = -1;                           // the entry to select; -1: the first
    };
    struct Values {
        int entry = -1; // the chosen entry, -1 for none
    };
    static constexpr bool resizable = true;

    explicit ContentsPage(QWidget* page);
    static QString name() { return QStringLiteral("ShContents"); }
    static QString caption() { return QStringLiteral("Оглавление книги"); }

    void setValues(const Input& in);
    Values values() const;

private:
    QTreeWidget* tree_;
};

} // namespace folianto::reader
