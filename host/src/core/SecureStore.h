#pragma once

#include "CommandDispatcher.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace norva {

// Where protected values live: the operating system's credential store in the program,
// an in-memory map in tests. Every call answers exactly once, asynchronously or not.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;

    // value == nullopt with an empty error: no such entry.
    using ReadDone = std::function<void(std::optional<QString> value, QString error)>;
    using Done = std::function<void(QString error)>;

    virtual void read(const QString& entry, ReadDone done) = 0;
    virtual void write(const QString& entry, const QString& value, Done done) = 0;
    // Removing a missing entry is no error.
    virtual void remove(const QString& entry, Done done) = 0;
};

// The protected session slot: the UI's key-value operations over a SecretBackend. Each value
// is its own entry; the list of keys (for getAllKeys and clear) is one more entry holding only
// key names. Operations run one at a time in call order, so a read after a write sees it.
// Values never appear in error texts.
class SecureStore {
public:
    using Answer = std::function<void(CommandOutcome)>;
    using Entries = QList<QPair<QString, QString>>;

    explicit SecureStore(SecretBackend& backend);

    void getItem(const QString& key, Answer answer);
    void setItem(const QString& key, const QString& value, Answer answer);
    void removeItem(const QString& key, Answer answer);
    void getAllKeys(Answer answer);
    void multiGet(const QStringList& keys, Answer answer);
    void multiSet(const Entries& entries, Answer answer);
    void multiRemove(const QStringList& keys, Answer answer);
    void clear(Answer answer);

private:
    using Operation = std::function<void(Answer finish)>;

    void enqueue(Operation operation, Answer answer);
    void runNext();
    void withIndex(std::function<void(QString error)> next);
    void saveIndex(std::function<void(QString error)> next);
    void removeKeys(const QStringList& keys, Answer finish);

    SecretBackend& m_backend;
    std::optional<QStringList> m_index;
    std::deque<std::pair<Operation, Answer>> m_queue;
    bool m_running = false;
};

}  // namespace norva
