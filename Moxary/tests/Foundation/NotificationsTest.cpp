/*
 * Checks the notification layer in three parts. ModelChangeNotification writes and reads the user
 * info of model change posts, NotificationObserverCollection keeps one registration per name on
 * the center it is given, and NotificationCenter filters by posting object and delivers on a
 * context object's thread. A counting wrapper around a real center lets the collection test see
 * how many registrations are made and removed, while the real center still does the delivery.
 */
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace Moxary;

namespace {

// Builds a notification under a fixed name with no object, so only the user info varies between
// cases.
Notification withUserInfo(QVariantHash userInfo)
{
    return Notification { QStringLiteral("ScreenDidChangeNotification"), nullptr,
        std::move(userInfo) };
}

} // namespace

TEST(ModelChangeNotification, PostsBothFormsWithOnlyTheKeysGiven)
{
    NotificationCenter center;
    std::vector<Notification> received;
    const int owner = 0;
    center.addObserver(QStringLiteral("ProjectDidChangeNotification"), nullptr, nullptr,
        [&](const Notification& n) { received.push_back(n); });
    center.addObserver(QStringLiteral("ProjectScreensDidChangeNotification"), nullptr, nullptr,
        [&](const Notification& n) { received.push_back(n); });

    // The key-path form takes names, the posting object and a source. The change-type form takes a
    // type and, optionally, an index, a child, the object and a source.
    ModelChangeNotification::post(center, QStringLiteral("ProjectDidChangeNotification"),
        QStringList {}, &owner, ChangeSource::push);
    ModelChangeNotification::post(
        center, QStringLiteral("ProjectScreensDidChangeNotification"), ChangeType::remove);
    ModelChangeNotification::post(center, QStringLiteral("ProjectScreensDidChangeNotification"),
        ChangeType::insert, 3, QVariant(QStringLiteral("screen")), &owner, ChangeSource::api);

    ASSERT_EQ(received.size(), 3u);
    // An empty key-path list is left out; the source is always there.
    EXPECT_EQ(received[0].userInfo.keys(), QList<QString> { QStringLiteral("source") });
    EXPECT_EQ(ModelChangeNotification::keyPaths(received[0]), std::nullopt);
    EXPECT_EQ(ModelChangeNotification::changeSource(received[0]), ChangeSource::push);
    EXPECT_EQ(received[0].object, &owner);

    // The bare change-type post still writes two keys: its type and the source.
    EXPECT_EQ(received[1].userInfo.size(), 2);
    EXPECT_EQ(ModelChangeNotification::changeType(received[1]), ChangeType::remove);
    EXPECT_EQ(received[1].object, nullptr);

    EXPECT_EQ(ModelChangeNotification::changeType(received[2]), ChangeType::insert);
    EXPECT_EQ(received[2].userInfo.value(QStringLiteral("index")).toLongLong(), 3);
    EXPECT_EQ(
        received[2].userInfo.value(QStringLiteral("child")).toString(), QStringLiteral("screen"));
    EXPECT_EQ(ModelChangeNotification::changeSource(received[2]), ChangeSource::api);
}

TEST(ModelChangeNotification, ReadersDeclineForeignValues)
{
    struct Case
    {
        QVariant type;
        QVariant source;
        std::optional<ChangeType> expectedType;
        ChangeSource expectedSource;
    };
    // Type 3 with source 2 reads as update from push. Other integers, numbers stored as strings
    // and missing keys are all declined, giving nullopt or unspecified. The key paths are stored
    // as a single string, not a list, so they are declined in every row.
    const Case cases[] = {
        { 3, 2, ChangeType::update, ChangeSource::push },
        { 4, 3, std::nullopt, ChangeSource::unspecified },
        { -1, -1, std::nullopt, ChangeSource::unspecified },
        { QStringLiteral("1"), QStringLiteral("1"), std::nullopt, ChangeSource::unspecified },
        { QVariant(), QVariant(), std::nullopt, ChangeSource::unspecified },
    };
    for (const Case& c : cases) {
        QVariantHash info;
        if (c.type.isValid())
            info.insert(QStringLiteral("type"), c.type);
        if (c.source.isValid())
            info.insert(QStringLiteral("source"), c.source);
        info.insert(QStringLiteral("keyPaths"), QStringLiteral("name"));
        const Notification n = withUserInfo(info);
        EXPECT_EQ(ModelChangeNotification::changeType(n), c.expectedType)
            << c.type.toString().toStdString();
        EXPECT_EQ(ModelChangeNotification::changeSource(n), c.expectedSource);
        EXPECT_EQ(ModelChangeNotification::keyPaths(n), std::nullopt);
    }
}

