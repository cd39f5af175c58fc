/*
 * Checks that KeychainController stores JSON values in whichever secret store is set. It keeps one
 * item per key, under the service name "Moxary Authentication" with the key as the account. The
 * fixture installs an in-memory store and a recording log sink before each test and removes both
 * afterwards, so tests can inspect the stored items, the count of adds and any logged lines. A
 * last test uses the desktop's Secret Service and reads the item back with secret-tool.
 */
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/SecretServiceStore.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>

using namespace Moxary;

namespace {

using MemorySecretStore = Testing::MemorySecretStore;

class KeychainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = Testing::RecordingLogSink::install();
        memory = std::make_shared<MemorySecretStore>();
        KeychainController::setStore(memory);
    }
    void TearDown() override
    {
        // Clearing the store keeps later tests from reaching this test's memory store.
        KeychainController::setStore(nullptr);
        Logger::setSinks({});
    }
    std::shared_ptr<Testing::RecordingLogSink> log;
    std::shared_ptr<MemorySecretStore> memory;
};

} // namespace

TEST_F(KeychainTest, StoresOneItemPerKeyAsCompactJsonWithoutTopLevelNulls)
{
    EXPECT_EQ(KeychainController::value(QStringLiteral("user")), std::nullopt);
    // Removing a key that was never written creates no item.
    KeychainController::setValue(std::nullopt, QStringLiteral("user"));
    EXPECT_TRUE(memory->items.empty());

    const QJsonObject user { { QStringLiteral("id"), QStringLiteral("u1") },
        { QStringLiteral("avatar"), QJsonValue::Null },
        { QStringLiteral("tags"), QJsonArray { QJsonValue::Null } } };
    KeychainController::setValue(QJsonValue(user), QStringLiteral("user"));
    KeychainController::setValue(
        QJsonValue(QJsonObject { { QStringLiteral("id"), QStringLiteral("u2") } }),
        QStringLiteral("user"));
    // Two writes to one key give one add, because the second write replaces the stored item.
    EXPECT_EQ(memory->adds, 1);
    ASSERT_EQ(memory->items.size(), 1u);
    EXPECT_EQ(memory->items.begin()->first.first, QStringLiteral("Moxary Authentication"));
    // The later value wins and is stored as compact JSON with no spaces.
    EXPECT_EQ(memory->items.begin()->second, QByteArray(R"({"id":"u2"})"));

    KeychainController::setValue(QJsonValue(user), QStringLiteral("user"));
    // The top-level null "avatar" is dropped, while the null inside "tags" is kept.
    EXPECT_EQ(memory->items.begin()->second, QByteArray(R"({"id":"u1","tags":[null]})"));
    EXPECT_EQ(KeychainController::value(QStringLiteral("user"))
                  ->toObject()
                  .value(QStringLiteral("id"))
                  .toString(),
        QStringLiteral("u1"));

    // A plain string value round-trips just as an object does.
    KeychainController::setValue(QJsonValue(QStringLiteral("plain")), QStringLiteral("other"));
    EXPECT_EQ(
        KeychainController::value(QStringLiteral("other")), QJsonValue(QStringLiteral("plain")));

    KeychainController::setValue(std::nullopt, QStringLiteral("user"));
    EXPECT_EQ(KeychainController::value(QStringLiteral("user")), std::nullopt);
    // None of these steps writes to the log.
    EXPECT_TRUE(log->texts().isEmpty());
}

TEST_F(KeychainTest, UnreadableItemIsLoggedWithoutItsContents)
{
    memory->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }]
        = "{\"token\":\"abc";
    // Truncated JSON reads as no value, and the log line names only the key, never the token text.
    EXPECT_EQ(KeychainController::value(QStringLiteral("user")), std::nullopt);
    EXPECT_EQ(log->texts(),
        QStringList { QStringLiteral("Data from keychain item with key \u201Cuser\u201D failed") });
}

// Against the desktop's real Secret Service, read back with the standard command-line client.
TEST(KeychainSecretService, ItemReadsBackThroughSecretTool)
{
    auto service = std::make_shared<SecretServiceStore>();
    if (!service->isAvailable()) {
        // With CI=true a missing service fails the test. Elsewhere the test is skipped.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "No Secret Service on the session bus; start gnome-keyring-daemon under "
                      "dbus-run-session";
        GTEST_SKIP()
            << "No Secret Service reachable on the session bus (run under dbus-run-session with "
               "gnome-keyring-daemon --unlock --components=secrets)";
    }
    KeychainController::setStore(service);
    // A fresh UUID gives each run its own account, so separate runs don't meet each other's items.
    const QString key
        = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QJsonObject value { { QStringLiteral("id"), QStringLiteral("u1") },
        { QStringLiteral("token"), QStringLiteral("t") } };
    KeychainController::setValue(QJsonValue(value), key);

    QProcess secretTool;
    secretTool.start(QStringLiteral("secret-tool"),
        { QStringLiteral("lookup"), QStringLiteral("service"),
            QStringLiteral("Moxary Authentication"), QStringLiteral("account"), key });
    // A timeout of -1 makes the call wait with no limit.
    ASSERT_TRUE(secretTool.waitForFinished(-1));
    EXPECT_EQ(secretTool.readAllStandardOutput(), QByteArray(R"({"id":"u1","token":"t"})"));

    // Deleting the item afterwards leaves the desktop keychain as it was, and value() confirms
    // that the item is gone.
    KeychainController::setValue(std::nullopt, key);
    EXPECT_EQ(KeychainController::value(key), std::nullopt);
    KeychainController::setStore(nullptr);
}
