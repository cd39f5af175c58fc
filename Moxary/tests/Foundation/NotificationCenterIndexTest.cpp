#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <gtest/gtest.h>

#include <map>

using namespace Moxary;

// Posts are answered from an index of observers by name; this checks that the index never loses
// or invents a delivery among many names, also after observers leave and come back.
TEST(NotificationCenterIndex, DeliversExactlyToTheObserversOfTheNameAmongMany)
{
    NotificationCenter center;
    constexpr int nameCount = 500;
    const auto name = [](int i) {
        return i % 2 ? QStringLiteral("Screen%1DidChangeNotification").arg(i)
                     : QString(QChar(u'A' + i % 26)).repeated(i % 40);
    };
    std::map<int, int> delivered;
    std::vector<std::pair<int, ObserverToken>> tokens;
    for (int i = 0; i < nameCount * 4; ++i) {
        const int n = i % nameCount;
        tokens.emplace_back(n, center.addObserver(name(n), nullptr, nullptr,
            [&delivered, n](const Notification&) { ++delivered[n]; }));
    }
    const auto postAll = [&] {
        delivered.clear();
        for (int n = 0; n < nameCount; ++n)
            center.post(name(n));
    };
    postAll();
    for (int n = 0; n < nameCount; ++n) {
        SCOPED_TRACE(n);
        int expected = 0;
        for (int m = 0; m < nameCount; ++m) {
            if (name(m) == name(n))
                ++expected;
        }
        // Every observer of the name heard each post of it.
        EXPECT_EQ(delivered[n], 4 * expected);
    }

    for (size_t i = 0; i < tokens.size(); i += 2)
        center.removeObserver(tokens[i].second);
    center.removeObserver(tokens[0].second); // twice: nothing more happens
    EXPECT_EQ(center.observerCount(), tokens.size() / 2);
    for (size_t i = 1; i < tokens.size(); i += 2)
        center.removeObserver(tokens[i].second);
    EXPECT_EQ(center.observerCount(), 0u);
    postAll();
    EXPECT_TRUE(delivered.empty());

    int late = 0;
    center.addObserver(name(7), nullptr, nullptr, [&](const Notification&) { ++late; });
    center.post(name(7));
    center.post(name(9));
    EXPECT_EQ(late, 1);
}
