#pragma once
// The page `ShInpx` of `FormTopic` for "Импорт из &INPX...": what the index describes (the
// collection's name, its version, the number of books, the library folder) and the choice
// whether books deleted in the source library are imported too.

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

namespace folianto::exchange::inpx {

class InpxPage : public QObject {
    Q_OBJECT
public:
    struct Values {
        QString collection;
        QString version;
        int books = 0;
        QString library;
        bool includeDeleted = false; // the only value the page changes
    };

    explicit InpxPage(QWidget* page);

    static QString name() { return QStringLiteral("ShInpx"); }
    static QString caption() { return QStringLiteral("Импорт из INPX-индекса"); }
    void setValues(const Values& values);
    Values values() const;

    QLabel* LabCollection() const { return labCollection_; }
    QLabel* LabVersion() const { return labVersion_; }
    QLabel* LabBooks() const { return labBooks_; }
    QLabel* LabLibrary() const { return labLibrary_; }
    QCheckBox* ChDeleted() const { return chDeleted_; }

private:
    Values values_;
    QLabel* labCollection_;
    QLabel* labVersion_;
    QLabel* labBooks_;
    QLabel* labLibrary_;
    QCheckBox* chDeleted_;
};

} // namespace folianto::exchange::inpx
