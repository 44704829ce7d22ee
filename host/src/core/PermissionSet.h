#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace norva {

// What the page may call. Built-in operations are named "plugin:<family>|<operation>"
// and must be listed here; any other name is a host command, which the page may
// always call (the dispatcher then decides whether it exists).
class PermissionSet {
public:
    static PermissionSet mainWindow();

    void allow(const QString& family, const QSet<QString>& operations);
    bool allows(const QString& command) const;

private:
    QHash<QString, QSet<QString>> m_operationsByFamily;
};

inline constexpr char builtInPrefix[] = "plugin:";

}  // namespace norva
