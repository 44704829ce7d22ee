#include "HostLog.h"

#include "RotatingLogFile.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <memory>

namespace norva {

Q_LOGGING_CATEGORY(hostLog, "norva_desktop_lib", QtInfoMsg)

namespace {

struct LogOutputs {
    QMutex mutex;
    std::unique_ptr<RotatingLogFile> file;
};

LogOutputs& logOutputs()
{
    static LogOutputs outputs;
    return outputs;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* category = context.category ? context.category : "default";
    const bool own = qstrcmp(category, logTarget) == 0;
    if (!own && (type == QtDebugMsg || type == QtInfoMsg))
        return;

    const QByteArray line =
        formatLogLine(QDateTime::currentDateTime(), QString::fromLatin1(category), type, message);
    LogOutputs& outputs = logOutputs();
    const QMutexLocker lock(&outputs.mutex);
    std::FILE* stream = own ? stdout : stderr;
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
    std::fflush(stream);
    if (own && outputs.file)
        outputs.file->append(line);
}

}  // namespace

void installLogHandler()
{
    qInstallMessageHandler(handleMessage);
}

bool attachLogFile(const QString& path)
{
    auto file = std::make_unique<RotatingLogFile>(path);
    LogOutputs& outputs = logOutputs();
    const QMutexLocker lock(&outputs.mutex);
    if (!file->append(QByteArray()))
        return false;
    outputs.file = std::move(file);
    return true;
}

}  // namespace norva
