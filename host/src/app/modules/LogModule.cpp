#include "LogModule.h"

#include "core/HostLog.h"

namespace norva {

HostModule logModule()
{
    return HostModule{QStringLiteral("log"), [](HostRuntime& host) {
                          if (!attachLogFile(host.logFilePath()))
                              qCWarning(hostLog).noquote() << "cannot write the log file" << host.logFilePath();
                          return ModuleOutcome::proceed();
                      }};
}

}  // namespace norva
