#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace norva {

enum class ArgumentType { Text, Number, Boolean, Record, List, Tuple, Any };

// The expected shape of one argument (or one field of a record argument).
struct ArgumentSpec {
    QString name;
    ArgumentType type = ArgumentType::Any;
    bool required = true;
    bool nullable = false;
    QList<ArgumentSpec> fields;                    // Record: named fields; Tuple: positional items
    std::shared_ptr<const ArgumentSpec> element;  // List: every item

    static ArgumentSpec text(QString name);
    static ArgumentSpec number(QString name);
    static ArgumentSpec boolean(QString name);
    static ArgumentSpec any(QString name);
    static ArgumentSpec record(QString name, QList<ArgumentSpec> fields);
    static ArgumentSpec listOf(QString name, ArgumentSpec element);
    static ArgumentSpec tuple(QString name, QList<ArgumentSpec> items);

    ArgumentSpec optional() const;
    ArgumentSpec orNull() const;
};

using ArgumentSchema = QList<ArgumentSpec>;

// Checks an argument record against its schema. Keys the schema does not name are
// ignored (the UI may send more than a command reads). The error names the argument
// and the command, e.g. "invalid argument `texts` of command `set_menu_texts`: missing field `file`".
std::optional<QString> validateArguments(const QString& command, const ArgumentSchema& schema,
                                         const QJsonObject& arguments);

}  // namespace norva
