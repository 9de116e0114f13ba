// folianto-cat: a command-line companion for catalogue files.

#include "Commands.h"
#include "Console.h"
#include "util/LocalTimeZone.h"

#include <QCoreApplication>
#include <functional>
#include <utility>

// Picks a command by the first argument; its run function gets the remaining arguments, and its
// result becomes the exit code.
int main(int argc, char** argv)
{
    folianto::util::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // Without a command, only the usage is shown, with exit code 2.
    if (args.isEmpty())
        return usageError(QString());

    const std::pair<const char*, std::function<int(const QStringList&)>> commands[] = {
        {"dump", runDump},
        {"load", runLoad},
        {"verify", runVerify},
        {"detect", runDetect},
        {"export", runExport},
        {"import-dbf", runImportDbf},
        {"import-folder", runImportFolder},
        {"import-bon", runImportBon},
        {"import-bbs", runImportBbs},
        {"import-inpx", runImportInpx},
        {"index", runIndex},
        {"search", runSearch},
        {"serve", runServe},
        {"--help", runHelp},
        // Further commands go here, each from its own <Name>Command.cpp declared in Commands.h.
    };
    const QString name = args.takeFirst();
    // Names are compared exactly and case-sensitively, and the first match runs; "--help" is a
    // command too, so any words after it are ignored.
    for (const auto& [command, run] : commands)
        if (name == QLatin1String(command))
            return run(args);
    return usageError(QStringLiteral("unknown command: %1").arg(name));
}
