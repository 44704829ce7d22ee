#include "ShellModule.h"

#include "core/HostLog.h"
#include "core/ShellOpenPolicy.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <optional>

namespace norva {

namespace {

// Tests set NORVA_SHELL_OPEN_LOG to see what would have been opened.
bool recordOpen(const QString& logPath, const QString& address)
{
    QFile file(logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write((address + QLatin1Char('\n')).toUtf8()) > 0;
}

// Every way out of the program to the system's handler passes here.
std::optional<QString> openExternally(const AppConfiguration& configuration, const QString& address)
{
    if (!isOpenableAddress(address))
        return QStringLiteral("refused to open %1: only http, https, mailto and tel addresses").arg(addressForLog(address));
    qCInfo(hostLog).noquote() << "opening externally:" << addressForLog(address);
    const QString logPath = configuration.shellOpenLogPath;
    const bool opened = logPath.isEmpty() ? QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode))
                                          : recordOpen(logPath, address);
    if (!opened)
        return QStringLiteral("the system could not open %1").arg(addressForLog(address));
    return std::nullopt;
}

void handleOpen(HostRuntime& host, const CommandCall& call, const CommandReply& reply)
{
    const QString address = call.arguments.value(QStringLiteral("path")).toString();
    const QJsonValue program = call.arguments.value(QStringLiteral("with"));
    if (!program.isNull() && !program.isUndefined()) {
        reply.reject(QStringLiteral("opening with a named program is not supported"));
        return;
    }
    if (const std::optional<QString> error = openExternally(host.configuration(), address))
        reply.reject(*error);
    else
        reply.resolve();
}

}  // namespace

HostModule shellModule()
{
    return HostModule{QStringLiteral("shell"), [](HostRuntime& host) {
                          host.dispatcher().registerCommand(
                              QStringLiteral("plugin:shell|open"),
                              {ArgumentSpec::text(QStringLiteral("path")),
                               ArgumentSpec::text(QStringLiteral("with")).optional().orNull()},
                              [&host](const CommandCall& call, const CommandReply& reply) {
                                  handleOpen(host, call, reply);
                              });
                          host.setExternalOpener([&host](const QString& address) {
                              if (const std::optional<QString> error = openExternally(host.configuration(), address))
                                  qCWarning(hostLog).noquote() << *error;
                          });
                          host.addPageScript(linkClickScript());
                          return ModuleOutcome::proceed();
                      }};
}

}  // namespace norva
