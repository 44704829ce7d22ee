#include "RotatingLogFile.h"

#include <QDir>
#include <QFileInfo>

namespace norva {

namespace {

const char* levelName(QtMsgType level)
{
    switch (level) {
    case QtDebugMsg:
        return "DEBUG";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARN";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "FATAL";
    }
    return "INFO";
}

}  // namespace

QByteArray formatLogLine(const QDateTime& time, const QString& target, QtMsgType level, const QString& message)
{
    QString singleLine = message;
    singleLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[%1][%2][%3][%4] %5\n")
        .arg(time.toString(QStringLiteral("yyyy-MM-dd")), time.toString(QStringLiteral("HH:mm:ss")), target,
             QLatin1String(levelName(level)), singleLine)
        .toUtf8();
}

RotatingLogFile::RotatingLogFile(QString path, qint64 maximumBytes)
    : m_path(std::move(path)), m_maximumBytes(maximumBytes), m_file(m_path)
{
}

bool RotatingLogFile::open(QIODevice::OpenMode mode)
{
    m_file.close();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.open(mode);
}

bool RotatingLogFile::append(const QByteArray& line)
{
    if (!m_file.isOpen() && !open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (m_file.size() > 0 && m_file.size() + line.size() > m_maximumBytes) {
        if (!open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    const bool written = m_file.write(line) == line.size();
    m_file.flush();
    return written;
}

}  // namespace norva
