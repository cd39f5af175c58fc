#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkSessionContext.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tools/standin/StandinServer.h>

namespace Moxary::Testing {

class FakeSessionContext final : public NetworkSessionContext
{
public:
    std::optional<QString> token;
    std::optional<QString> socket;
    QStringList renewedTokens;
    std::optional<std::pair<QString, bool>> multiFactor;

    std::optional<QString> sessionToken() const override { return token; }
    void renewToken(const QString& newToken) override
    {
        // Every renewal is recorded, but the token changes only when one was already set, so a
        // signed-out session stays signed out.
        renewedTokens.append(newToken);
        if (token)
            token = newToken;
    }
    void storeMultiFactorResponse(const QString& mfaToken, bool isSetupRequired) override
    {
        multiFactor = std::make_pair(mfaToken, isSetupRequired);
    }
    std::optional<QString> pushSocketIdentifier() const override { return socket; }
};

// A started stand-in and a client pointed at it.
class StandinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // An ASSERT in SetUp ends the test early when the server cannot start, and prints the
        // server's reason.
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        session = std::make_shared<FakeSessionContext>();
    }

    std::unique_ptr<NetworkClient> makeClient(
        bool release = false, int timeoutMilliseconds = 20'000)
    {
        NetworkClient::Configuration configuration;
        configuration.session = session;
        const QUrl base(server.apiBase());
        // The base URL is captured once here, so the returned closure always gives this address.
        configuration.apiBaseURL = [base] { return base; };
        configuration.releaseBuild = release;
        configuration.requestTimeoutMilliseconds = timeoutMilliseconds;
        return std::make_unique<NetworkClient>(configuration);
    }

    Standin::StandinServer server;
    std::shared_ptr<FakeSessionContext> session;
};

} // namespace Moxary::Testing
