#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// The signed-in user's identifier and the workspace these tests load.
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const Quendle::Identifier demoWorkspace("5f1a00000000000000000b01");

class StyleguidesListStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the session and server it provides are used just
        // below.
        StandinTest::SetUp();
        // The token goes on the session before makeClient, so the client is made once the session
        // holds it.
        session->token = QString::fromUtf8(server.issueToken(ben));
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier(ben.toStdString())), std::nullopt));
        client = makeClient();
        organizations.setNetworkClient(client.get());
        organizations.setBarrelController(&barrels);
        organizations.setSignedInUserIdentifier([] { return std::optional(Quendle::Identifier(ben.toStdString())); });
        // Gives the organization controller lookups into the barrel controller used by the list.
        organizations.provideLookups(barrels);
        barrels.setNetworkClient(client.get());
    }

    // Clearing the shared user keeps later tests from seeing this one signed in.
    void TearDown() override { UserController::shared().setUser(nullptr); }

    NotificationCenter center;
    OrganizationController organizations { &center };
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    BarrelSource source = BarrelSource::organization(demoWorkspace);
};

} // namespace

TEST_F(StyleguidesListStandinTest, TheSeededWorkspaceShowsTreesForeignParentsLoopsAndArchivedStyleguides)
{
    bool listed = false;
    // Organizations are fetched and awaited first, before the workspace's styleguides and member
    // profile are asked for.
    organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
    ASSERT_TRUE(waitUntil([&] { return listed; }));
    int answered = 0;
    std::optional<Error> failure;
    // Both requests run together, and answered counts both callbacks until it reaches 2.
    barrels.fetchStyleguides(source, false, [&](const std::optional<Error>& error) {
        ++answered;
        failure = error;
    });
    organizations.fetchMemberProfile(demoWorkspace, [&](const auto&, const std::optional<Error>&) { ++answered; });
    ASSERT_TRUE(waitUntil([&] { return answered == 2; }));
    // gtest evaluates the streamed message only when the assertion fails, so failure is
    // dereferenced only when it holds an error.
    ASSERT_FALSE(failure) << failure->description().toStdString();

    StyleguidesViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.track = [](const QString&, const QVariantMap&) { };
    StyleguidesViewController list(services);
    // Sizing and showing the view lets layout run, and drainEvents lets queued events finish.
    list.view()->resize(1300, 1100);
    list.view()->show();
    list.setSource(source);
    list.setStatus(StyleguidesViewController::Status::succeeded);
    list.resetForSource();
    drainEvents();

    std::vector<std::vector<std::string>> names;
    for (const auto& section : list.sections()) {
        names.emplace_back();
        for (const auto& listed : section.styleguides)
            names.back().push_back(listed->name);
    }
    // The demo design system with its kit, then the styleguides whose parent the member cannot
    // see (the marketing site still holds its child), the loop's two on their own, the archived
    // and the status-less ones last.
    EXPECT_EQ(names, (std::vector<std::vector<std::string>> { { "Demo Design System", "Demo iOS Kit", "Demo iOS Icons" },
                         { "Marketing Site", "Marketing Emails" }, { "Loop North" }, { "Loop South" }, { "Legacy Tokens" },
                         { "Old Print Kit" } }));
    // The fifth section, "Legacy Tokens", carries the archived header.
    ASSERT_TRUE(list.sections()[4].header);
    // A developer of the workspace may not create styleguides there.
    EXPECT_FALSE(list.createButton());
    // The accessory view must be absent or hidden.
    EXPECT_FALSE(list.headerViewController().rightAccessoryView() && list.headerViewController().rightAccessoryView()->isVisible());
    grabForALook(*list.view(), "styleguideslist-standin");
}

TEST_F(StyleguidesListStandinTest, JoiningOpensTheStyleguideAndAFailureOnlyShowsTheAlert)
{
    const auto unjoined = [](const char* identifier, const char* name) {
        auto made = std::make_shared<Quendle::Styleguide>();
        made->identifier = Quendle::Identifier(identifier);
        made->name = name;
        made->status = Quendle::Barrel::Status::active;
        return made;
    };
    // The test expects joining ghost to fail and joining brandCore to succeed.
    const auto brandCore = unjoined("5f1a00000000000000000h03", "Brand Core");
    const auto ghost = unjoined("5f1a0000000000000000ffff", "Ghost");
    // The styleguides are placed directly, so no fetch is needed before listing.
    barrels.setStyleguidesBySource({ { source, { brandCore, ghost } } });
    organizations.fetchOrganizations([](const auto&, const auto&) { });

    std::vector<std::string> shown;
    std::vector<QString> events;
    StyleguidesViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.showStyleguide = [&](const std::shared_ptr<Quendle::Styleguide>& opened) {
        shown.push_back(opened->name);
        return true;
    };
    services.showPreview = [](const auto&) { };
    services.track = [&](const QString& event, const QVariantMap&) { events.push_back(event); };
    StyleguidesViewController list(services);
    list.view()->resize(1000, 800);
    list.setSource(source);
    list.setStatus(StyleguidesViewController::Status::succeeded);
    list.resetForSource();
    // RecordingDialogs captures alerts so the test can read them.
    RecordingDialogs dialogs;

    // A failed join shows only the alert: nothing opens and nothing is tracked.
    list.joinStyleguide(ghost);
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Joining “Ghost” failed"));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(events.empty());

    // A successful join opens the styleguide and tracks one event without another dialog.
    list.joinStyleguide(brandCore);
    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<std::string> { "Brand Core" });
    EXPECT_EQ(events, std::vector<QString> { QStringLiteral("Joined styleguide") });
    EXPECT_EQ(dialogs.shown.size(), 1u);
}
