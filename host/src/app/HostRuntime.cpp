#include "HostRuntime.h"

#include "AppPage.h"
#include "AppSchemeHandler.h"
#include "BuiltInCommands.h"
#include "HostBridge.h"
#include "HostWindow.h"
#include "WindowCloseGuard.h"
#include "core/AssetServer.h"
#include "core/HostLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace norva {

namespace {

QByteArray readEmbedded(const QString& resourcePath)
{
    QFile file(resourcePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

HostRuntime::HostRuntime(AppConfiguration configuration, HostKey key, QStringList arguments)
    : m_configuration(std::move(configuration)), m_key(std::move(key)), m_arguments(std::move(arguments)),
      m_dispatcher(m_key, m_configuration.permissions), m_pageScripts{bridgeScript(m_configuration, m_key)}
{
    qApp->installEventFilter(new WindowCloseGuard([this] { return m_quitting; }, this));
    registerBuiltInCommands(*this);
}

HostRuntime::~HostRuntime()
{
    // Pages must go before their profile.
    const QList<HostWindow*> open = windows();
    for (HostWindow* window : open)
        delete window;
    delete m_profile;
}

QString HostRuntime::dataDirectory() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + m_configuration.applicationId;
}

QString HostRuntime::logDirectory() const
{
    return dataDirectory() + QStringLiteral("/logs");
}

QString HostRuntime::logFilePath() const
{
    return logDirectory() + QLatin1Char('/') + m_configuration.productName + QStringLiteral(".log");
}

void HostRuntime::addPageScript(const PageScript& script)
{
    m_pageScripts << script;
}

QString HostRuntime::startPreferencesPath() const
{
    return dataDirectory() + QStringLiteral("/start-preferences.ini");
}

std::optional<QString> HostRuntime::changeStartPreferences(const PreferenceChange& change)
{
    StartPreferences changed = m_startPreferences;
    if (const std::optional<QString> error = applyPreferenceChange(changed, change))
        return error;
    if (changed == m_startPreferences)
        return std::nullopt;
    if (const std::optional<QString> error = changed.save(startPreferencesPath()))
        return error;
    m_startPreferences = changed;
    installAppPageScripts();
    return std::nullopt;
}

QList<PageScript> HostRuntime::appPageScripts() const
{
    return QList<PageScript>{configScript(runtimeConfig(m_configuration.apiBase, m_startPreferences, m_splashShown))}
           + m_pageScripts;
}

// The page reads its configuration at document creation, so a changed one reaches the next load
// (a reload, a restart of the UI); the policy's script hashes follow it.
void HostRuntime::installAppPageScripts()
{
    const QList<PageScript> scripts = appPageScripts();
    if (m_schemeHandler)
        m_schemeHandler->setPolicy(ContentSecurityPolicy(m_configuration.serviceDomains, hashSources(scripts)));
    if (!m_appPage)
        return;
    m_appPage->scripts().clear();
    for (const PageScript& script : scripts)
        m_appPage->scripts().insert(toWebEngineScript(script));
}

HostWindow* HostRuntime::window(const QString& label) const
{
    return m_windows.value(label).data();
}

HostWindow* HostRuntime::mainWindow() const
{
    return window(m_configuration.mainWindow.label);
}

QList<HostWindow*> HostRuntime::windows() const
{
    QList<HostWindow*> open;
    for (const QPointer<HostWindow>& window : m_windows) {
        if (window)
            open << window.data();
    }
    return open;
}

void HostRuntime::registerWindow(HostWindow* window)
{
    const QString label = window->label();
    m_windows.insert(label, window);
    connect(window, &QObject::destroyed, this, [this, label] { m_windows.remove(label); });
}

HostWindow* HostRuntime::createWindow(const WindowOptions& options)
{
    if (options.label.isEmpty() || window(options.label))
        return nullptr;
    auto* window = new HostWindow(options, new QWebEnginePage(m_profile));
    registerWindow(window);
    window->view()->load(options.url);
    return window;
}

HostWindow* HostRuntime::createMainWindow()
{
    const WindowConfiguration& config = m_configuration.mainWindow;
    const WindowOptions options{config.label, config.title, m_configuration.startUrl(), config.innerSize,
                                config.minimumInnerSize};
    auto* page = new AppPage(m_profile, NavigationPolicy(m_configuration.trustedOrigins()),
                             [this](const QUrl& url) { openExternally(url.toString(QUrl::FullyEncoded)); });
    auto* window = new HostWindow(options, page);
    m_appPage = page;
    installAppPageScripts();
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        if (m_splashShown)
            return;
        m_splashShown = true;
        installAppPageScripts();
    });

    auto* bridge = new HostBridge(config.label, page, m_configuration.trustedOrigins(), m_dispatcher, window);
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("norvaHost"), bridge);
    page->setHostChannel(channel);
    window->setBridge(bridge);

    registerWindow(window);
    window->view()->load(options.url);
    return window;
}

bool HostRuntime::emitTo(const QString& label, const QString& event, const QJsonValue& payload)
{
    HostWindow* target = window(label);
    if (!target || !target->bridge())
        return false;
    target->bridge()->sendEvent(event, payload);
    return true;
}

void HostRuntime::emitToAll(const QString& event, const QJsonValue& payload)
{
    for (HostWindow* open : windows()) {
        if (open->bridge())
            open->bridge()->sendEvent(event, payload);
    }
}

void HostRuntime::openExternally(const QString& address) const
{
    if (m_externalOpener)
        m_externalOpener(address);
}

void HostRuntime::quit(int exitCode)
{
    m_quitting = true;
    for (HostWindow* open : windows())
        open->close();
    QCoreApplication::exit(exitCode);
}

void HostRuntime::createProfile()
{
    // The default profile is off the record; a named one with a fixed path keeps the
    // UI's local store (and with it the session) across restarts.
    m_profile = new QWebEngineProfile(QStringLiteral("norva"), this);
    m_profile->setPersistentStoragePath(dataDirectory() + QStringLiteral("/webview"));
    m_profile->setCachePath(dataDirectory() + QStringLiteral("/webview-cache"));
    // The engine would hand addresses of schemes it does not know (smb:, search-ms:, ms-…:) to
    // the system; only the shell's own rules may open anything outside.
    m_profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

int HostRuntime::run(const QList<HostModule>& modules, const QList<SetupStep>& steps)
{
    for (const HostModule& module : modules) {
        const ModuleOutcome outcome = module.start(*this);
        if (outcome.exitProcess)
            return outcome.exitCode;
    }
    // Only now, once the single-instance guard has let this copy through, does the web engine
    // start: a second copy never opens the running copy's profile.
    createProfile();

    m_startPreferences = StartPreferences::load(startPreferencesPath());
    const ContentSecurityPolicy policy(m_configuration.serviceDomains, hashSources(appPageScripts()));
    m_schemeHandler = new AppSchemeHandler(AssetServer(m_configuration.assets, policy, readEmbedded), this);
    m_profile->installUrlSchemeHandler(defaults::appScheme, m_schemeHandler);

    createMainWindow();
    for (const SetupStep& step : steps) {
        if (const std::optional<QString> error = step.run(*this)) {
            qCCritical(hostLog).noquote() << "error while running the set-up step" << step.name << ":" << *error;
            return 1;
        }
    }
    return QApplication::exec();
}

}  // namespace norva
