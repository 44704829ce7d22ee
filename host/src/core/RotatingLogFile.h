#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace norva {

inline constexpr qint64 logRotationBytes = 40000;
inline constexpr char logTarget[] = "norva_desktop_lib";

// "[2026-01-31][14:05:09][norva_desktop_lib][INFO] message\n"
QByteArray formatLogLine(const QDateTime& time, const QString& target, QtMsgType level, const QString& message);

// Appends lines to one file. A line that would take the file past the limit
// starts it afresh, so only the newest file remains and it never grows unbounded.
class RotatingLogFile {
public:
    explicit RotatingLogFile(QString path, qint64 maximumBytes = logRotationBytes);

    bool append(const QByteArray& line);
    QString path() const { return m_path; }

private:
    bool open(QIODevice::OpenMode mode);

    QString m_path;
    qint64 m_maximumBytes;
    QFile m_file;
};

}  // namespace norva
