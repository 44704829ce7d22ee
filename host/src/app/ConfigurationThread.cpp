#include "ConfigurationThread.h"

#include <QThread>

#include <exception>
#include <stdexcept>
#include <memory>

namespace norva {

namespace {

constexpr uint configurationStackBytes = 8u * 1024u * 1024u;

}  // namespace

ConfigurationResult buildConfigurationOnThread(const RuntimeSettings& settings)
{
    ConfigurationResult result;
    bool ran = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ran = true;
        try {
            AssetTable assets = AssetTable::fromDirectory(QString::fromLatin1(defaults::assetRoot));
            if (settings.developmentUrl.isEmpty() && !assets.resolve(QStringLiteral("index.html")))
                throw std::runtime_error("the embedded UI has no index.html");
            result.configuration = buildAppConfiguration(settings, std::move(assets));
        } catch (const std::exception& error) {
            result.error = QString::fromUtf8(error.what());
        }
    }));
    thread->setObjectName(QStringLiteral("norva-config"));
    thread->setStackSize(configurationStackBytes);
    thread->start();
    thread->wait();
    if (!ran)
        result.error = QStringLiteral("unable to create thread with 8MiB stack");
    return result;
}

}  // namespace norva
