#include "BuiltInCommands.h"

#include "HostRuntime.h"
#include "HostWindow.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>

namespace norva {

namespace {

QJsonObject sizeRecord(const QSize& size)
{
    return QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

using WindowQuery = std::function<QJsonValue(HostWindow& window)>;

void registerWindowQuery(HostRuntime& host, const QString& operation, WindowQuery query)
{
    host.dispatcher().registerCommand(
        QStringLiteral("plugin:window|") + operation, {},
        [&host, query = std::move(query)](const CommandCall& call, const CommandReply& reply) {
            HostWindow* window = host.window(call.windowLabel);
            if (!window) {
                reply.reject(QStringLiteral("window %1 not found").arg(call.windowLabel));
                return;
            }
            reply.resolve(query(*window));
        });
}

void registerAppFamily(HostRuntime& host)
{
    CommandDispatcher& dispatcher = host.dispatcher();
    const AppConfiguration& config = host.configuration();
    dispatcher.registerCommand(QStringLiteral("plugin:app|version"), {},
                               [version = config.version](const CommandCall&, const CommandReply& reply) {
                                   reply.resolve(version);
                               });
    dispatcher.registerCommand(QStringLiteral("plugin:app|identifier"), {},
                               [identifier = config.applicationId](const CommandCall&, const CommandReply& reply) {
                                   reply.resolve(identifier);
                               });
    dispatcher.registerCommand(QStringLiteral("plugin:app|framework_version"), {},
                               [](const CommandCall&, const CommandReply& reply) {
                                   reply.resolve(QString::fromLatin1(qVersion()));
                               });
}

void registerEventFamily(HostRuntime& host)
{
    CommandDispatcher& dispatcher = host.dispatcher();
    dispatcher.registerCommand(QStringLiteral("plugin:event|emit"),
                               {ArgumentSpec::text(QStringLiteral("event")),
                                ArgumentSpec::any(QStringLiteral("payload")).optional()},
                               [&host](const CommandCall& call, const CommandReply& reply) {
                                   host.emitToAll(call.arguments.value(QStringLiteral("event")).toString(),
                                                  call.arguments.value(QStringLiteral("payload")));
                                   reply.resolve();
                               });
    dispatcher.registerCommand(QStringLiteral("plugin:event|emit_to"),
                               {ArgumentSpec::text(QStringLiteral("target")),
                                ArgumentSpec::text(QStringLiteral("event")),
                                ArgumentSpec::any(QStringLiteral("payload")).optional()},
                               [&host](const CommandCall& call, const CommandReply& reply) {
                                   host.emitTo(call.arguments.value(QStringLiteral("target")).toString(),
                                               call.arguments.value(QStringLiteral("event")).toString(),
                                               call.arguments.value(QStringLiteral("payload")));
                                   reply.resolve();
                               });
}

void registerWindowFamily(HostRuntime& host)
{
    registerWindowQuery(host, QStringLiteral("title"), [](HostWindow& window) { return window.windowTitle(); });
    registerWindowQuery(host, QStringLiteral("is_visible"), [](HostWindow& window) { return window.isVisible(); });
    registerWindowQuery(host, QStringLiteral("is_focused"),
                        [](HostWindow& window) { return window.isActiveWindow(); });
    registerWindowQuery(host, QStringLiteral("is_maximized"),
                        [](HostWindow& window) { return window.isMaximized(); });
    registerWindowQuery(host, QStringLiteral("is_minimized"),
                        [](HostWindow& window) { return window.isMinimized(); });
    registerWindowQuery(host, QStringLiteral("is_fullscreen"),
                        [](HostWindow& window) { return window.isFullScreen(); });
    registerWindowQuery(host, QStringLiteral("inner_size"),
                        [](HostWindow& window) { return sizeRecord(window.size()); });
    registerWindowQuery(host, QStringLiteral("outer_size"),
                        [](HostWindow& window) { return sizeRecord(window.frameGeometry().size()); });
    registerWindowQuery(host, QStringLiteral("scale_factor"),
                        [](HostWindow& window) { return window.devicePixelRatioF(); });
    registerWindowQuery(host, QStringLiteral("toggle_maximize"), [](HostWindow& window) {
        window.isMaximized() ? window.showNormal() : window.showMaximized();
        return QJsonValue();
    });
    host.dispatcher().registerCommand(QStringLiteral("plugin:window|get_all_windows"), {},
                                      [&host](const CommandCall&, const CommandReply& reply) {
                                          QJsonArray labels;
                                          for (HostWindow* window : host.windows())
                                              labels.append(window->label());
                                          reply.resolve(labels);
                                      });
}

std::optional<QString> optionalText(const QJsonObject& arguments, const QString& name)
{
    const QJsonValue value = arguments.value(name);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The page tells the host its theme and language whenever they change, so the next start's
// first frame has them without opening storage.
void registerStartPreferences(HostRuntime& host)
{
    host.dispatcher().registerCommand(
        QStringLiteral("set_start_preferences"),
        {ArgumentSpec::text(QStringLiteral("theme")).optional(), ArgumentSpec::text(QStringLiteral("language")).optional()},
        [&host](const CommandCall& call, const CommandReply& reply) {
            const PreferenceChange change{optionalText(call.arguments, QStringLiteral("theme")),
                                          optionalText(call.arguments, QStringLiteral("language"))};
            if (const std::optional<QString> error = host.changeStartPreferences(change))
                reply.reject(*error);
            else
                reply.resolve();
        });
}

}  // namespace

void registerBuiltInCommands(HostRuntime& host)
{
    registerStartPreferences(host);
    registerAppFamily(host);
    registerEventFamily(host);
    registerWindowFamily(host);
}

}  // namespace norva
