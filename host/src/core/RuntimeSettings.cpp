#include "RuntimeSettings.h"

#include "AppConfiguration.h"

#include <QRegularExpression>

namespace norva {

bool isValidApplicationId(const QString& identifier)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    return pattern.match(identifier).hasMatch() && !identifier.contains(QStringLiteral(".."));
}

namespace {

bool isLoopbackHttp(const QUrl& url)
{
    const QString host = url.host();
    return url.scheme() == QStringLiteral("http")
        && (host == QStringLiteral("localhost") || host == QStringLiteral("127.0.0.1"));
}

}  // namespace

RuntimeSettings RuntimeSettings::fromEnvironment(const QProcessEnvironment& environment)
{
    RuntimeSettings settings;

    settings.applicationId = QString::fromLatin1(defaults::applicationId);
    const QString applicationId = environment.value(QStringLiteral("NORVA_APP_ID"));
    if (!applicationId.isEmpty()) {
        if (isValidApplicationId(applicationId))
            settings.applicationId = applicationId;
        else
            settings.warnings << QStringLiteral("NORVA_APP_ID is not a valid identifier; using %1")
                                     .arg(settings.applicationId);
    }

    settings.apiBase = QUrl(QString::fromLatin1(defaults::apiBase));
    const QString apiBase = environment.value(QStringLiteral("NORVA_API_BASE"));
    if (!apiBase.isEmpty()) {
        const QUrl url(apiBase, QUrl::StrictMode);
        const bool web = url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http");
        if (url.isValid() && web && !url.host().isEmpty())
            settings.apiBase = url;
        else
            settings.warnings << QStringLiteral("NORVA_API_BASE is not an http(s) address; using %1")
                                     .arg(settings.apiBase.toString());
    }

    const QString developmentUrl = environment.value(QStringLiteral("NORVA_DEV_URL"));
    if (!developmentUrl.isEmpty()) {
        const QUrl url(developmentUrl, QUrl::StrictMode);
        // The development page receives the host bridge, so only a server on this machine qualifies.
        if (url.isValid() && isLoopbackHttp(url))
            settings.developmentUrl = url;
        else
            settings.warnings << QStringLiteral("NORVA_DEV_URL must be an http address on localhost; "
                                                "showing the embedded UI");
    }

#ifdef NORVA_TEST_HOOKS
    settings.shellOpenLogPath = environment.value(QStringLiteral("NORVA_SHELL_OPEN_LOG"));
    if (!settings.shellOpenLogPath.isEmpty())
        settings.warnings << QStringLiteral("NORVA_SHELL_OPEN_LOG is set: addresses are written to that file, "
                                            "not opened");
#endif
    return settings;
}

}  // namespace norva
