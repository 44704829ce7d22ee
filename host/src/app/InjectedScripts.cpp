#include "InjectedScripts.h"

#include "core/AppConfiguration.h"
#include "core/ContentSecurityPolicy.h"
#include "core/HostKey.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace norva {

namespace {

QString readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing built-in script " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

QString json(const QJsonValue& value)
{
    const QString wrapped = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

PageScript configScript(const QJsonObject& runtimeConfig)
{
    return PageScript{
        QStringLiteral("norva-config"),
        QStringLiteral("window.__NORVA_CONFIG__ = Object.freeze(%1);").arg(json(runtimeConfig)),
    };
}

PageScript bridgeScript(const AppConfiguration& configuration, const HostKey& key)
{
    QString bridge = readResource(QStringLiteral(":/norva-host/bridge.js"));
    bridge.replace(QStringLiteral("__NORVA_TRUSTED_ORIGINS__"),
                   json(QJsonArray::fromStringList(configuration.trustedOrigins())));
    bridge.replace(QStringLiteral("__NORVA_KEY__"), key.text());
    // qwebchannel.js lives inside the bridge's closure, so page code never sees QWebChannel.
    bridge.replace(QStringLiteral("/*__QWEBCHANNEL__*/"), readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")));

    return PageScript{QStringLiteral("norva-bridge"), bridge};
}

PageScript linkClickScript()
{
    return PageScript{QStringLiteral("norva-link-click"), readResource(QStringLiteral(":/norva-host/link-click.js")),
                      QWebEngineScript::DocumentReady};
}

QStringList hashSources(const QList<PageScript>& scripts)
{
    QStringList sources;
    for (const PageScript& script : scripts)
        sources << scriptHashSource(script.source.toUtf8());
    return sources;
}

QWebEngineScript toWebEngineScript(const PageScript& script)
{
    QWebEngineScript engineScript;
    engineScript.setName(script.name);
    engineScript.setSourceCode(script.source);
    engineScript.setInjectionPoint(script.injectionPoint);
    engineScript.setWorldId(QWebEngineScript::MainWorld);
    engineScript.setRunsOnSubFrames(false);
    return engineScript;
}

}  // namespace norva
