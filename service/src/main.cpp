// norva-service: the local stand-in for the cloud service. See service/README.md.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "app/CommandLine.h"
#include "app/DemoAccount.h"
#include "calendar/DemoCalendar.h"
#include "knowledge/DemoKnowledge.h"
#include "app/ImportMailCommand.h"
#include "app/ServiceApp.h"
#include "deals/DemoPipeline.h"
#include "styles/StyleTraining.h"

namespace {

void writeLine(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Waits on a thread of its own for SIGINT/SIGTERM (blocked everywhere else) and stops the server;
// in-flight requests finish and the database closes normally.
std::thread startSignalWatcher(norva::ServiceApp& app, const sigset_t& signals) {
  return std::thread([&app, signals] {
    int received = 0;
    sigwait(&signals, &received);
    writeLine(std::string("Stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    app.stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "import-mail") {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return norva::runImportMailCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  norva::CommandLine commandLine;
  try {
    commandLine = norva::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "norva-service: " << error.what() << "\n\n" << norva::usageText();
    return 2;
  }
  if (commandLine.showHelp) {
    std::cout << norva::usageText();
    return 0;
  }

  // Memory statistics take a process-wide lock on every SQLite allocation; the service never
  // reads them, and under concurrent searches the threads queued on that lock.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  try {
    if (const char* key = std::getenv("NORVA_LLM_API_KEY")) commandLine.settings.llmApiKey = key;
    norva::ServiceApp app(commandLine.settings, norva::systemClock(), writeLine);
    const auto& settings = app.settings();
    if (settings.demo) {
      const auto account = norva::ensureDemoAccount(app.context());
      const auto mailbox = norva::ensureDemoMailbox(app.context(), account);
      writeLine("Demo mailbox: " + std::to_string(mailbox.emails) + " messages" +
                (mailbox.connectedNow ? ", connected and synced" : ""));
      norva::deals::ensureDemoPipeline(app.context(), account.tenantId, account.userId);
      norva::styles::ensureDemoStyle(app.context(), account.tenantId, account.userId);
      norva::calendar::ensureDemoCalendar(app.context(), account.tenantId, account.userId);
      norva::knowledge::ensureDemoKnowledge(app.context(), account.tenantId, account.userId);
      const bool defaultPassword = settings.demoPassword == norva::ServiceSettings{}.demoPassword;
      writeLine("Demo sign-in: " + settings.demoEmail + " / " +
                (defaultPassword ? settings.demoPassword : "(the --demo-password given)"));
    }
    const int port = app.bind();
    const bool ipv6 = settings.listenHost.find(':') != std::string::npos;
    const std::string origin = "http://" + (ipv6 ? "[" + settings.listenHost + "]" : settings.listenHost) +
                               ":" + std::to_string(port);
    if (settings.listenHost != "127.0.0.1" && settings.listenHost != "::1" &&
        settings.listenHost != "localhost") {
      writeLine("Warning: listening on " + settings.listenHost + ", not only on this machine");
    }
    writeLine("norva-service " NORVA_VERSION " listening on " + origin + " (API base " + origin +
              "/api, database " + settings.databasePath.string() + ")");
    std::thread watcher = startSignalWatcher(app, signals);
    app.run();
    // The watcher ends only with a signal; when the server stopped for another reason, wake it.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    writeLine("Stopped");
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "norva-service: " << error.what() << "\n";
    return 1;
  }
}
