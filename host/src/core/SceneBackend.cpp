#include "SceneBackend.h"

#include <QDir>
#include <QFileInfo>

namespace norva {

bool prefersSoftwareScene(const QProcessEnvironment& environment, bool gpuDevicePresent)
{
    if (environment.contains(QStringLiteral("QT_QUICK_BACKEND")) || environment.contains(QStringLiteral("QSG_RHI_BACKEND")))
        return false;
    return !gpuDevicePresent;
}

bool gpuDevicePresent(const QString& deviceRoot)
{
#ifdef Q_OS_LINUX
    if (QFileInfo::exists(deviceRoot + QStringLiteral("/nvidiactl")))
        return true;
    return !QDir(deviceRoot + QStringLiteral("/dri")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty();
#else
    Q_UNUSED(deviceRoot);
    return true;
#endif
}

}  // namespace norva
