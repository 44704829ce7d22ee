#include "ProcessModule.h"

#include <QCoreApplication>
#include <QProcess>

namespace norva {

HostModule processModule()
{
    return HostModule{QStringLiteral("process"), [](HostRuntime& host) {
                          host.dispatcher().registerCommand(
                              QStringLiteral("plugin:process|exit"),
                              {ArgumentSpec::number(QStringLiteral("code")).optional()},
                              [&host](const CommandCall& call, const CommandReply& reply) {
                                  reply.resolve();
                                  host.quit(call.arguments.value(QStringLiteral("code")).toInt(0));
                              });
                          host.dispatcher().registerCommand(
                              QStringLiteral("plugin:process|restart"), {},
                              [&host](const CommandCall&, const CommandReply& reply) {
                                  const QStringList arguments = QCoreApplication::arguments().mid(1);
                                  if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
                                      reply.reject(QStringLiteral("the program could not be started again"));
                                      return;
                                  }
                                  reply.resolve();
                                  host.quit();
                              });
                          return ModuleOutcome::proceed();
                      }};
}

}  // namespace norva
