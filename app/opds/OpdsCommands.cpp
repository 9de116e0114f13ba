#include "app/opds/OpdsCommands.h"

#include "app/opds/OpdsCommandsHost.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"

namespace folianto::app {

namespace {

server::OpdsSettings serverSettings(const OpdsValues& v)
{
    server::OpdsSettings s;
    s.address = v.address;
    s.port = quint16(v.port);
    s.user = v.user;
    s.password = v.password;
    return s;
}

} // namespace

OpdsCommands::OpdsCommands(OpdsCommandsHost& host) : host_(host) {}
OpdsCommands::~OpdsCommands() = default;

void OpdsCommands::takeSettings(const OpdsValues& values)
{
    values_ = values;
    const QString problem = apply();
    if (!problem.isEmpty())
        host_.showServerStatus(QStringLiteral("Сервер OPDS не запущен: ") + problem);
}

void OpdsCommands::mOpdsClick()
{
    const std::optional<OpdsValues> chosen = util::runPageDialog<OpdsPage>(host_.dialogParent(), values_);
    if (!chosen)
        return;
    const bool wasRunning = server_.running();
    OpdsValues next = *chosen;
    if (next.on) {
        const QString problem = server::OpdsServer::settingsProblem(serverSettings(next));
        if (!problem.isEmpty()) {
            util::interaction().message(problem, util::MessageKind::Warning);
            next.on = false;
        }
    }
    if (next == values_ && (wasRunning || !next.on))
        return;
    values_ = next;
    servedFile_.clear(); // settings changed: start afresh
    const QString problem = apply();
    if (!problem.isEmpty()) {
        values_.on = false;
        util::interaction().message(QStringLiteral("Сервер OPDS не запущен: ") + problem, util::MessageKind::Warning);
    }
}

void OpdsCommands::catalogueChanged()
{
    if (host_.catalogueFile() != servedFile_)
        apply();
}

QString OpdsCommands::apply()
{
    const QString file = host_.catalogueFile();
    if (!values_.on || file.isEmpty()) {
        server_.stop();
        servedFile_.clear();
        host_.showServerStatus({});
        return {};
    }
    if (server_.running() && file == servedFile_)
        return {};
    if (!server_.start(file, serverSettings(values_))) {
        servedFile_.clear();
        host_.showServerStatus({});
        return server_.error();
    }
    servedFile_ = file;
    host_.showServerStatus(QStringLiteral("OPDS: ") + server_.address());
    return {};
}

} // namespace folianto::app
