#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>

namespace norva {

class HostRuntime;

// The deep-link module and the host's handling of later starts: keeps the current deep link,
// announces accepted addresses as "deep-link://new-url" and forwards them to the page as
// "deep-link". Addresses reach the log only up to their first "?" or "#".
class DeepLinkRouter : public QObject {
    Q_OBJECT

public:
    static DeepLinkRouter& of(HostRuntime& host);

    // A start with the program path and one address of our scheme: that address becomes the
    // current deep link and is announced.
    void acceptArguments(const QStringList& arguments);
    QStringList current() const;

    // A later start of the program handed over its working directory and arguments.
    void handleSecondStart(const QString& workingDirectory, const QStringList& arguments);
    // The host's own listener of "deep-link://new-url".
    void handleNewUrl(const QByteArray& payload);

signals:
    void newUrl(const QByteArray& payload);

private:
    explicit DeepLinkRouter(HostRuntime& host);
    void showMainWindow();

    HostRuntime& m_host;
    mutable QMutex m_mutex;
    QStringList m_current;
};

}  // namespace norva
