#include "SchemeRegistration.h"

#include <QStringList>

namespace norva {

QString withoutLongPathPrefix(const QString& path)
{
    static const QString prefix = QStringLiteral("\\\\?\\");
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

QList<RegistryValue> schemeRegistryValues(const QString& scheme, const QString& productName,
                                          const QString& executablePath)
{
    const QString key = QStringLiteral("Software\\Classes\\") + scheme;
    const QString path = withoutLongPathPrefix(executablePath);
    return {
        {key, {}, QStringLiteral("URL:%1 protocol").arg(productName)},
        {key, QStringLiteral("URL Protocol"), {}},
        {key + QStringLiteral("\\DefaultIcon"), {}, path + QStringLiteral(",0")},
        {key + QStringLiteral("\\shell\\open\\command"),
         {},
         QStringLiteral("\"%1\" \"%2\"").arg(path, QStringLiteral("%1"))},
    };
}

namespace {

bool hasControlCharacter(const QString& text)
{
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A quoted argument of an Exec line: the quoting rule escapes " ` $ \ with a backslash, then
// the string rule doubles every backslash again; "%" is doubled for field codes.
QString quotedExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar character : argument) {
        switch (character.unicode()) {
        case '"':
        case '`':
        case '$':
            quoted += QStringLiteral("\\\\") + character;
            break;
        case '\\':
            quoted += QStringLiteral("\\\\\\\\");
            break;
        case '%':
            quoted += QStringLiteral("%%");
            break;
        default:
            quoted += character;
        }
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

std::optional<QString> desktopEntryText(const QString& productName, const QString& executablePath,
                                        const QString& scheme, const QString& iconName)
{
    if (executablePath.isEmpty() || hasControlCharacter(executablePath))
        return std::nullopt;
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + productName,
        QStringLiteral("Exec=%1 %u").arg(quotedExecArgument(executablePath)),
        QStringLiteral("Icon=") + iconName,
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Office;Email;"),
        QStringLiteral("MimeType=x-scheme-handler/%1;").arg(scheme),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QList<ThemeIcon> themeIconPaths(const QString& iconName)
{
    QList<ThemeIcon> icons;
    for (const int size : {32, 128, 256})
        icons << ThemeIcon{size, QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(iconName)};
    return icons;
}

QString mimeAppsWithDefault(const QString& existing, const QString& mimeType, const QString& desktopFile)
{
    static const QString defaultsGroup = QStringLiteral("[Default Applications]");
    const QString entry = mimeType + QLatin1Char('=') + desktopFile;

    QStringList lines = existing.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    QStringList result;
    bool inDefaults = false;
    bool written = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (inDefaults && !written) {
                result.append(entry);
                written = true;
            }
            inDefaults = trimmed == defaultsGroup;
        } else if (inDefaults && trimmed.section(QLatin1Char('='), 0, 0).trimmed() == mimeType) {
            if (!written) {
                result.append(entry);
                written = true;
            }
            continue;
        }
        result.append(line);
    }
    if (!written) {
        if (!inDefaults) {
            if (!result.isEmpty() && !result.last().trimmed().isEmpty())
                result.append(QString());
            result.append(defaultsGroup);
        }
        result.append(entry);
    }
    return result.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace norva
