#pragma once
// The page `ShOpds`: the OPDS server switched on or off, where it listens and who may use it.

#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace folianto::app {

struct OpdsValues {
    bool on = false;                                 // `Opds_On`
    int port = 8080;                                 // `Opds_Port`
    QString address = QStringLiteral("127.0.0.1");   // `Opds_Address`
    QString user;                                    // `Opds_User`
    QString password;                                // `Opds_Password`
    friend bool operator==(const OpdsValues&, const OpdsValues&) = default;
};

class OpdsPage : public QObject {
    Q_OBJECT
public:
    explicit OpdsPage(QWidget* page);

    using Values = OpdsValues;
    static QString name() { return QStringLiteral("ShOpds"); }
    static QString caption() { return QStringLiteral("Сервер OPDS"); }

    void setValues(const OpdsValues& values);
    OpdsValues values() const;

private:
    QCheckBox* chOpds_;
    QSpinBox* edPort_;
    QLineEdit* edAddress_;
    QLineEdit* edUser_;
    QLineEdit* edPassword_;
};

} // namespace folianto::app
