#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace norva {

// Values the environment may change at start. Anything invalid falls back to the
// default and leaves a warning for the log, so a typo never opens an unsafe path.
struct RuntimeSettings {
    QString applicationId;
    QUrl apiBase;
    QUrl developmentUrl;  // empty unless a loopback development server is configured
    QString shellOpenLogPath;  // test builds only (NORVA_TEST_HOOKS)
    QStringList warnings;

    static RuntimeSettings fromEnvironment(const QProcessEnvironment& environment);
};

#ifdef NORVA_TEST_HOOKS
inline constexpr bool testHooksBuiltIn = true;
#else
inline constexpr bool testHooksBuiltIn = false;
#endif

// Identifiers name directories, a local socket and a keychain service, so only
// reverse-domain characters are accepted.
bool isValidApplicationId(const QString& identifier);

}  // namespace norva
