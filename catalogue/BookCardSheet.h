#pragma once
// The book card (page `ShCard`) as util::runPageDialog runs it: the card's controls, the row
// edited in place while the user types (BookCard), and on "OK" what the card maps itself given
// back for writeCardResult. A row without a link ends the card as Cancel; Enter in the comment
// is "OK". The caller posts the row, or cancels its edit when nothing comes back.

#include "catalogue/BookCard.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace folianto::table {
class Dataset;
}

namespace folianto::catalogue {

// How the card opens: on a new row linked to `file` with `defaultTopic`, or on the current row.
struct BookCardStart {
    bool newRow = false;
    QString file;
    QString defaultTopic;
};

class BookCardSheet {
public:
    using Input = BookCardStart;
    using Values = BookCardResult;

    // `topics`: the topic cache's list for `CbTop`, nullopt for a plain box.
    BookCardSheet(QWidget* sheet, table::Dataset& ds, BookCardServices services,
                  const std::optional<QStringList>& topics);

    static QString name() { return QStringLiteral("ShCard"); }
    QString caption() const; // adding or editing, as setValues began
    void setValues(const BookCardStart& start);
    BookCardResult values() const { return card_->result(); }

private:
    BookCardPage* page_;
    BookCard* card_;
};

} // namespace folianto::catalogue
