#include "core/AppConfiguration.h"
#include "core/RuntimeSettings.h"
#include "core/SceneBackend.h"
#include "core/ShellOpenPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace norva;

namespace {

RuntimeSettings settingsFrom(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return RuntimeSettings::fromEnvironment(environment);
}

}  // namespace

TEST(RuntimeSettings, DefaultsWithoutEnvironment)
{
    const RuntimeSettings settings = settingsFrom({});
    EXPECT_EQ(settings.applicationId.toStdString(), "ai.norva.desktop");
    EXPECT_EQ(settings.apiBase.toString().toStdString(), "https://api.norva.ai/api");
    EXPECT_TRUE(settings.developmentUrl.isEmpty());
    EXPECT_TRUE(settings.shellOpenLogPath.isEmpty());
    EXPECT_TRUE(settings.warnings.isEmpty());
}

TEST(RuntimeSettings, AcceptsSafeValuesAndFallsBackWithAWarningOtherwise)
{
    struct Case {
        const char* variable;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"NORVA_APP_ID", "ai.norva.test-42", true},
        {"NORVA_APP_ID", "../../etc", false},
        {"NORVA_APP_ID", "ai/norva", false},
        {"NORVA_APP_ID", ".hidden", false},
        {"NORVA_API_BASE", "http://127.0.0.1:8787/api", true},
        {"NORVA_API_BASE", "https://staging.norva.ai/api", true},
        {"NORVA_API_BASE", "javascript:alert(1)", false},
        {"NORVA_API_BASE", "not an address", false},
        {"NORVA_DEV_URL", "http://localhost:1420/", true},
        {"NORVA_DEV_URL", "http://127.0.0.1:5173/", true},
        {"NORVA_DEV_URL", "https://example.com/", false},
        {"NORVA_DEV_URL", "http://localhost.example.com:1420/", false},
    };
    for (const Case& test : cases) {
        const RuntimeSettings settings = settingsFrom({{test.variable, test.value}});
        EXPECT_EQ(settings.warnings.isEmpty(), test.accepted) << test.variable << "=" << test.value;
        const QString variable = QString::fromLatin1(test.variable);
        const QString applied = variable == QStringLiteral("NORVA_APP_ID")     ? settings.applicationId
                                : variable == QStringLiteral("NORVA_API_BASE") ? settings.apiBase.toString()
                                                                               : settings.developmentUrl.toString();
        EXPECT_EQ(applied == QString::fromLatin1(test.value), test.accepted) << test.variable << "=" << test.value;
    }
}

TEST(AppConfiguration, MainWindowAndOriginsFollowTheSettings)
{
    const AppConfiguration embedded = buildAppConfiguration(settingsFrom({}), AssetTable());
    EXPECT_EQ(embedded.mainWindow.label.toStdString(), "main");
    EXPECT_EQ(embedded.mainWindow.title.toStdString(), "Norva AI");
    EXPECT_EQ(embedded.mainWindow.innerSize, QSize(1200, 800));
    EXPECT_EQ(embedded.mainWindow.minimumInnerSize, QSize(900, 600));
    EXPECT_EQ(embedded.startUrl().toString().toStdString(), "norva-app://app/");
    EXPECT_EQ(embedded.trustedOrigins(), QStringList{QStringLiteral("norva-app://app")});

    const AppConfiguration development =
        buildAppConfiguration(settingsFrom({{"NORVA_DEV_URL", "http://localhost:1420/"}}), AssetTable());
    EXPECT_EQ(development.startUrl().toString().toStdString(), "http://localhost:1420/");
    EXPECT_EQ(development.trustedOrigins(),
              (QStringList{QStringLiteral("norva-app://app"), QStringLiteral("http://localhost:1420")}));
}

TEST(RuntimeSettings, TheShellOpenLogExistsOnlyInTestBuildsAndSaysSoInTheLog)
{
    const RuntimeSettings settings = settingsFrom({{"NORVA_SHELL_OPEN_LOG", "/tmp/opened.log"}});
    if constexpr (testHooksBuiltIn) {
        EXPECT_EQ(settings.shellOpenLogPath.toStdString(), "/tmp/opened.log");
        ASSERT_EQ(settings.warnings.size(), 1);
        EXPECT_TRUE(settings.warnings.first().startsWith(QStringLiteral("NORVA_SHELL_OPEN_LOG is set")));
    } else {
        EXPECT_TRUE(settings.shellOpenLogPath.isEmpty());
        EXPECT_TRUE(settings.warnings.isEmpty());
    }
}

TEST(ShellOpen, OnlyWebMailAndPhoneAddressesOpen)
{
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://norva.ai/terms", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:kontakt@norva.ai", true},
        {"tel:+4512345678", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"norva://oauth-callback/x", false},
        {"smb://server/share", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(isOpenableAddress(QString::fromLatin1(test.address)), test.openable) << test.address;
}

TEST(ShellOpen, LoggedAddressesStopBeforeQueryAndFragment)
{
    EXPECT_EQ(addressForLog(QStringLiteral("https://login.example.com/authorize?state=secret#token=x")).toStdString(),
              "https://login.example.com/authorize");
    EXPECT_EQ(addressForLog(QStringLiteral("https://a.dk/#x?y")).toStdString(), "https://a.dk/");
    EXPECT_EQ(addressForLog(QStringLiteral("tel:+45")).toStdString(), "tel:+45");
}

TEST(SceneBackend, SoftwareOnlyWithoutAGpuAndWithoutTheUsersOwnChoice)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> variables;
        bool gpu;
        bool software;
    };
    const Case cases[] = {
        {{}, false, true},
        {{}, true, false},
        // The user's own choice wins either way, even an empty one (Qt's default).
        {{{"QT_QUICK_BACKEND", ""}}, false, false},
        {{{"QT_QUICK_BACKEND", "software"}}, true, false},
        {{{"QSG_RHI_BACKEND", "opengl"}}, false, false},
    };
    for (const Case& each : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : each.variables)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(prefersSoftwareScene(environment, each.gpu), each.software) << each.gpu;
    }
}

#ifdef Q_OS_LINUX
TEST(SceneBackend, FindsAGpuByItsDeviceNodes)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    EXPECT_FALSE(gpuDevicePresent(root.path()));
    // An empty dri folder (a container that mounts it without devices) is no GPU.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dri")));
    EXPECT_FALSE(gpuDevicePresent(root.path()));
    QFile node(root.filePath(QStringLiteral("dri/renderD128")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    EXPECT_TRUE(gpuDevicePresent(root.path()));

    QTemporaryDir nvidia;
    QFile control(nvidia.filePath(QStringLiteral("nvidiactl")));
    ASSERT_TRUE(control.open(QIODevice::WriteOnly));
    control.close();
    EXPECT_TRUE(gpuDevicePresent(nvidia.path()));
}
#endif
