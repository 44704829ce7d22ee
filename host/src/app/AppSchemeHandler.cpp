#include "AppSchemeHandler.h"

#include "core/AppConfiguration.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace norva {

void registerAppScheme()
{
    QWebEngineUrlScheme scheme(defaults::appScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // No LocalAccessAllowed: the app's pages have no business with file: addresses.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

AppSchemeHandler::AppSchemeHandler(AssetServer server, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_server(std::move(server))
{
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(defaults::appHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    AssetResponse response = m_server.respond(url.path());
    if (!response.found) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(job);
    body->setData(response.body);
    body->open(QIODevice::ReadOnly);
    job->reply(response.contentType, body);
}

}  // namespace norva
