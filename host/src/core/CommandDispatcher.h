#pragma once

#include "CommandArguments.h"
#include "HostKey.h"
#include "PermissionSet.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>

namespace norva {

struct CommandCall {
    QString windowLabel;  // the window whose page made the call
    QString command;
    QJsonObject arguments;
};

// The answer to one call: a JSON value or an error text.
struct CommandOutcome {
    bool ok = false;
    QJsonValue value;
    QString error;

    static CommandOutcome success(QJsonValue value = QJsonValue::Null) { return {true, std::move(value), {}}; }
    static CommandOutcome failure(QString error) { return {false, QJsonValue::Null, std::move(error)}; }
};

// Handed to a handler, which answers through it exactly once, now or later (from
// any thread if the answer callback posts to its own thread). A reply dropped
// without an answer rejects the call instead of leaving the page waiting.
class CommandReply {
public:
    using Answer = std::function<void(CommandOutcome)>;

    CommandReply(QString command, Answer answer);

    void resolve(QJsonValue value = QJsonValue::Null) const;
    void reject(const QString& error) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using CommandHandler = std::function<void(const CommandCall& call, const CommandReply& reply)>;

// Routes the page's calls by name. Before any handler runs it checks, in order,
// the per-process key, the permission set and the argument record.
class CommandDispatcher {
public:
    CommandDispatcher(HostKey key, PermissionSet permissions);

    void registerCommand(const QString& name, ArgumentSchema arguments, CommandHandler handler);
    bool hasCommand(const QString& name) const;

    void dispatch(QStringView presentedKey, const CommandCall& call, CommandReply::Answer answer) const;

private:
    struct Registration {
        ArgumentSchema arguments;
        CommandHandler handler;
    };

    HostKey m_key;
    PermissionSet m_permissions;
    QHash<QString, Registration> m_commands;
};

}  // namespace norva
