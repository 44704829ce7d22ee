#pragma once

#include "core/SecureStore.h"

#include <QObject>
#include <QString>

namespace norva {

// SecretBackend over QtKeychain: Credential Manager on Windows, the Secret Service on
// Linux. No plain-text fallback: without a keychain every operation fails.
class KeychainBackend : public QObject, public SecretBackend {
    Q_OBJECT

public:
    KeychainBackend(QString service, QObject* parent = nullptr);

    void read(const QString& entry, ReadDone done) override;
    void write(const QString& entry, const QString& value, Done done) override;
    void remove(const QString& entry, Done done) override;

private:
    QString m_service;
};

}  // namespace norva
