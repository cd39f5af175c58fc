/*
 * Fixture for the Product Studio tests: it signs ben in to the test server and wires the
 * organization and barrel controllers to one network client. SetUp and TearDown both clear the
 * "Workspaces" settings group, and set or clear ben as the shared user. loadWorkspace lists the
 * organizations, fetches the workspace's projects on their own, then starts four more fetches at
 * once and waits until all five have answered.
 */
#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/SignedInUser.h>

#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing {

// Signed in to the stand-in as the seed's "ben", a member of its "Product Studio" workspace, with
// the organization and barrel controllers wired to one client: what the workspace's lists stand on.
class ProductStudioStandinTest : public StandinTest
{
protected:
    static inline const QString ben = QStringLiteral("5f1a00000000000000000a02");
    static inline const Quendle::Identifier productStudio { "5f1a0000000000000000e001" };

    void SetUp() override
    {
        StandinTest::SetUp();
        // Clears any "Workspaces" group saved by an earlier run, so no stored state carries into
        // this test.
        QSettings().remove(QStringLiteral("Workspaces"));
        session->token = QString::fromUtf8(server.issueToken(ben));
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier(ben.toStdString())), std::nullopt));
        client = makeClient();
        organizations.setNetworkClient(client.get());
        organizations.setBarrelController(&barrels);
        organizations.setSignedInUserIdentifier([] { return std::optional(Quendle::Identifier(ben.toStdString())); });
        organizations.provideLookups(barrels);
        barrels.setNetworkClient(client.get());
    }

    void TearDown() override
    {
        // The shared user controller outlives the test, so ben is cleared here so that later tests
        // do not start signed in.
        UserController::shared().setUser(nullptr);
        QSettings().remove(QStringLiteral("Workspaces"));
    }

    void fetchOrganizations()
    {
        bool listed = false;
        organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(waitUntil([&] { return listed; }));
    }

    // What the workspace view loads before it shows its projects: the organizations, then the
    // workspace's projects, the member's profile, its sections, its detail and the pinned barrels.
    void loadWorkspace()
    {
        fetchOrganizations();
        auto organization = organizations.organization(productStudio);
        ASSERT_TRUE(organization);
        int answered = 0;
        std::vector<std::string> failures;
        const auto record = [&](const std::optional<Error>& error) {
            ++answered;
            if (error)
                failures.push_back(error->description().toStdString());
        };
        // The projects fetch is awaited on its own before the other four are started.
        barrels.fetchProjects(source, false, record);
        ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
        // The profile completion also carries a result, which is dropped; only its error goes to
        // record.
        organizations.fetchMemberProfile(productStudio, [&](const auto&, const std::optional<Error>& error) { record(error); });
        organizations.fetchSections(organization, std::nullopt, false, record);
        organizations.fetchDetail(organization, false, record);
        barrels.fetchFocusBarrels(source, false, record);
        // Five answers: the projects fetch plus the four started together.
        ASSERT_TRUE(waitUntil([&] { return answered == 5; }));
        // gtest evaluates the streamed message only on failure, so front() is read only when the
        // list is not empty.
        EXPECT_TRUE(failures.empty()) << failures.front();
    }

    NotificationCenter center;
    OrganizationController organizations { &center };
    BarrelController barrels { &center };
    WorkspacePreferencesController preferences;
    std::unique_ptr<NetworkClient> client;
    // Both the projects fetch and the focus-barrel fetch use this source, which points at the
    // Product Studio organization.
    BarrelSource source = BarrelSource::organization(productStudio);
};

} // namespace Moxary::Testing
