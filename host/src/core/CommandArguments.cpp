#include "CommandArguments.h"

#include <QJsonArray>

namespace norva {

namespace {

ArgumentSpec make(QString name, ArgumentType type)
{
    ArgumentSpec rule;
    rule.name = std::move(name);
    rule.type = type;
    return rule;
}

QString typeName(ArgumentType type)
{
    switch (type) {
    case ArgumentType::Text:
        return QStringLiteral("text");
    case ArgumentType::Number:
        return QStringLiteral("a number");
    case ArgumentType::Boolean:
        return QStringLiteral("true or false");
    case ArgumentType::Record:
        return QStringLiteral("a record");
    case ArgumentType::List:
    case ArgumentType::Tuple:
        return QStringLiteral("a list");
    case ArgumentType::Any:
        return QStringLiteral("a value");
    }
    return QString();
}

QString valueName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("a record");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

bool hasType(const QJsonValue& value, ArgumentType type)
{
    switch (type) {
    case ArgumentType::Text:
        return value.isString();
    case ArgumentType::Number:
        return value.isDouble();
    case ArgumentType::Boolean:
        return value.isBool();
    case ArgumentType::Record:
        return value.isObject();
    case ArgumentType::List:
    case ArgumentType::Tuple:
        return value.isArray();
    case ArgumentType::Any:
        return true;
    }
    return false;
}

// Returns a description of the first mismatch inside `value`. `path` locates it
// within the argument: "" for the argument itself, then "url", "tray.label", "[1]", "[0][1]".
std::optional<QString> check(const ArgumentSpec& rule, const QJsonValue& value, const QString& path)
{
    const QString at = path.isEmpty() ? QString() : QStringLiteral("`%1`: ").arg(path);
    if (value.isNull() && rule.nullable)
        return std::nullopt;
    if (!hasType(value, rule.type))
        return at + QStringLiteral("expected %1, found %2").arg(typeName(rule.type), valueName(value));

    if (rule.type == ArgumentType::Record) {
        const QJsonObject record = value.toObject();
        for (const ArgumentSpec& field : rule.fields) {
            const QString fieldPath = path.isEmpty() ? field.name : path + QLatin1Char('.') + field.name;
            if (!record.contains(field.name)) {
                if (field.required)
                    return QStringLiteral("missing field `%1`").arg(fieldPath);
                continue;
            }
            if (auto error = check(field, record.value(field.name), fieldPath))
                return error;
        }
    } else if (rule.type == ArgumentType::List && rule.element) {
        const QJsonArray list = value.toArray();
        for (qsizetype index = 0; index < list.size(); ++index) {
            if (auto error = check(*rule.element, list.at(index), path + QStringLiteral("[%1]").arg(index)))
                return error;
        }
    } else if (rule.type == ArgumentType::Tuple) {
        const QJsonArray items = value.toArray();
        if (items.size() != rule.fields.size())
            return at + QStringLiteral("expected %1 items, found %2").arg(rule.fields.size()).arg(items.size());
        for (qsizetype index = 0; index < items.size(); ++index) {
            if (auto error = check(rule.fields.at(index), items.at(index), path + QStringLiteral("[%1]").arg(index)))
                return error;
        }
    }
    return std::nullopt;
}

}  // namespace

ArgumentSpec ArgumentSpec::text(QString name) { return make(std::move(name), ArgumentType::Text); }
ArgumentSpec ArgumentSpec::number(QString name) { return make(std::move(name), ArgumentType::Number); }
ArgumentSpec ArgumentSpec::boolean(QString name) { return make(std::move(name), ArgumentType::Boolean); }
ArgumentSpec ArgumentSpec::any(QString name) { return make(std::move(name), ArgumentType::Any); }

ArgumentSpec ArgumentSpec::record(QString name, QList<ArgumentSpec> fields)
{
    ArgumentSpec rule = make(std::move(name), ArgumentType::Record);
    rule.fields = std::move(fields);
    return rule;
}

ArgumentSpec ArgumentSpec::listOf(QString name, ArgumentSpec element)
{
    ArgumentSpec rule = make(std::move(name), ArgumentType::List);
    rule.element = std::make_shared<const ArgumentSpec>(std::move(element));
    return rule;
}

ArgumentSpec ArgumentSpec::tuple(QString name, QList<ArgumentSpec> items)
{
    ArgumentSpec rule = make(std::move(name), ArgumentType::Tuple);
    rule.fields = std::move(items);
    return rule;
}

ArgumentSpec ArgumentSpec::optional() const
{
    ArgumentSpec rule = *this;
    rule.required = false;
    return rule;
}

ArgumentSpec ArgumentSpec::orNull() const
{
    ArgumentSpec rule = *this;
    rule.nullable = true;
    return rule;
}

std::optional<QString> validateArguments(const QString& command, const ArgumentSchema& schema,
                                         const QJsonObject& arguments)
{
    for (const ArgumentSpec& rule : schema) {
        std::optional<QString> problem;
        if (!arguments.contains(rule.name)) {
            if (rule.required)
                problem = QStringLiteral("missing");
        } else {
            problem = check(rule, arguments.value(rule.name), QString());
        }
        if (problem)
            return QStringLiteral("invalid argument `%1` of command `%2`: %3").arg(rule.name, command, *problem);
    }
    return std::nullopt;
}

}  // namespace norva
