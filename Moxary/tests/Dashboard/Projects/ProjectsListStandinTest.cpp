#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Kind = ProjectsListContent::Item::Kind;

namespace {

const QString ben = QStringLiteral("5f1a00000000000000000a02");
const Quendle::Identifier productStudio("5f1a0000000000000000e001");

class ProjectsListStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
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
        UserController::shared().setUser(nullptr);
        QSettings().remove(QStringLiteral("Workspaces"));
    }

    // What the workspace view loads before it shows its projects.
    void load()
    {
        bool listed = false;
        organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(waitUntil([&] { return listed; }));
        auto organization = organizations.organization(productStudio);
        ASSERT_TRUE(organization);
        int answered = 0;
        std::vector<std::string> failures;
        const auto record = [&](const std::optional<Error>& error) {
            ++answered;
            if (error)
                failures.push_back(error->description().toStdString());
        };
        barrels.fetchProjects(source, false, record);
        ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
        organizations.fetchMemberProfile(productStudio, [&](const auto&, const std::optional<Error>& error) { record(error); });
        organizations.fetchSections(organization, std::nullopt, false, record);
        organizations.fetchDetail(organization, false, record);
        barrels.fetchFocusBarrels(source, false, record);
        ASSERT_TRUE(waitUntil([&] { return answered == 5; }));
        EXPECT_TRUE(failures.empty()) << failures.front();
    }

    NotificationCenter center;
    OrganizationController organizations { &center };
    BarrelController barrels { &center };
    WorkspacePreferencesController preferences;
    std::unique_ptr<NetworkClient> client;
    BarrelSource source = BarrelSource::organization(productStudio);
};

} // namespace

TEST_F(ProjectsListStandinTest, TheSeededWorkspaceShowsPinsSectionsAndEveryKindOfCard)
{
    load();
    ProjectsViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.preferences = &preferences;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.client = client.get();
    services.track = [](const QString&, const QVariantMap&) { };
    ProjectsViewController list(services);
    list.view()->resize(1000, 1500);
    list.view()->show();
    list.setSource(source);
    list.setStatus(ProjectsViewController::Status::succeeded);
    list.sourceDidChange();
    drainEvents();

    std::vector<std::string> titles;
    for (const auto& section : list.sections())
        titles.push_back(section.title.toStdString());
    EXPECT_EQ(titles, (std::vector<std::string> { "", "Mobile Apps", "Web & Brand", "Ideas", "Individual Projects" }));
    ASSERT_TRUE(list.hasFocusArea());
    EXPECT_EQ(list.sections()[0].items.size(), 2u);
    // A project of the section the member has not joined is not in their list: it shows loading.
    const auto& mobile = list.sections()[1].items;
    ASSERT_EQ(mobile.size(), 3u);
    EXPECT_EQ(mobile[2].kind, Kind::loading);
    // The archived project stays hidden; the status-less one too.
    EXPECT_EQ(list.sections()[2].items.size(), 1u);
    EXPECT_EQ(list.sections()[3].items[0].kind, Kind::empty);
    EXPECT_EQ(list.sections()[4].items.size(), 1u);
    grabForALook(*list.view(), "projectslist-standin");
}
