#include "SecureStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <memory>

namespace norva {

namespace {

const QString indexEntry = QStringLiteral("index");

QString itemEntry(const QString& key)
{
    return QStringLiteral("item:") + key;
}

QString failure(const QString& error)
{
    return QStringLiteral("secure storage failed: ") + error;
}

// Runs `step` for each item in turn; stops at the first error.
template <typename Item>
void forEachInTurn(QList<Item> items, std::function<void(const Item&, std::function<void(QString)>)> step,
                   std::function<void(QString)> done, qsizetype position = 0)
{
    if (position >= items.size()) {
        done(QString());
        return;
    }
    const Item item = items.at(position);
    step(item, [items = std::move(items), step, done = std::move(done), position](const QString& error) mutable {
        if (!error.isEmpty()) {
            done(error);
            return;
        }
        forEachInTurn(std::move(items), std::move(step), std::move(done), position + 1);
    });
}

}  // namespace

SecureStore::SecureStore(SecretBackend& backend) : m_backend(backend) {}

void SecureStore::enqueue(Operation operation, Answer answer)
{
    m_queue.emplace_back(std::move(operation), std::move(answer));
    if (!m_running)
        runNext();
}

void SecureStore::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    auto [operation, answer] = std::move(m_queue.front());
    m_queue.pop_front();
    operation([this, answer = std::move(answer)](CommandOutcome outcome) {
        answer(std::move(outcome));
        runNext();
    });
}

void SecureStore::withIndex(std::function<void(QString error)> next)
{
    if (m_index) {
        next(QString());
        return;
    }
    m_backend.read(indexEntry, [this, next = std::move(next)](std::optional<QString> value, const QString& error) {
        if (!error.isEmpty()) {
            next(error);
            return;
        }
        QStringList keys;
        if (value) {
            const QJsonArray names = QJsonDocument::fromJson(value->toUtf8()).array();
            for (const QJsonValue& name : names) {
                if (name.isString())
                    keys << name.toString();
            }
        }
        m_index = keys;
        next(QString());
    });
}

void SecureStore::saveIndex(std::function<void(QString error)> next)
{
    const QString names =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*m_index)).toJson(QJsonDocument::Compact));
    m_backend.write(indexEntry, names, [this, next = std::move(next)](const QString& error) {
        if (!error.isEmpty())
            m_index.reset();  // read it back next time rather than trust a list that was not stored
        next(error);
    });
}

void SecureStore::getItem(const QString& key, Answer answer)
{
    enqueue(
        [this, key](Answer finish) {
            m_backend.read(itemEntry(key), [finish](std::optional<QString> value, const QString& error) {
                if (!error.isEmpty())
                    finish(CommandOutcome::failure(failure(error)));
                else
                    finish(CommandOutcome::success(value ? QJsonValue(*value) : QJsonValue()));
            });
        },
        std::move(answer));
}

void SecureStore::setItem(const QString& key, const QString& value, Answer answer)
{
    multiSet({{key, value}}, std::move(answer));
}

void SecureStore::removeItem(const QString& key, Answer answer)
{
    multiRemove({key}, std::move(answer));
}

void SecureStore::getAllKeys(Answer answer)
{
    enqueue(
        [this](Answer finish) {
            withIndex([this, finish](const QString& error) {
                if (!error.isEmpty())
                    finish(CommandOutcome::failure(failure(error)));
                else
                    finish(CommandOutcome::success(QJsonArray::fromStringList(*m_index)));
            });
        },
        std::move(answer));
}

void SecureStore::multiGet(const QStringList& keys, Answer answer)
{
    enqueue(
        [this, keys](Answer finish) {
            auto pairs = std::make_shared<QJsonArray>();
            forEachInTurn<QString>(
                keys,
                [this, pairs](const QString& key, std::function<void(QString)> next) {
                    m_backend.read(itemEntry(key), [key, pairs, next](std::optional<QString> value, QString error) {
                        if (error.isEmpty())
                            pairs->append(QJsonArray{key, value ? QJsonValue(*value) : QJsonValue()});
                        next(error);
                    });
                },
                [pairs, finish](const QString& error) {
                    if (!error.isEmpty())
                        finish(CommandOutcome::failure(failure(error)));
                    else
                        finish(CommandOutcome::success(*pairs));
                });
        },
        std::move(answer));
}

void SecureStore::multiSet(const Entries& entries, Answer answer)
{
    enqueue(
        [this, entries](Answer finish) {
            withIndex([this, entries, finish](const QString& indexError) {
                if (!indexError.isEmpty()) {
                    finish(CommandOutcome::failure(failure(indexError)));
                    return;
                }
                // The index learns each key as soon as its value is stored, so a failure half-way
                // still leaves every stored key listed.
                auto indexChanged = std::make_shared<bool>(false);
                forEachInTurn<QPair<QString, QString>>(
                    entries,
                    [this, indexChanged](const QPair<QString, QString>& entry, std::function<void(QString)> next) {
                        m_backend.write(itemEntry(entry.first), entry.second,
                                        [this, key = entry.first, indexChanged, next](const QString& error) {
                                            if (error.isEmpty() && m_index && !m_index->contains(key)) {
                                                m_index->append(key);
                                                *indexChanged = true;
                                            }
                                            next(error);
                                        });
                    },
                    [this, indexChanged, finish](const QString& writeError) {
                        auto conclude = [finish, writeError](const QString& indexError) {
                            const QString error = writeError.isEmpty() ? indexError : writeError;
                            finish(error.isEmpty() ? CommandOutcome::success() : CommandOutcome::failure(failure(error)));
                        };
                        if (*indexChanged && m_index)
                            saveIndex(conclude);
                        else
                            conclude(QString());
                    });
            });
        },
        std::move(answer));
}

void SecureStore::removeKeys(const QStringList& keys, Answer finish)
{
    withIndex([this, keys, finish](const QString& indexError) {
        if (!indexError.isEmpty()) {
            finish(CommandOutcome::failure(failure(indexError)));
            return;
        }
        auto indexChanged = std::make_shared<bool>(false);
        forEachInTurn<QString>(
            keys,
            [this, indexChanged](const QString& key, std::function<void(QString)> next) {
                m_backend.remove(itemEntry(key), [this, key, indexChanged, next](const QString& error) {
                    if (error.isEmpty() && m_index && m_index->removeAll(key) > 0)
                        *indexChanged = true;
                    next(error);
                });
            },
            [this, indexChanged, finish](const QString& removeError) {
                auto conclude = [finish, removeError](const QString& indexError) {
                    const QString error = removeError.isEmpty() ? indexError : removeError;
                    finish(error.isEmpty() ? CommandOutcome::success() : CommandOutcome::failure(failure(error)));
                };
                if (*indexChanged && m_index)
                    saveIndex(conclude);
                else
                    conclude(QString());
            });
    });
}

void SecureStore::multiRemove(const QStringList& keys, Answer answer)
{
    enqueue([this, keys](Answer finish) { removeKeys(keys, finish); }, std::move(answer));
}

void SecureStore::clear(Answer answer)
{
    enqueue(
        [this](Answer finish) {
            withIndex([this, finish](const QString& error) {
                if (!error.isEmpty()) {
                    finish(CommandOutcome::failure(failure(error)));
                    return;
                }
                removeKeys(*m_index, finish);
            });
        },
        std::move(answer));
}

}  // namespace norva
