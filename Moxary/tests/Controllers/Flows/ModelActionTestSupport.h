#pragma once

// The stand-in fixture of the board and variant-group action tests: Ada signed in, the actions
// sending through a client of the test's own and announcing on a center of its own.

#include "FlowTestSupport.h"

#include <Moxary/Controllers/Flows/ModelActionSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <vector>

namespace Moxary::Testing {

// What a refusal with the service's own title and message reaches the caller as.
inline constexpr int refused = Error::generalFailureCode;

class ModelActionTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token
            = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        client = makeClient();
        services = { client.get(), &center };
    }

    // Records 0 for success and the error's code otherwise.
    ModelActionCompletion record()
    {
        return [this](const std::optional<Error>& error) {
            codes.push_back(error ? error->code() : 0);
        };
    }

    bool completed(std::size_t count = 1)
    {
        return waitUntil([&] { return codes.size() >= count; });
    }

    void refuse(const QByteArray& method, const QString& path)
    {
        server.scriptReply(method, path,
            Standin::ScriptedReply::error(500, QStringLiteral("Refused"), QStringLiteral("No.")));
    }

    NotificationCenter center;
    FlowNotificationRecorder recorder { center };
    std::unique_ptr<NetworkClient> client;
    ModelActionServices services;
    std::vector<int> codes;
};

} // namespace Moxary::Testing
