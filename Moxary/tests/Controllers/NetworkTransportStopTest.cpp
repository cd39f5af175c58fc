#include <Moxary/Controllers/Network/NetworkTransport.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

NetworkTransport::Exchange refusedExchange()
{
    // Nothing listens on port 1 of the loopback: the exchange ends at once with an error.
    return { .request = QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:1/"))),
        .method = "GET",
        .body = std::nullopt,
        .bodyFolder = {} };
}

} // namespace

// The process-wide transport is stopped as the application object goes; anything sent after that
// must be dropped quietly rather than reach a worker that no longer exists.
TEST(NetworkTransportStop, DropsLaterExchangesAndStopsOnce)
{
    NetworkTransport transport;
    QObject context;
    int delivered = 0;
    transport.send(refusedExchange(), &context, [&](NetworkTransport::Delivery delivery) {
        EXPECT_EQ(delivery.status, 0);
        EXPECT_NE(delivery.error, 0);
        ++delivered;
    });
    ASSERT_TRUE(Testing::waitUntil([&] { return delivered == 1; }));

    transport.stop();
    const auto ticket = transport.send(refusedExchange(), &context, [&](NetworkTransport::Delivery) { ++delivered; });
    transport.abort(ticket);
    Testing::drainEvents();
    EXPECT_EQ(delivered, 1);
    // Stopping again, and the destructor after it, find nothing left to stop.
    transport.stop();
}
