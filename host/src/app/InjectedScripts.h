#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWebEngineScript>

namespace norva {

class HostKey;
struct AppConfiguration;

struct PageScript {
    QString name;
    QString source;
    QWebEngineScript::InjectionPoint injectionPoint = QWebEngineScript::DocumentCreation;
};

// The scripts the host injects into its own pages, in injection order: the runtime
// configuration (window.__NORVA_CONFIG__), then the bridge (qwebchannel.js inside, key included).
PageScript configScript(const QJsonObject& runtimeConfig);
PageScript bridgeScript(const AppConfiguration& configuration, const HostKey& key);

// Shell module: opens target="_blank" web, mail and phone links outside the web view.
PageScript linkClickScript();

// CSP hash sources of the given scripts, for script-src.
QStringList hashSources(const QList<PageScript>& scripts);

QWebEngineScript toWebEngineScript(const PageScript& script);

}  // namespace norva
