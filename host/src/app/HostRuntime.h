#pragma once

#include "InjectedScripts.h"
#include "core/AppConfiguration.h"
#include "core/CommandDispatcher.h"
#include "core/HostKey.h"
#include "core/StartPreferences.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QWebEngineProfile;
class QWebEnginePage;

namespace norva {

class AppSchemeHandler;
class HostRuntime;
class HostWindow;
struct WindowOptions;

// What a host module decides when it starts: go on, or end the process now
// (the single-instance guard after handing its arguments to the running instance).
struct ModuleOutcome {
    bool exitProcess = false;
    int exitCode = 0;

    static ModuleOutcome proceed() { return {}; }
    static ModuleOutcome exit(int code) { return {true, code}; }
};

struct HostModule {
    QString name;
    std::function<ModuleOutcome(HostRuntime& host)> start;
};

// One step of the set-up hook; answers an error text when start-up must stop.
struct SetupStep {
    QString name;
    std::function<std::optional<QString>(HostRuntime& host)> run;
};

// The running host: configuration, dispatcher, windows, events and the web profile.
// Modules and set-up steps receive it to wire themselves in.
class HostRuntime : public QObject {
    Q_OBJECT

public:
    HostRuntime(AppConfiguration configuration, HostKey key, QStringList arguments);
    ~HostRuntime() override;

    const AppConfiguration& configuration() const { return m_configuration; }
    const QStringList& arguments() const { return m_arguments; }
    CommandDispatcher& dispatcher() { return m_dispatcher; }
    // Exists once run() has started the modules.
    QWebEngineProfile* profile() const { return m_profile; }

    // Per-user directories named after the application identifier.
    QString dataDirectory() const;
    QString logDirectory() const;
    QString logFilePath() const;

    // Scripts added here are injected into the app's own pages (before the main window opens).
    void addPageScript(const PageScript& script);

    // Theme and language for the next page's first frame, kept in the data directory.
    const StartPreferences& startPreferences() const { return m_startPreferences; }
    // Validates, stores and hands the change to the next page load; answers an error text.
    std::optional<QString> changeStartPreferences(const PreferenceChange& change);
    QString startPreferencesPath() const;

    HostWindow* window(const QString& label) const;
    HostWindow* mainWindow() const;
    QList<HostWindow*> windows() const;
    // Windows for outside pages (no bridge); the app's own window is created by run().
    HostWindow* createWindow(const WindowOptions& options);

    // Host → page events: to one window by label, or to every window with a bridge.
    bool emitTo(const QString& label, const QString& event, const QJsonValue& payload);
    void emitToAll(const QString& event, const QJsonValue& payload);

    // Hands an address to the system's handler under the shell's rules; set by the shell module.
    // Until then nothing leaves the program.
    void setExternalOpener(std::function<void(const QString& address)> opener) { m_externalOpener = std::move(opener); }
    void openExternally(const QString& address) const;

    // Ends the process: windows close for real instead of hiding.
    void quit(int exitCode = 0);
    bool isQuitting() const { return m_quitting; }

    // Starts the modules in order, opens the main window, runs the set-up steps and
    // then the event loop. Returns the process exit code.
    int run(const QList<HostModule>& modules, const QList<SetupStep>& steps);

private:
    void createProfile();
    HostWindow* createMainWindow();
    void registerWindow(HostWindow* window);
    QList<PageScript> appPageScripts() const;
    void installAppPageScripts();

    AppConfiguration m_configuration;
    HostKey m_key;
    QStringList m_arguments;
    CommandDispatcher m_dispatcher;
    QList<PageScript> m_pageScripts;
    StartPreferences m_startPreferences;
    // False until the main window's first document has loaded: only that one shows the splash.
    bool m_splashShown = false;
    QPointer<QWebEnginePage> m_appPage;
    AppSchemeHandler* m_schemeHandler = nullptr;
    QWebEngineProfile* m_profile = nullptr;
    QHash<QString, QPointer<HostWindow>> m_windows;
    std::function<void(const QString& address)> m_externalOpener;
    bool m_quitting = false;
};

}  // namespace norva
