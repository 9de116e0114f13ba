/*
 * Keeps an OPDS server in step with the settings page and the open catalogue. mOpdsClick takes new
 * values from the page, follow reacts to catalogue changes, and both go through apply, which
 * stops, starts or leaves the server as it is. servedFile_ records which catalogue is being
 * served, and failed_ stops further starts after a failure until the page is confirmed again.
 */
#include "app/opds/OpdsCommands.h"

#include "app/opds/OpdsCommandsHost.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"

namespace folianto::app {

namespace {

server::OpdsSettings serverSettings(const OpdsValues& v)
{
    // Narrowed to quint16; the page's spin box keeps the port within 1..65535.
    server::OpdsSettings s;
    s.address = v.address;
    s.port = quint16(v.port);
    s.user = v.user;
    s.password = v.password;
    return s;
}

QString notStarted(const QString& problem) { return QStringLiteral("Сервер OPDS не запущен: ") + problem; }

} // namespace

OpdsCommands::OpdsCommands(OpdsCommandsHost& host) : host_(host) {}
OpdsCommands::~OpdsCommands() = default;

void OpdsCommands::mOpdsClick()
{
    const std::optional<OpdsValues> chosen = util::runPageDialog<OpdsPage>(host_.dialogParent(), host_.opdsValues());
    if (!chosen)
        return;
    OpdsValues next = *chosen;
    if (next.on) {
        // Another address than the loopback opens the library to the network: not without a password.
        const QString problem = server::OpdsServer::settingsProblem(serverSettings(next));
        if (!problem.isEmpty()) {
            util::interaction().message(problem, util::MessageKind::Warning);
            next.on = false;
        }
    }
    // Compared before storing, because after setOpdsValues the host returns the new values.
    const bool changed = !(next == host_.opdsValues());
    host_.setOpdsValues(next);
    // A changed setting or an earlier failure forces a fresh start: stopping the server and
    // clearing servedFile_ makes apply start again even for the same file, and clearing failed_
    // lets it try.
    if (changed || failed_) {
        server_.stop();
        servedFile_.clear();
        failed_ = false;
    }
    const QString problem = apply();
    if (!problem.isEmpty())
        util::interaction().message(notStarted(problem), util::MessageKind::Warning);
}

void OpdsCommands::follow()
{
    // After a failed start follow never retries, and an unchanged catalogue needs no work.
    if (failed_ || host_.catalogueFile() == servedFile_)
        return;
    const QString problem = apply();
    if (!problem.isEmpty())
        host_.showServerStatus(notStarted(problem));
}

QString OpdsCommands::apply()
{
    const OpdsValues values = host_.opdsValues();
    const QString file = host_.catalogueFile();
    if (!values.on || file.isEmpty()) {
        server_.stop();
        servedFile_.clear();
        host_.showServerStatus({});
        return {};
    }
    // Already serving this very file, so nothing changes; a different file falls through to start.
    if (server_.running() && file == servedFile_)
        return {};
    if (!server_.start(file, serverSettings(values))) {
        servedFile_.clear();
        failed_ = true;
        host_.showServerStatus({});
        return server_.error();
    }
    servedFile_ = file;
    host_.showServerStatus(QStringLiteral("OPDS: ") + server_.address());
    return {};
}

} // namespace folianto::app
