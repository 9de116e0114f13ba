/*
 * Builds the OPDS settings page on a widget the caller supplies: an explanatory label, the on/off
 * check, and a form with port, address, user and password fields. Every widget is a child of that
 * page, and the OpdsPage object is a QObject child of it too, so Qt deletes them all with the
 * page. setValues fills the fields, and values reads them back as OpdsValues.
 */
#include "app/opds/OpdsPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace folianto::app {

OpdsPage::OpdsPage(QWidget* page)
    : QObject(page), chOpds_(new QCheckBox(QStringLiteral("&Включить сервер OPDS"), page)), edPort_(new QSpinBox(page)),
      edAddress_(new QLineEdit(page)), edUser_(new QLineEdit(page)), edPassword_(new QLineEdit(page))
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 8);
    auto* text = new QLabel(QStringLiteral("Каталог можно читать с телефона или электронной книги: добавьте в "
                                           "программе для чтения сетевой каталог OPDS с адресом сервера. "
                                           "Адрес 127.0.0.1 доступен только с этого компьютера; для любого "
                                           "другого адреса нужны имя пользователя и пароль."),
                            page);
    text->setObjectName(QStringLiteral("LabOpdsText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    chOpds_->setObjectName(QStringLiteral("ChOpds"));
    layout->addWidget(chOpds_);

    auto* form = new QFormLayout;
    edPort_->setObjectName(QStringLiteral("EdPort"));
    // QSpinBox clamps anything passed to setValues into this range, so the port narrowed to
    // quint16 by the commands cannot wrap.
    edPort_->setRange(1, 65535);
    edAddress_->setObjectName(QStringLiteral("EdAddress"));
    edUser_->setObjectName(QStringLiteral("EdUser"));
    edPassword_->setObjectName(QStringLiteral("EdPassword"));
    // The password is shown masked, and values() returns it untrimmed, unlike the address and the
    // user.
    edPassword_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Порт:"), edPort_);
    form->addRow(QStringLiteral("&Адрес:"), edAddress_);
    form->addRow(QStringLiteral("&Пользователь:"), edUser_);
    form->addRow(QStringLiteral("Па&роль:"), edPassword_);
    layout->addLayout(form);
    layout->addStretch();
}

void OpdsPage::setValues(const OpdsValues& v)
{
    chOpds_->setChecked(v.on);
    edPort_->setValue(v.port);
    edAddress_->setText(v.address);
    edUser_->setText(v.user);
    edPassword_->setText(v.password);
}

OpdsValues OpdsPage::values() const
{
    // The address and the user are trimmed, so stray spaces neither count as a change in the
    // operator== comparison nor reach the server; the password is kept exactly as typed.
    return {chOpds_->isChecked(), edPort_->value(), edAddress_->text().trimmed(), edUser_->text().trimmed(),
            edPassword_->text()};
}

} // namespace folianto::app
