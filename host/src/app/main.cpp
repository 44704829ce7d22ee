#include "AppSchemeHandler.h"
#include "ConfigurationThread.h"
#include "HostRuntime.h"
#include "Startup.h"
#include "core/HostLog.h"
#include "core/SceneBackend.h"

#include <QApplication>
#include <QIcon>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace norva;

namespace {

// Chromium refuses to start its sandbox as root (containers, CI); everyone else keeps it.
bool disableSandboxForRoot()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        return true;
    }
#endif
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    installLogHandler();
    const bool sandboxDisabled = disableSandboxForRoot();
    registerAppScheme();
    const bool softwareScene = prefersSoftwareScene(QProcessEnvironment::systemEnvironment(), gpuDevicePresent());
    if (softwareScene)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(defaults::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(defaults::version));
    // Closing the last window only hides it; Quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QIcon icon;
    for (const int size : {32, 128, 256})
        icon.addFile(QStringLiteral(":/norva-shell/icons/norva-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    HostKey key = HostKey::generate();
    const QList<HostModule> modules = hostModules();
    const QList<SetupStep> steps = setupSteps();

    const RuntimeSettings settings = RuntimeSettings::fromEnvironment(QProcessEnvironment::systemEnvironment());
    ConfigurationResult built = buildConfigurationOnThread(settings);
    if (!built.configuration) {
        qCCritical(hostLog).noquote() << "error while building the built-in configuration:" << built.error;
        return 1;
    }
    if (softwareScene)
        qCInfo(hostLog) << "no GPU device: the web view draws in software";
    if (sandboxDisabled)
        qCWarning(hostLog) << "running as root: the web engine runs without its sandbox";
    for (const QString& warning : settings.warnings)
        qCWarning(hostLog).noquote() << warning;

    HostRuntime host(std::move(*built.configuration), std::move(key), QApplication::arguments());
    const int exitCode = host.run(modules, steps);
    if (exitCode != 0 && !host.isQuitting())
        qCCritical(hostLog).noquote() << "error while running the application: exit code" << exitCode;
    return exitCode;
}
