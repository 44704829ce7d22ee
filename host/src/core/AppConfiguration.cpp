#include "AppConfiguration.h"

#include "Origins.h"

namespace norva {

QString AppConfiguration::appOrigin() const
{
    return QStringLiteral("%1://%2").arg(QLatin1String(defaults::appScheme), QLatin1String(defaults::appHost));
}

QStringList AppConfiguration::trustedOrigins() const
{
    QStringList origins{appOrigin()};
    if (!developmentUrl.isEmpty())
        origins << originOf(developmentUrl);
    return origins;
}

QUrl AppConfiguration::startUrl() const
{
    if (!developmentUrl.isEmpty())
        return developmentUrl;
    return QUrl(appOrigin() + QStringLiteral("/"));
}

AppConfiguration buildAppConfiguration(const RuntimeSettings& settings, AssetTable assets)
{
    AppConfiguration configuration;
    configuration.productName = QString::fromLatin1(defaults::productName);
    configuration.version = QString::fromLatin1(defaults::version);
    configuration.packageName = QString::fromLatin1(defaults::packageName);
    configuration.packageDescription = QString::fromLatin1(defaults::packageDescription);
    configuration.applicationId = settings.applicationId;
    configuration.apiBase = settings.apiBase;
    configuration.developmentUrl = settings.developmentUrl;
    configuration.shellOpenLogPath = settings.shellOpenLogPath;
    configuration.mainWindow = WindowConfiguration{
        QString::fromLatin1(defaults::mainWindowLabel),
        configuration.productName,
        QStringLiteral("index.html"),
        QSize(1200, 800),
        QSize(900, 600),
    };
    configuration.serviceDomains = ServiceDomains::defaults();
    configuration.permissions = PermissionSet::mainWindow();
    configuration.assets = std::move(assets);
    return configuration;
}

}  // namespace norva
