#pragma once

#include "AssetTable.h"
#include "ContentSecurityPolicy.h"
#include "PermissionSet.h"
#include "RuntimeSettings.h"

#include <QSize>
#include <QString>
#include <QUrl>

namespace norva {

namespace defaults {
inline constexpr char productName[] = "Norva AI";
inline constexpr char version[] = "1.0.3";
inline constexpr char packageName[] = "norva-desktop";
inline constexpr char packageDescription[] = "Norva Desktop App - Din AI-drevne arbejdsassistent";
inline constexpr char applicationId[] = "ai.norva.desktop";
inline constexpr char apiBase[] = "https://api.norva.ai/api";
inline constexpr char developmentUrl[] = "http://localhost:1420/";
inline constexpr char mainWindowLabel[] = "main";
// The embedded UI is served on this custom scheme; the page origin is "norva-app://app".
inline constexpr char appScheme[] = "norva-app";
inline constexpr char appHost[] = "app";
// Qt resource directory holding the built UI.
inline constexpr char assetRoot[] = ":/norva-ui";
}  // namespace defaults

struct WindowConfiguration {
    QString label;
    QString title;
    QString content;  // asset path, or an absolute address for development
    QSize innerSize;
    QSize minimumInnerSize;
};

// Everything the host needs to run, assembled once at start and read-only afterwards.
struct AppConfiguration {
    QString productName;
    QString version;
    QString packageName;
    QString packageDescription;
    QString applicationId;
    QUrl apiBase;
    QUrl developmentUrl;
    QString shellOpenLogPath;
    WindowConfiguration mainWindow;
    ServiceDomains serviceDomains;
    PermissionSet permissions;
    AssetTable assets;

    // "norva-app://app"; the development server's origin when one is configured.
    QString appOrigin() const;
    QStringList trustedOrigins() const;
    QUrl startUrl() const;
};

AppConfiguration buildAppConfiguration(const RuntimeSettings& settings, AssetTable assets);

}  // namespace norva
