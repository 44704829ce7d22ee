#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace norva {

// Whether the window should draw the web view's frames with Qt Quick's software renderer. Without
// a GPU the default path runs OpenGL through a software rasteriser, which costs several times the
// CPU of drawing in software directly for every frame the page shows. A backend chosen through
// Qt's own variables (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is always left alone.
bool prefersSoftwareScene(const QProcessEnvironment& environment, bool gpuDevicePresent);

// Linux: whether any GPU device node exists (/dev/dri/…, /dev/nvidiactl). Elsewhere we cannot
// tell cheaply, so the answer is yes and the platform's default stays.
bool gpuDevicePresent(const QString& deviceRoot = QStringLiteral("/dev"));

}  // namespace norva
