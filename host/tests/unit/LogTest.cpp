#include "core/HostLog.h"
#include "core/RotatingLogFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

using namespace norva;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(LogLine, CarriesTimestampTargetAndLevelOnOneLine)
{
    const QDateTime time(QDate(2026, 1, 31), QTime(14, 5, 9));
    EXPECT_EQ(formatLogLine(time, QStringLiteral("norva_desktop_lib"), QtWarningMsg, QStringLiteral("a\nb"))
                  .toStdString(),
              "[2026-01-31][14:05:09][norva_desktop_lib][WARN] a b\n");
}

TEST(RotatingLogFile, StartsAfreshWhenALineWouldPassTheLimitAndKeepsOnlyThatFile)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("logs/Norva AI.log"));
    RotatingLogFile log(path);

    const QByteArray line(99, 'x');  // 100 bytes with the newline
    for (int count = 0; count < 400; ++count)
        ASSERT_TRUE(log.append(line + '\n'));
    EXPECT_EQ(QFileInfo(path).size(), 40000);  // exactly at the limit is not past it

    ASSERT_TRUE(log.append("newest\n"));
    EXPECT_EQ(readAll(path).toStdString(), "newest\n");
    EXPECT_EQ(QDir(directory.filePath(QStringLiteral("logs"))).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(log.append("next\n"));
    EXPECT_EQ(readAll(path).toStdString(), "newest\nnext\n");
}

TEST(RotatingLogFile, ContinuesAnExistingFileAcrossRestarts)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("app.log"));
    RotatingLogFile(path).append("first run\n");
    RotatingLogFile(path).append("second run\n");
    EXPECT_EQ(readAll(path).toStdString(), "first run\nsecond run\n");

    // A file already near the limit from an earlier run rotates on the first new line.
    RotatingLogFile(path, 25).append("third run\n");
    EXPECT_EQ(readAll(path).toStdString(), "third run\n");
}

Q_LOGGING_CATEGORY(otherLibrary, "qt.somewhere")

TEST(HostLog, WritesOwnInfoAndAboveToTheFileOnly)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("host.log"));
    installLogHandler();
    ASSERT_TRUE(attachLogFile(path));

    qCDebug(hostLog) << "debug detail";
    qCInfo(hostLog) << "started";
    qCWarning(hostLog) << "careful";
    qCWarning(otherLibrary) << "foreign warning";

    const QByteArray content = readAll(path);
    EXPECT_TRUE(content.contains("[norva_desktop_lib][INFO] started"));
    EXPECT_TRUE(content.contains("[norva_desktop_lib][WARN] careful"));
    EXPECT_FALSE(content.contains("debug detail"));
    EXPECT_FALSE(content.contains("foreign warning"));
    qInstallMessageHandler(nullptr);
}
