// "Сервер &OPDS..." in "Настройки": the page switches the server on for the open catalogue,
// the status bar shows its address, and the setting comes back at the next start.

#include "BookCardFixture.h"
#include "WindowTestSupport.h"
#include "server/HttpClient.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace folianto::test {
namespace {

using OpdsWindow = BookCardTest;

// Listening on port 0 lets the system pick an unused port. Its number is read before the probe is
// destroyed on return, which frees the port for the server.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// An empty label means no server is running; the refused case below relies on that.
QString serverStatus(app::TFormBook& form) { return form.findChild<QLabel*>(QStringLiteral("SbServer"))->text(); }

TEST_F(OpdsWindow, SwitchedOnItServesTheOpenCatalogueAndIsRemembered)
{
    open({{QStringLiteral("Книга 1")}});
    const quint16 port = freePort();
    // The port is captured by value because the lambda runs later, when the dialog is shown.
    ui.expectDialog(QStringLiteral("Сервер OPDS"), [port](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EdAddress"))->text(), QStringLiteral("127.0.0.1"));
        d.findChild<QCheckBox*>(QStringLiteral("ChOpds"))->setChecked(true);
        d.findChild<QSpinBox*>(QStringLiteral("EdPort"))->setValue(port);
    });
    triggerCommand(*form, "mOpds");
    ui.verifyAllConsumed();
    EXPECT_EQ(serverStatus(*form), QStringLiteral("OPDS: http://127.0.0.1:%1/opds").arg(port));

    // The raw request is HTTP/1.0 with a blank line ending the headers. The reply is checked as
    // raw bytes: the status line first, then the book's title entry.
    const RawReply found = rawExchange(port, "GET /opds/search?q=%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0 HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(found.bytes.startsWith("HTTP/1.1 200 OK"));
    EXPECT_TRUE(found.bytes.contains(QStringLiteral("<title>Книга 1</title>").toUtf8()));

    // FormCloseQuery fills `saved` with the settings, which the checks below read. Its true result
    // means the close was allowed.
    EXPECT_TRUE(form->FormCloseQuery());
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->opdsOn);
    EXPECT_EQ(saved->opdsPort, port);
}

TEST_F(OpdsWindow, AnotherAddressWithoutAPasswordIsNotSwitchedOn)
{
    open({{QStringLiteral("Книга 1")}});
    ui.expectDialog(QStringLiteral("Сервер OPDS"), [](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("ChOpds"))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("EdAddress"))->setText(QStringLiteral("0.0.0.0"));
    });
    // The dialog is still accepted, but this warning keeps the server off, while the typed address
    // is kept in the settings.
    ui.expectMessage(QStringLiteral("Для доступа к серверу с других устройств задайте имя пользователя и пароль."),
                     util::MessageKind::Warning);
    triggerCommand(*form, "mOpds");
    ui.verifyAllConsumed();
    EXPECT_EQ(serverStatus(*form), QString());
    EXPECT_TRUE(form->FormCloseQuery());
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->opdsOn);
    EXPECT_EQ(saved->opdsAddress, QStringLiteral("0.0.0.0"));
}

TEST_F(OpdsWindow, AServerThatWasOnStartsWithTheCatalogue)
{
    const quint16 port = freePort();
    // The lambda edits the settings before the form starts, so the server comes up with the
    // catalogue without the dialog.
    open({{QStringLiteral("Книга 1")}}, [port](settings::ProgramSettings& s) {
        s.opdsOn = true;
        s.opdsPort = port;
    });
    EXPECT_EQ(serverStatus(*form), QStringLiteral("OPDS: http://127.0.0.1:%1/opds").arg(port));
    EXPECT_TRUE(rawExchange(port, "GET /opds HTTP/1.0\r\n\r\n").bytes.startsWith("HTTP/1.1 200 OK"));
}

} // namespace
} // namespace folianto::test
