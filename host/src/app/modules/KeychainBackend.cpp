#include "KeychainBackend.h"

#include <qt6keychain/keychain.h>

namespace norva {

namespace {

template <typename JobType>
JobType* prepare(const QString& service, const QString& entry)
{
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(entry);
    return job;
}

}  // namespace

KeychainBackend::KeychainBackend(QString service, QObject* parent) : QObject(parent), m_service(std::move(service)) {}

void KeychainBackend::read(const QString& entry, ReadDone done)
{
    auto* job = prepare<QKeychain::ReadPasswordJob>(m_service, entry);
    connect(job, &QKeychain::Job::finished, this, [job, done = std::move(done)] {
        switch (job->error()) {
        case QKeychain::NoError:
            done(job->textData(), QString());
            break;
        case QKeychain::EntryNotFound:
            done(std::nullopt, QString());
            break;
        default:
            done(std::nullopt, job->errorString());
        }
    });
    job->start();
}

void KeychainBackend::write(const QString& entry, const QString& value, Done done)
{
    auto* job = prepare<QKeychain::WritePasswordJob>(m_service, entry);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [job, done = std::move(done)] {
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

void KeychainBackend::remove(const QString& entry, Done done)
{
    auto* job = prepare<QKeychain::DeletePasswordJob>(m_service, entry);
    connect(job, &QKeychain::Job::finished, this, [job, done = std::move(done)] {
        const bool gone = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        done(gone ? QString() : job->errorString());
    });
    job->start();
}

}  // namespace norva
