#include "SchemeRegistrar.h"

#include "shell/SchemeRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace norva {

namespace {

// Leaves an unchanged file alone, so a start does not touch the user's files for nothing.
[[maybe_unused]] std::optional<QString> writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return std::nullopt;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of %1").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    file.write(bytes);
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

[[maybe_unused]] std::optional<QString> writeFile(const QString& path, const QString& text)
{
    return writeBytes(path, text.toUtf8());
}

[[maybe_unused]] std::optional<QString> copyResource(const QString& resource, const QString& path)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("the built-in file %1 is missing").arg(resource);
    return writeBytes(path, source.readAll());
}

#ifdef Q_OS_WIN
std::optional<QString> registerInRegistry(const QString& scheme, const QString& productName,
                                          const QString& executablePath)
{
    QSettings registry(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
    for (const RegistryValue& value :
         schemeRegistryValues(scheme, productName, QDir::toNativeSeparators(executablePath))) {
        const QString key = QString(value.key).replace(QLatin1Char('\\'), QLatin1Char('/'));
        registry.setValue(key + QLatin1Char('/') + (value.name.isEmpty() ? QStringLiteral("Default") : value.name),
                          value.data);
    }
    registry.sync();
    if (registry.status() != QSettings::NoError)
        return QStringLiteral("cannot write HKEY_CURRENT_USER\\Software\\Classes\\%1").arg(scheme);
    return std::nullopt;
}
#else
// A desktop entry in the user's applications folder and the user's default handler in
// mimeapps.list, both written directly: no shell, no helper program.
std::optional<QString> registerDesktopEntry(const QString& scheme, const QString& applicationId,
                                            const QString& productName, const QString& executablePath)
{
    // The application id is a valid icon name (letters, digits, ".", "-", "_").
    const std::optional<QString> entry = desktopEntryText(productName, executablePath, scheme, applicationId);
    if (!entry)
        return QStringLiteral("the program path cannot be written into a desktop entry: %1").arg(executablePath);
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (applications.isEmpty() || configuration.isEmpty())
        return QStringLiteral("no applications or configuration folder for this user");

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const ThemeIcon& icon : themeIconPaths(applicationId)) {
        if (auto error = copyResource(QStringLiteral(":/norva-shell/icons/norva-%1.png").arg(icon.size),
                                      data + QLatin1Char('/') + icon.relativePath))
            return error;
    }
    const QString desktopFile = applicationId + QStringLiteral(".desktop");
    if (auto error = writeFile(applications + QLatin1Char('/') + desktopFile, *entry))
        return error;

    const QString mimeAppsPath = configuration + QStringLiteral("/mimeapps.list");
    QString existing;
    QFile current(mimeAppsPath);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("cannot read %1: %2").arg(mimeAppsPath, current.errorString());
        existing = QString::fromUtf8(current.readAll());
    }
    return writeFile(mimeAppsPath,
                     mimeAppsWithDefault(existing, QStringLiteral("x-scheme-handler/") + scheme, desktopFile));
}
#endif

}  // namespace

std::optional<QString> registerUrlScheme(const QString& scheme, [[maybe_unused]] const QString& applicationId,
                                         const QString& productName, const QString& executablePath)
{
#ifdef Q_OS_WIN
    return registerInRegistry(scheme, productName, executablePath);
#else
    return registerDesktopEntry(scheme, applicationId, productName, executablePath);
#endif
}

}  // namespace norva