namespace {

// Forwards to a real center while counting calls, so a test can check how many registrations were
// made or removed.
class CountingCenter final : public NotificationCenterInterface
{
public:
    ObserverToken addObserver(const QString& name, const void* object, QObject* context,
        NotificationHandler handler) override
    {
        ++adds;
        return center.addObserver(name, object, context, std::move(handler));
    }
    void removeObserver(ObserverToken token) override
    {
        ++removes;
        center.removeObserver(token);
    }

    NotificationCenter center;
    int adds = 0;
    int removes = 0;
};

} // namespace

TEST(NotificationObserverCollection, KeepsOneRegistrationPerNameAndDropsAllWhenReleased)
{
    CountingCenter counting;
    int deliveries = 0;
    const auto handler = [&](const Notification&) { ++deliveries; };
    {
        NotificationObserverCollection observers(counting);
        // An empty name list registers nothing.
        observers.addObservers({}, nullptr, nullptr, handler);
        EXPECT_EQ(counting.adds, 0);

        // Removing a name that was never added makes no call on the center.
        observers.removeObservers({ QStringLiteral("NeverAdded") });
        EXPECT_EQ(counting.removes, 0);

        const QStringList names { QStringLiteral("A"), QStringLiteral("B") };
        // Observing the same names twice, then adding A again, must leave exactly one live
        // registration per name. That gives one delivery per post and two observers in total.
        observers.observe(names, nullptr, nullptr, handler);
        observers.observe(names, nullptr, nullptr, handler);
        // Adding over an existing name must not leave the old registration delivering too.
        observers.addObservers({ QStringLiteral("A") }, nullptr, nullptr, handler);
        counting.center.post(QStringLiteral("A"));
        counting.center.post(QStringLiteral("B"));
        EXPECT_EQ(deliveries, 2);
        EXPECT_EQ(counting.center.observerCount(), 2u);
    }
    // Leaving the scope destroys the collection, which removes every registration it holds, so
    // later posts reach no handler.
    EXPECT_EQ(counting.center.observerCount(), 0u);
    counting.center.post(QStringLiteral("A"));
    EXPECT_EQ(deliveries, 2);
}

TEST(NotificationCenter, FiltersByObjectAndDeliversOnTheContextsThreadWhileItLives)
{
    NotificationCenter center;
    const int mine = 0;
    const int other = 0;
    int fromMine = 0;
    center.addObserver(
        QStringLiteral("N"), &mine, nullptr, [&](const Notification&) { ++fromMine; });
    // mine and other hold equal values but are distinct objects. The filter compares addresses, so
    // only the post from &mine is delivered.
    center.post(QStringLiteral("N"), &other);
    center.post(QStringLiteral("N"), &mine);
    EXPECT_EQ(fromMine, 1);

    auto context = std::make_unique<QObject>();
    QThread* deliveredOn = nullptr;
    int delivered = 0;
    center.addObserver(QStringLiteral("M"), nullptr, context.get(), [&](const Notification&) {
        deliveredOn = QThread::currentThread();
        ++delivered;
    });
    // Both posts are made from a second thread while the context is still alive.
    QThread* poster = QThread::create([&] {
        center.post(QStringLiteral("M"));
        center.post(QStringLiteral("M"));
    });
    poster->start();
    // The 20 second deadline stops a stuck thread from hanging the test.
    ASSERT_TRUE(poster->wait(QDeadlineTimer(20'000)));
    delete poster;
    // Posts from another thread arrive queued on the context's thread.
    QCoreApplication::sendPostedEvents(context.get());
    // Nothing runs until the context's posted events are processed, so the count reaches 2 only
    // after that call.
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(deliveredOn, QThread::currentThread());

    // This post is queued before the context is destroyed. Once the context is gone, the queued
    // delivery is dropped, so the count stays 2.
    QThread* late = QThread::create([&] { center.post(QStringLiteral("M")); });
    late->start();
    ASSERT_TRUE(late->wait(QDeadlineTimer(20'000)));
    delete late;
    context.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 2);
}
