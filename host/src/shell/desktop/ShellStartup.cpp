#include "ShellStartup.h"

#include "DeepLinkRouter.h"
#include "DesktopShell.h"
#include "HostCommands.h"
#include "SchemeRegistrar.h"
#include "SingleInstance.h"
#include "core/HostLog.h"
#include "shell/DeepLinks.h"
#include "shell/MenuTexts.h"

#include <QCoreApplication>
#include <QDir>

namespace norva {

namespace {

ModuleOutcome startSingleInstance(HostRuntime& host)
{
    auto* instance = new SingleInstance(host.configuration().applicationId, &host);
    switch (instance->start(QDir::currentPath(), host.arguments())) {
    case SingleInstance::Role::HandedOver:
        return ModuleOutcome::exit(0);
    case SingleInstance::Role::Unreachable:
        qCCritical(hostLog).noquote() << host.configuration().productName
                                      << "is already running but does not answer. Close it, or end its process, "
                                         "and start the program again.";
        return ModuleOutcome::exit(1);
    case SingleInstance::Role::First:
        break;
    }
    QObject::connect(instance, &SingleInstance::secondStart, &host,
                     [&host](const QString& workingDirectory, const QStringList& arguments) {
                         DeepLinkRouter::of(host).handleSecondStart(workingDirectory, arguments);
                     });
    return ModuleOutcome::proceed();
}

}  // namespace

HostModule singleInstanceModule()
{
    return HostModule{QStringLiteral("single instance"), startSingleInstance};
}

HostModule deepLinkModule()
{
    return HostModule{QStringLiteral("deep link"), [](HostRuntime& host) {
                          DeepLinkRouter::of(host).acceptArguments(host.arguments());
                          return ModuleOutcome::proceed();
                      }};
}

QList<SetupStep> menuSetupSteps()
{
    return {
        SetupStep{QStringLiteral("native menu"),
                  [](HostRuntime& host) {
                      registerHostCommands(host);
                      return DesktopShell::of(host).installMenu(danishMenuTexts());
                  }},
        SetupStep{QStringLiteral("tray menu"),
                  [](HostRuntime& host) {
                      return DesktopShell::of(host).installTrayMenu(danishMenuTexts());
                  }},
    };
}

QList<SetupStep> deepLinkSetupSteps()
{
    return {
        SetupStep{QStringLiteral("deep-link scheme"),
                  [](HostRuntime& host) -> std::optional<QString> {
                      const AppConfiguration& configuration = host.configuration();
                      if (const auto error =
                              registerUrlScheme(QString::fromLatin1(deepLinkScheme), configuration.applicationId,
                                                configuration.productName, QCoreApplication::applicationFilePath()))
                          qCCritical(hostLog).noquote() << "Failed to register deep link protocols: " + *error;
                      return std::nullopt;
                  }},
        SetupStep{QStringLiteral("deep-link listener"),
                  [](HostRuntime& host) -> std::optional<QString> {
                      DeepLinkRouter& router = DeepLinkRouter::of(host);
                      // Queued: a later start is handled completely before its announcement.
                      QObject::connect(&router, &DeepLinkRouter::newUrl, &router, &DeepLinkRouter::handleNewUrl,
                                       Qt::QueuedConnection);
                      return std::nullopt;
                  }},
    };
}

}  // namespace norva
