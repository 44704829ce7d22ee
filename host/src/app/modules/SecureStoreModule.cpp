#include "SecureStoreModule.h"

#include "KeychainBackend.h"
#include "core/SecureStore.h"

#include <QJsonArray>

#include <memory>

namespace norva {

namespace {

// Owns the backend and the store for the life of the runtime.
class SecureStoreHolder : public QObject {
public:
    SecureStoreHolder(const QString& service, QObject* parent)
        : QObject(parent), backend(service, this), store(backend)
    {
    }

    KeychainBackend backend;
    SecureStore store;
};

QStringList textList(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        texts << item.toString();
    return texts;
}

void registerOperations(CommandDispatcher& dispatcher, SecureStore& store)
{
    const auto name = [](const char* operation) { return QStringLiteral("plugin:secure-store|") + QLatin1String(operation); };
    const auto answer = [](const CommandReply& reply) {
        return [reply](CommandOutcome outcome) {
            outcome.ok ? reply.resolve(outcome.value) : reply.reject(outcome.error);
        };
    };
    const ArgumentSpec key = ArgumentSpec::text(QStringLiteral("key"));
    const ArgumentSpec keys = ArgumentSpec::listOf(QStringLiteral("keys"), ArgumentSpec::text(QString()));

    dispatcher.registerCommand(name("getItem"), {key}, [&store, answer](const CommandCall& call, const CommandReply& reply) {
        store.getItem(call.arguments.value(QStringLiteral("key")).toString(), answer(reply));
    });
    dispatcher.registerCommand(
        name("setItem"), {key, ArgumentSpec::text(QStringLiteral("value"))},
        [&store, answer](const CommandCall& call, const CommandReply& reply) {
            store.setItem(call.arguments.value(QStringLiteral("key")).toString(),
                          call.arguments.value(QStringLiteral("value")).toString(), answer(reply));
        });
    dispatcher.registerCommand(name("removeItem"), {key},
                               [&store, answer](const CommandCall& call, const CommandReply& reply) {
                                   store.removeItem(call.arguments.value(QStringLiteral("key")).toString(), answer(reply));
                               });
    dispatcher.registerCommand(name("getAllKeys"), {}, [&store, answer](const CommandCall&, const CommandReply& reply) {
        store.getAllKeys(answer(reply));
    });
    dispatcher.registerCommand(name("multiGet"), {keys}, [&store, answer](const CommandCall& call, const CommandReply& reply) {
        store.multiGet(textList(call.arguments.value(QStringLiteral("keys"))), answer(reply));
    });
    dispatcher.registerCommand(
        name("multiSet"),
        {ArgumentSpec::listOf(QStringLiteral("entries"),
                              ArgumentSpec::tuple(QString(), {ArgumentSpec::text(QString()), ArgumentSpec::text(QString())}))},
        [&store, answer](const CommandCall& call, const CommandReply& reply) {
            SecureStore::Entries entries;
            for (const QJsonValue& pair : call.arguments.value(QStringLiteral("entries")).toArray())
                entries.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
            store.multiSet(entries, answer(reply));
        });
    dispatcher.registerCommand(name("multiRemove"), {keys},
                               [&store, answer](const CommandCall& call, const CommandReply& reply) {
                                   store.multiRemove(textList(call.arguments.value(QStringLiteral("keys"))), answer(reply));
                               });
    dispatcher.registerCommand(name("clear"), {}, [&store, answer](const CommandCall&, const CommandReply& reply) {
        store.clear(answer(reply));
    });
}

}  // namespace

HostModule secureStoreModule()
{
    return HostModule{QStringLiteral("secure store"), [](HostRuntime& host) {
                          auto* holder = new SecureStoreHolder(host.configuration().applicationId, &host);
                          registerOperations(host.dispatcher(), holder->store);
                          return ModuleOutcome::proceed();
                      }};
}

}  // namespace norva
