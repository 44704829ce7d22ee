#pragma once

#include "core/AssetServer.h"

#include <QWebEngineUrlSchemeHandler>

namespace norva {

// Registers "norva-app" as a secure, CORS-enabled host scheme. Must run before
// the QApplication exists.
void registerAppScheme();

// Serves the embedded UI from memory on norva-app://app.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    AppSchemeHandler(AssetServer server, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;
    void setPolicy(ContentSecurityPolicy policy) { m_server.setPolicy(std::move(policy)); }

private:
    AssetServer m_server;
};

}  // namespace norva
