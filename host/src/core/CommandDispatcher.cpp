#include "CommandDispatcher.h"

#include <atomic>
#include <exception>

namespace norva {

struct CommandReply::State {
    QString command;
    Answer answer;
    std::atomic_bool answered{false};

    void deliver(CommandOutcome outcome)
    {
        if (!answered.exchange(true))
            answer(std::move(outcome));
    }

    ~State()
    {
        if (!answered)
            answer(CommandOutcome::failure(QStringLiteral("command `%1` gave no answer").arg(command)));
    }
};

CommandReply::CommandReply(QString command, Answer answer) : m_state(std::make_shared<State>())
{
    m_state->command = std::move(command);
    m_state->answer = std::move(answer);
}

void CommandReply::resolve(QJsonValue value) const
{
    m_state->deliver(CommandOutcome::success(std::move(value)));
}

void CommandReply::reject(const QString& error) const
{
    m_state->deliver(CommandOutcome::failure(error));
}

CommandDispatcher::CommandDispatcher(HostKey key, PermissionSet permissions)
    : m_key(std::move(key)), m_permissions(std::move(permissions))
{
}

void CommandDispatcher::registerCommand(const QString& name, ArgumentSchema arguments, CommandHandler handler)
{
    m_commands.insert(name, Registration{std::move(arguments), std::move(handler)});
}

bool CommandDispatcher::hasCommand(const QString& name) const
{
    return m_commands.contains(name);
}

void CommandDispatcher::dispatch(QStringView presentedKey, const CommandCall& call,
                                 CommandReply::Answer answer) const
{
    if (!m_key.matches(presentedKey)) {
        answer(CommandOutcome::failure(QStringLiteral("host call refused: invalid key")));
        return;
    }
    if (!m_permissions.allows(call.command)) {
        answer(CommandOutcome::failure(QStringLiteral("%1 is not allowed by the permission set").arg(call.command)));
        return;
    }
    const auto registration = m_commands.constFind(call.command);
    if (registration == m_commands.constEnd()) {
        answer(CommandOutcome::failure(QStringLiteral("command %1 not found").arg(call.command)));
        return;
    }
    if (auto error = validateArguments(call.command, registration->arguments, call.arguments)) {
        answer(CommandOutcome::failure(*error));
        return;
    }
    const CommandReply reply(call.command, std::move(answer));
    try {
        registration->handler(call, reply);
    } catch (const std::exception& error) {
        reply.reject(QString::fromUtf8(error.what()));
    } catch (...) {
        reply.reject(QStringLiteral("command `%1` failed").arg(call.command));
    }
}

}  // namespace norva
