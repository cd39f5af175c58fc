/*
 * Covers moving a whole section, instead of single screens, through the same popover. SetUp fills
 * the source with one screen, cart, and one root section holding it, and sends analytics to a
 * recording client. popover() passes the section through setSection, so a confirmed move uses the
 * section transfer endpoint. row() finds a row by its kind, so the tests do not depend on row
 * positions. TearDown switches analytics off and clears the shared client and user, so nothing
 * carries over to other tests.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/MoveScreens/MoveScreensViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;

namespace {

const Identifier ada("5f1a00000000000000000a01");

// An active web project at density 1 owned by ada, so the target qualifies for the source.
std::shared_ptr<Quendle::Project> project(const char* identifier, const char* name)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier(identifier);
    project->name = name;
    project->kind = Quendle::Barrel::Kind::web;
    project->densityScale = 1;
    project->status = Quendle::Barrel::Status::active;
    project->setMembers({ std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(ada), Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    return project;
}

// The demo's "Checkout Flow" with its section "Cart" (the screen Cart), moved as a whole.
class MoveSectionChainTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(QString::fromStdString(ada.rawValue)));
        client = makeClient();
        barrels.setNetworkClient(client.get());
        source->setScreensByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> { { cart->identifier(), cart } });
        source->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> { { section->identifier, section } });
        // The section is the only root section; the analytics event below reports its level as L1.
        source->rootSectionIdentifiers = std::vector { section->identifier };
        candidates.signedInUser = ada;
        candidates.personalProjects = MoveScreensProjects { target };
        // Events go to the recording client only for this fixture's lifetime; TearDown reverses
        // both settings.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }

    void TearDown() override
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
        // Clears the signed-in user the second test sets on the shared UserController.
        UserController::shared().setUser(nullptr);
        StandinTest::TearDown();
    }

    std::unique_ptr<MoveScreensViewController> popover()
    {
        auto made = std::make_unique<MoveScreensViewController>(source, std::vector { cart }, candidates, barrels);
        made->setActionContext({ client.get(), &center });
        // With a section set, the move goes through the section transfer instead of the screens
        // transfer.
        made->setSection(section);
        QObject::connect(made.get(), &MoveScreensViewController::didEndMovingScreens, [this] { ended = true; });
        return made;
    }

    // Returns the index of the first row of the given kind, or -1 when there is none; callers
    // assert the result is not negative.
    int row(MoveScreensCellType::Kind kind, const std::unique_ptr<MoveScreensViewController>& move) const
    {
        for (int index = 0; index < int(move->cellTypes().size()); ++index) {
            if (move->cellTypes()[std::size_t(index)].kind == kind)
                return index;
        }
        return -1;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    RecordingDialogs dialogs;
    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    std::shared_ptr<Quendle::Project> source = project("5f1a00000000000000000c02", "Checkout Flow");
    std::shared_ptr<Quendle::Project> target = project("5f1a00000000000000000c03", "Personal Sketches");
    std::shared_ptr<Quendle::Screen> cart = Quendle::Screen::make(Identifier("5f1a00000000000000000d03"), "Cart", {},
        nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // The section holds cart by its identifier, the same screen that is in the source's screen
    // map.
    std::shared_ptr<Quendle::Section> section = std::make_shared<Quendle::Section>(Identifier("5f1a00000000000000000c13"),
        "Cart", std::nullopt, std::vector { Identifier("5f1a00000000000000000d03") }, std::nullopt, std::nullopt);
    MoveScreensCandidates candidates;
    bool ended = false;
};

// The POST path names the source project and the section; the target is sent in the body as
// targetPid.
const QString transferPath = QStringLiteral("/api/v2/projects/5f1a00000000000000000c02/sections/5f1a00000000000000000c13/transfer");

} // namespace

TEST_F(MoveSectionChainTest, AMovedSectionLeavesWithItsScreensAndIsReportedWithItsLevel)
{
    auto move = popover();
    const int existing = row(MoveScreensCellType::Kind::project, move);
    ASSERT_GE(existing, 0);
    move->chooseTarget(existing);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Answer 0 confirms the move; the transfer finishes asynchronously, so the test waits for the
    // end signal.
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    const auto sent = server.requests("POST", transferPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object().value("targetPid").toString(), "5f1a00000000000000000c03");
    // Nothing of the screens' own transfer went out.
    EXPECT_TRUE(server.requests("PUT", QStringLiteral("/api/v2/projects/5f1a00000000000000000c02/screens/projects/5f1a00000000000000000c03")).isEmpty());
    // Both the section and its screen leave the source after the transfer.
    EXPECT_FALSE(source->sectionsByIdentifier()->contains(section->identifier));
    EXPECT_FALSE(source->screensByIdentifier()->contains(cart->identifier()));
    const auto moved = std::find_if(analytics->events.cbegin(), analytics->events.cend(),
        [](const auto& event) { return event.name == QLatin1String("Moved section to project"); });
    ASSERT_NE(moved, analytics->events.cend());
    // The event carries the level and a screen count of 1, for the single screen in the section.
    EXPECT_EQ(moved->properties.value("Level"), "L1");
    EXPECT_EQ(moved->properties.value("Screen count"), 1);
}

TEST_F(MoveSectionChainTest, AProjectMadeForTheSectionIsNamedAfterIt)
{
    // Projects are made only for a signed-in user.
    UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(Quendle::User(ada), std::nullopt));
    auto move = popover();
    // The create row first makes a project with a POST to /api/projects, then transfers the
    // section into it.
    const int create = row(MoveScreensCellType::Kind::create, move);
    ASSERT_GE(create, 0);
    move->chooseTarget(create);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    const auto created = server.requests("POST", QStringLiteral("/api/projects"));
    ASSERT_EQ(created.size(), 1);
    // The new project takes the section's name, Cart, not the source project's name.
    EXPECT_EQ(QJsonDocument::fromJson(created.front().body).object().value("name").toString(), "Cart");
    EXPECT_EQ(server.requests("POST", transferPath).size(), 1);
}
