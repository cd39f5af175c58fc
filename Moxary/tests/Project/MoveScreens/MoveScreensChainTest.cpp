/*
 * Runs the move-screens popover end to end against the local test server. SetUp signs in ada, puts
 * a single screen, cart, in the source project and offers one personal target. popover() builds
 * the controller and logs each of its signals into events in the order they arrive. Each test
 * picks row 3, answers the confirmation alert, waits for the end signal and then checks the logged
 * sequence, the transfer PUT count and whether cart left the source. The last test covers a target
 * with no density, which must have the source's density stored before any transfer.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/MoveScreens/MoveScreensViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Owner of both projects and the user the session token is issued for.
const Quendle::Identifier ada("5f1a00000000000000000a01");

// Both projects are active web projects at density 1 owned by ada, so the target matches the
// source in platform and density.
std::shared_ptr<Quendle::Project> project(const char* identifier, const char* name)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier(identifier);
    project->name = name;
    project->kind = Quendle::Barrel::Kind::web;
    project->densityScale = 1;
    project->status = Quendle::Barrel::Status::active;
    project->setMembers({ std::make_shared<Quendle::BarrelMember>(std::make_shared<Quendle::User>(ada), Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    return project;
}

class MoveScreensChainTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(QString::fromStdString(ada.rawValue)));
        client = makeClient();
        barrels.setNetworkClient(client.get());
        // The source holds only cart, the screen the popover is asked to move.
        source->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> { { cart->identifier(), cart } });
        candidates.signedInUser = ada;
        // With one candidate the rows are information, header, create and the target, so row 3 is
        // the target.
        candidates.personalProjects = MoveScreensProjects { target };
    }

    std::unique_ptr<MoveScreensViewController> popover()
    {
        auto made = std::make_unique<MoveScreensViewController>(source, std::vector { cart }, candidates, barrels);
        // The action context supplies the client and notification center the move is sent through.
        made->setActionContext({ client.get(), &center });
        QObject::connect(made.get(), &MoveScreensViewController::willMoveScreens, [this] { events.push_back("will"); });
        QObject::connect(made.get(), &MoveScreensViewController::dismissRequested, [this] { events.push_back("dismiss"); });
        QObject::connect(made.get(), &MoveScreensViewController::didEndMovingScreens, [this] { events.push_back("end"); });
        // The route entry names the project and the first screen, with an empty screen field when
        // the list is empty.
        QObject::connect(made.get(), &MoveScreensViewController::routeRequested,
            [this](const Quendle::Identifier& project, const std::vector<Quendle::Identifier>& screens) {
                events.push_back("route " + project.rawValue + " " + (screens.empty() ? std::string() : screens.front().rawValue));
            });
        return made;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    RecordingDialogs dialogs;
    std::shared_ptr<Quendle::Project> source = project("5f1a00000000000000000c02", "Checkout Flow");
    std::shared_ptr<Quendle::Project> target = project("5f1a00000000000000000c03", "Personal Sketches");
    std::shared_ptr<Quendle::Screen> cart = Quendle::Screen::make(Quendle::Identifier("5f1a00000000000000000d03"), "Cart", {}, nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    MoveScreensCandidates candidates;
    std::vector<std::string> events;
};

// The PUT path for moving screens names the source project first and the target second.
const QString transferPath = QStringLiteral("/api/v2/projects/5f1a00000000000000000c02/screens/projects/5f1a00000000000000000c03");

} // namespace

TEST_F(MoveScreensChainTest, AConfirmedMoveTransfersTheScreensAndOpensTheTarget)
{
    auto move = popover();
    ASSERT_EQ(move->cellTypes().size(), 4u);
    move->chooseTarget(3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // With one screen the question uses the singular.
    EXPECT_EQ(dialogs.shown.front().alert.messageText, "Move selected screen from “Checkout Flow” to “Personal Sketches”?");
    // Answer 0 is Move; the rest happens only after the server replies, hence the wait.
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return std::find(events.begin(), events.end(), "end") != events.end(); }));
    // will and dismiss come before the transfer; route and end come after a successful one.
    EXPECT_EQ(events, (std::vector<std::string> { "will", "dismiss", "route 5f1a00000000000000000c03 5f1a00000000000000000d03", "end" }));
    EXPECT_EQ(server.requests("PUT", transferPath).size(), 1);
    // The moved screen is dropped from the source's screen map.
    EXPECT_FALSE(source->screensByIdentifier()->contains(cart->identifier()));
}

TEST_F(MoveScreensChainTest, ARefusedTransferIsExplainedAndLeavesTheScreens)
{
    // The transfer is scripted to fail with status 500, so a second alert follows the
    // confirmation.
    server.scriptReply("PUT", transferPath, Standin::ScriptedReply::error(500, QStringLiteral("Unavailable"), QStringLiteral("Try later.")));
    auto move = popover();
    move->chooseTarget(3);
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return dialogs.shown.size() == 2; }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "Moving screens failed");
    // A failed transfer still logs will and dismiss but no route, and cart stays in the source.
    EXPECT_EQ(events, (std::vector<std::string> { "will", "dismiss", "end" }));
    EXPECT_TRUE(source->screensByIdentifier()->contains(cart->identifier()));
}

TEST_F(MoveScreensChainTest, ATargetWithoutDensityIsGivenTheSourcesOnTheServiceFirst)
{
    const QString densityPath = QStringLiteral("/api/projects/5f1a00000000000000000c03/densityscale");
    const struct {
        const char* name;
        bool loaded; // whether the target is among the loaded projects
        bool refused; // whether the service refuses the density
        int transfers;
        std::vector<std::string> events;
    } cases[] = {
        { "stored", true, false, 1, { "will", "dismiss", "route 5f1a00000000000000000c03 5f1a00000000000000000d03", "end" } },
        { "refused", true, true, 0, { "dismiss", "end" } },
        // Nothing can be sent for a project no list holds: the move ends at once instead of waiting.
        { "not loaded", false, false, 0, { "dismiss", "end" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share the fixture, so each one starts over: an empty request log, event list and
        // alert list, a target with no density, and cart back in the source in case an earlier
        // case moved it.
        server.clearRequestLog();
        events.clear();
        dialogs.shown.clear();
        target->densityScale.reset();
        source->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> { { cart->identifier(), cart } });
        auto lists = barrels.projectsBySource();
        // The personal list holds either just the target or nothing, as the case's loaded says.
        lists[BarrelSource::personal()] = c.loaded ? std::vector<std::shared_ptr<Quendle::Project>> { target } : std::vector<std::shared_ptr<Quendle::Project>> {};
        barrels.setProjectsBySource(lists);
        // Refusing the density PUT leaves will unsent, because the transfer only starts once the
        // density is stored.
        if (c.refused)
            server.scriptReply("PUT", densityPath, Standin::ScriptedReply::error(500, QStringLiteral("Unavailable"), QStringLiteral("Try later.")));

        auto move = popover();
        move->chooseTarget(3);
        dialogs.answer(0);
        ASSERT_TRUE(waitUntil([&] { return std::find(events.begin(), events.end(), "end") != events.end(); }));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(server.requests("PUT", transferPath).size(), c.transfers);
        // A density PUT is only sent for a target that is in a list.
        EXPECT_EQ(server.requests("PUT", densityPath).size(), c.loaded ? 1 : 0);
        if (c.transfers) {
            // After a transfer the target holds the source's density of 1.
            EXPECT_EQ(target->densityScale, std::optional<double>(1));
        } else {
            // Without a transfer the failure alert is shown last and cart is still in the source.
            EXPECT_EQ(dialogs.shown.back().alert.messageText, "Moving screens failed");
            EXPECT_TRUE(source->screensByIdentifier()->contains(cart->identifier()));
        }
    }
}
