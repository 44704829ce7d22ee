#include "HostCommands.h"

#include "DesktopShell.h"
#include "app/HostRuntime.h"
#include "app/HostWindow.h"
#include "shell/MenuTexts.h"
#include "shell/TermsWindowRequest.h"

#include <QJsonObject>
#include <QTimer>

#include <array>

namespace norva {

namespace {

ArgumentSpec menuTextsSpec()
{
    static constexpr std::array keys{"settings",  "aiSettings",    "file",         "newDraft", "edit",  "view",
                                     "dashboard", "inbox",         "tasks",        "calendar", "deals", "aiControl",
                                     "knowledge", "toggleSidebar", "search",       "window",   "help",  "openApp",
                                     "noEmails",  "noDrafts",      "agentsLoading"};
    QList<ArgumentSpec> fields;
    for (const char* key : keys)
        fields << ArgumentSpec::text(QString::fromLatin1(key));
    return ArgumentSpec::record(QStringLiteral("texts"), fields);
}

void registerSetMenuTexts(HostRuntime& host)
{
    host.dispatcher().registerCommand(QStringLiteral("set_menu_texts"), {menuTextsSpec()},
                                      [&host](const CommandCall& call, const CommandReply& reply) {
                                          QString error;
                                          const std::optional<MenuTexts> texts =
                                              parseMenuTexts(call.arguments.value(QStringLiteral("texts")), &error);
                                          if (!texts) {
                                              reply.reject(error);
                                              return;
                                          }
                                          DesktopShell& shell = DesktopShell::of(host);
                                          if (const auto failure = shell.installMenu(*texts)) {
                                              reply.reject(*failure);
                                              return;
                                          }
                                          if (const auto failure = shell.installTrayMenu(*texts)) {
                                              reply.reject(*failure);
                                              return;
                                          }
                                          reply.resolve();
                                      });
}

void registerUpdateTrayStats(HostRuntime& host)
{
    host.dispatcher().registerCommand(
        QStringLiteral("update_tray_stats"),
        {ArgumentSpec::text(QStringLiteral("emailsLabel")), ArgumentSpec::text(QStringLiteral("draftsLabel")),
         ArgumentSpec::text(QStringLiteral("agentsLabel"))},
        [&host](const CommandCall& call, const CommandReply& reply) {
            const QJsonObject& arguments = call.arguments;
            DesktopShell::of(host).updateTrayStats(arguments.value(QStringLiteral("emailsLabel")).toString(),
                                                   arguments.value(QStringLiteral("draftsLabel")).toString(),
                                                   arguments.value(QStringLiteral("agentsLabel")).toString());
            reply.resolve();
        });
}

void registerShowNotification(HostRuntime& host)
{
    host.dispatcher().registerCommand(
        QStringLiteral("show_notification"),
        {ArgumentSpec::text(QStringLiteral("title")), ArgumentSpec::text(QStringLiteral("body"))},
        [&host](const CommandCall& call, const CommandReply& reply) {
            const QString title = call.arguments.value(QStringLiteral("title")).toString().trimmed();
            if (title.isEmpty()) {
                reply.reject(QStringLiteral("A notification needs a title"));
                return;
            }
            // Long texts are cut: the system shows a few lines at most.
            const QString body = call.arguments.value(QStringLiteral("body")).toString().left(300);
            if (const auto failure = DesktopShell::of(host).showNotification(title.left(120), body)) {
                reply.reject(*failure);
                return;
            }
            reply.resolve();
        });
}

void registerOpenTermsWindow(HostRuntime& host)
{
    const ArgumentSpec request =
        ArgumentSpec::record(QStringLiteral("request"),
                             {ArgumentSpec::text(QStringLiteral("url")), ArgumentSpec::text(QStringLiteral("title"))});
    host.dispatcher().registerCommand(
        QStringLiteral("open_terms_window"), {request}, [&host](const CommandCall& call, const CommandReply& reply) {
            const QJsonObject arguments = call.arguments.value(QStringLiteral("request")).toObject();
            const QString label = newTermsWindowLabel();
            QString error;
            const std::optional<QUrl> url = parseAbsoluteUrl(arguments.value(QStringLiteral("url")).toString(), &error);
            if (!url) {
                reply.reject(QStringLiteral("Invalid URL: ") + error);
                return;
            }
            const WindowOptions options{label, arguments.value(QStringLiteral("title")).toString(), *url,
                                        QSize(800, 600), QSize(600, 400)};
            // Answered once the window exists, after the current call has returned to the page.
            QTimer::singleShot(0, &host, [&host, options, reply] {
                HostWindow* window = host.createWindow(options);
                if (!window) {
                    reply.reject(QStringLiteral("Failed to create window: a window labelled %1 already exists")
                                     .arg(options.label));
                    return;
                }
                window->showAndFocus();
                reply.resolve();
            });
        });
}

}  // namespace

void registerHostCommands(HostRuntime& host)
{
    registerSetMenuTexts(host);
    registerUpdateTrayStats(host);
    registerShowNotification(host);
    registerOpenTermsWindow(host);
}

}  // namespace norva
