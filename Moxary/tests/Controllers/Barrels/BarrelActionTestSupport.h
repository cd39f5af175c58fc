/*
 * Shared fixture for tests that drive BarrelController against the StandinTest server. SetUp
 * issues a session token for a seeded user, builds a network client and hands it to the
 * controller, and loads two projects and three styleguides under the seeded workspace source. It
 * clears the server's request log last, so each test sees only its own requests. Tests push one
 * code per completion into codes, zero for success, and block on waitForAnswers until the expected
 * count arrives.
 */
#pragma once

// A barrel controller signed in as Ada against the stand-in, with the demo workspace's Weather
// App, Brand Site and three styleguides loaded.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Testing {

// Identifiers of further seeded barrels, held in the lists as the summaries below.
inline const std::string brandSiteId = "5f1a00000000000000000c04";
inline const std::string brandCoreId = "5f1a00000000000000000h03";
inline const std::string brandWebId = "5f1a00000000000000000h04";

class BarrelActionTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The token is set before makeClient so that the client it builds is signed in.
        session->token = QString::fromUtf8(server.issueToken(BarrelSeed::ada));
        client = makeClient();
        controller.setNetworkClient(client.get());
        project->name = "Weather App";
        controller.setProjectsBySource({ { BarrelSeed::workspace, { project, brandSite } } });
        controller.setStyleguidesBySource({ { BarrelSeed::workspace, { designSystem, brandCore, brandWeb } } });
        // Cleared last, because the steps above may reach the server and tests count requests.
        server.clearRequestLog();
    }

    QString apiPath(const std::string& tail) const { return QStringLiteral("/api/") + QString::fromStdString(tail); }
    // Reads what the server holds for a record kind and identifier, parsed as JSON; a stored value
    // that is not an object gives an empty object.
    QJsonObject stored(const QString& kind, const std::string& id) const
    {
        return QJsonDocument::fromJson(server.record(kind, QString::fromStdString(id))).object();
    }
    static QJsonObject bodyOf(const Standin::RequestRecord& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    void refuse(const QByteArray& method, const std::string& tail)
    {
        // Scripts a 500 reply for that method and path, so the next matching request fails.
        server.scriptReply(method, apiPath(tail), Standin::ScriptedReply::error(500, "Oops", "Refused"));
    }
    // Returns what waitUntil returns once codes holds at least count entries; callers pass running
    // totals such as codes.size() + 1.
    bool waitForAnswers(std::size_t count)
    {
        return waitUntil([&] { return codes.size() >= count; });
    }

    NotificationCenter center;
    // center is declared first, so it exists when controller takes its address.
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = BarrelSeed::summary<Quendle::Project>(BarrelSeed::weatherAppId);
    std::shared_ptr<Quendle::Project> brandSite = BarrelSeed::summary<Quendle::Project>(brandSiteId);
    std::shared_ptr<Quendle::Styleguide> designSystem
        = BarrelSeed::summary<Quendle::Styleguide>(BarrelSeed::designSystemId);
    std::shared_ptr<Quendle::Styleguide> brandCore = BarrelSeed::summary<Quendle::Styleguide>(brandCoreId);
    std::shared_ptr<Quendle::Styleguide> brandWeb = BarrelSeed::summary<Quendle::Styleguide>(brandWebId);
    std::vector<int> codes;
};

} // namespace Moxary::Testing
