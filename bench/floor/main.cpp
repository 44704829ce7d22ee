// The floor of our stack: a bare web view showing a tiny page from a custom scheme. The start
// benchmark runs it beside the desktop program to tell the engine's cost from ours.
#include <QApplication>
#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

class TinyPageHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        auto* body = new QBuffer(job);
        body->setData(QByteArrayLiteral("<!doctype html><html><head><title>floor</title></head>"
                                        "<body style=\"margin:0;background:#1a1333\"><p>floor</p></body></html>"));
        job->reply(QByteArrayLiteral("text/html"), body);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QWebEngineUrlScheme scheme(QByteArrayLiteral("floor"));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);

    QApplication application(argc, argv);
    TinyPageHandler handler;
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(QByteArrayLiteral("floor"), &handler);

    QWebEngineView view;
    view.resize(1280, 800);
    view.load(QUrl(QStringLiteral("floor://page/")));
    view.show();
    return application.exec();
}
