#pragma once

// A started stand-in with a member of the demo project signed in, a private notification center,
// and the outcomes of the actions a test sends.

#include <Moxary/Controllers/Notes/ActionEnvironment.h>
#include <Moxary/tests/Controllers/Notes/NoteTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary::Testing::Notes {

class ActionStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(adaId));
        client = makeClient();
    }

    // Points an action environment at the stand-in, the private center and the signed-in user.
    void configure(ActionEnvironment& environment)
    {
        environment.client = client.get();
        environment.center = &center;
        environment.signedInUser = [this] { return ada; };
    }

    ActionCallback record()
    {
        return [this](const std::optional<Error>& error) { outcomes.push_back(error); };
    }
    bool waitForOutcomes(std::size_t count)
    {
        return waitUntil([&] { return outcomes.size() == count; });
    }
    static QJsonObject bodyOf(const Standin::RequestRecord& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::User> ada = user(adaId.toStdString(), "ada@demo.moxary.test", "ada");
    std::vector<std::optional<Error>> outcomes;
};

} // namespace Moxary::Testing::Notes
