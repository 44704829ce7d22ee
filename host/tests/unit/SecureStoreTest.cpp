#include "core/SecureStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <functional>
#include <vector>

using namespace norva;

namespace {

// An in-memory keychain that answers later (like the real one) and can be told to fail.
class FakeBackend : public SecretBackend {
public:
    void read(const QString& entry, ReadDone done) override
    {
        later([this, entry, done] {
            if (failing(entry))
                return done(std::nullopt, QStringLiteral("keychain locked"));
            done(entries.contains(entry) ? std::optional<QString>(entries.value(entry)) : std::nullopt, QString());
        });
    }
    void write(const QString& entry, const QString& value, Done done) override
    {
        later([this, entry, value, done] {
            if (failing(entry))
                return done(QStringLiteral("keychain locked"));
            entries.insert(entry, value);
            done(QString());
        });
    }
    void remove(const QString& entry, Done done) override
    {
        later([this, entry, done] {
            if (failing(entry))
                return done(QStringLiteral("keychain locked"));
            entries.remove(entry);
            done(QString());
        });
    }

    void settle()
    {
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }

    QMap<QString, QString> entries;
    QString failOn;  // an entry name whose operations fail

private:
    bool failing(const QString& entry) const { return !failOn.isEmpty() && entry == failOn; }
    void later(std::function<void()> step) { pending.push_back(std::move(step)); }

    std::vector<std::function<void()>> pending;
};

class SecureStoreTest : public ::testing::Test {
protected:
    // Starts an operation and returns where its answer will land.
    std::shared_ptr<std::optional<CommandOutcome>> start(const std::function<void(SecureStore::Answer)>& operation)
    {
        auto outcome = std::make_shared<std::optional<CommandOutcome>>();
        operation([outcome](CommandOutcome result) {
            ASSERT_FALSE(outcome->has_value()) << "answered twice";
            *outcome = std::move(result);
        });
        return outcome;
    }

    CommandOutcome run(const std::function<void(SecureStore::Answer)>& operation)
    {
        auto outcome = start(operation);
        backend.settle();
        EXPECT_TRUE(outcome->has_value());
        return outcome->value_or(CommandOutcome::failure(QStringLiteral("<no answer>")));
    }

    QByteArray json(const QJsonValue& value) { return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact); }

    FakeBackend backend;
    SecureStore store{backend};
};

}  // namespace

TEST_F(SecureStoreTest, RoundTripsEveryOperationAndKeepsTheKeyIndex)
{
    EXPECT_TRUE(run([&](auto answer) { store.setItem(QStringLiteral("token"), QStringLiteral("t-1"), answer); }).ok);
    EXPECT_TRUE(run([&](auto answer) {
                    store.multiSet({{QStringLiteral("tenant_id"), QStringLiteral("7")},
                                    {QStringLiteral("user_id"), QStringLiteral("42")},
                                    {QStringLiteral("token"), QStringLiteral("t-2")}},
                                   answer);
                }).ok);

    EXPECT_EQ(run([&](auto answer) { store.getItem(QStringLiteral("token"), answer); }).value.toString().toStdString(),
              "t-2");
    EXPECT_TRUE(run([&](auto answer) { store.getItem(QStringLiteral("missing"), answer); }).value.isNull());
    EXPECT_EQ(json(run([&](auto answer) { store.getAllKeys(answer); }).value), R"([["token","tenant_id","user_id"]])");
    EXPECT_EQ(json(run([&](auto answer) {
                  store.multiGet({QStringLiteral("user_id"), QStringLiteral("nope")}, answer);
              }).value),
              R"([[["user_id","42"],["nope",null]]])");

    EXPECT_TRUE(run([&](auto answer) { store.removeItem(QStringLiteral("token"), answer); }).ok);
    EXPECT_TRUE(run([&](auto answer) { store.multiRemove({QStringLiteral("user_id"), QStringLiteral("nope")}, answer); }).ok);
    EXPECT_EQ(json(run([&](auto answer) { store.getAllKeys(answer); }).value), R"([["tenant_id"]])");

    EXPECT_TRUE(run([&](auto answer) { store.clear(answer); }).ok);
    EXPECT_EQ(json(run([&](auto answer) { store.getAllKeys(answer); }).value), R"([[]])");
    // Nothing but the (empty) key list is left in the keychain.
    EXPECT_EQ(backend.entries.keys(), QStringList{QStringLiteral("index")});
}

TEST_F(SecureStoreTest, ANewStoreFindsTheKeysOfAnEarlierRun)
{
    run([&](auto answer) { store.setItem(QStringLiteral("refresh_token"), QStringLiteral("r"), answer); });
    SecureStore restarted(backend);
    EXPECT_EQ(json(run([&](auto answer) { restarted.getAllKeys(answer); }).value), R"([["refresh_token"]])");
    EXPECT_TRUE(run([&](auto answer) { restarted.clear(answer); }).ok);
    EXPECT_FALSE(backend.entries.contains(QStringLiteral("item:refresh_token")));
}

TEST_F(SecureStoreTest, OperationsAnswerInCallOrderAndAReadSeesTheWriteBeforeIt)
{
    std::vector<QString> order;
    store.setItem(QStringLiteral("a"), QStringLiteral("1"), [&](CommandOutcome) { order.push_back(QStringLiteral("set")); });
    store.getItem(QStringLiteral("a"), [&](CommandOutcome outcome) {
        order.push_back(QStringLiteral("get ") + outcome.value.toString());
    });
    store.removeItem(QStringLiteral("a"), [&](CommandOutcome) { order.push_back(QStringLiteral("remove")); });
    store.getItem(QStringLiteral("a"), [&](CommandOutcome outcome) {
        order.push_back(QStringLiteral("get ") + (outcome.value.isNull() ? QStringLiteral("null") : outcome.value.toString()));
    });
    backend.settle();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("set"), QStringLiteral("get 1"), QStringLiteral("remove"),
                                           QStringLiteral("get null")}));
}

TEST_F(SecureStoreTest, FailuresReachTheCallerWithoutValuesAndStoredKeysStayListed)
{
    backend.failOn = QStringLiteral("item:user_id");
    const CommandOutcome failed = run([&](auto answer) {
        store.multiSet({{QStringLiteral("token"), QStringLiteral("secret-token-value")},
                        {QStringLiteral("user_id"), QStringLiteral("secret-user")},
                        {QStringLiteral("tenant_id"), QStringLiteral("t")}},
                       answer);
    });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error.toStdString(), "secure storage failed: keychain locked");
    // The first value was stored before the failure and must stay reachable by clear.
    EXPECT_EQ(json(run([&](auto answer) { store.getAllKeys(answer); }).value), R"([["token"]])");

    backend.failOn = QStringLiteral("index");
    SecureStore restarted(backend);
    const CommandOutcome locked = run([&](auto answer) { restarted.getAllKeys(answer); });
    EXPECT_FALSE(locked.ok);
    EXPECT_FALSE(locked.error.contains(QStringLiteral("secret")));
    // Later operations still run after a failed one.
    backend.failOn.clear();
    EXPECT_TRUE(run([&](auto answer) { restarted.clear(answer); }).ok);
    EXPECT_TRUE(backend.entries.value(QStringLiteral("index")) == QStringLiteral("[]"));
}
