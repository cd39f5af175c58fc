/*
 * Exercises the screen inspector's invite hint, its share button, its refreshes on notifications
 * and its handling of screen components. The fixture builds a project holding one screen with one
 * version and makes "ada" the signed-in user. make() builds and shows an inspector whose invite
 * factory records each barrel and route it is given, and whose presenter records presentations and
 * dismissals. Each test changes the project's members or the screen's barrel, or posts to the
 * default notification center. It then checks whether the information section views were rebuilt,
 * by comparing pointers, or checks the hint's visibility and the recorded calls.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/InspectorStageModeView.h>
#include <Moxary/Screen/Inspector/ScreenInspectorViewController.h>
#include <Moxary/tests/Support/RecordingPresenter.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

class ScreenInspectorViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Identifier("p1");
        version = makeVersion("v1");
        // The screen lists the version among its versions; the next two lines link the version
        // back to the screen and the screen to the project, so the inspector can reach the barrel
        // from the screen.
        screen = Quendle::Screen::make(Identifier("s1"), "Home", "", version, std::nullopt, std::nullopt,
            std::vector { version }, std::nullopt, std::nullopt, nullptr, std::nullopt);
        version->setCollection(screen);
        screen->setBarrel(project);
        // The one member is "ada", the same identifier as the signed-in user set below, so nobody
        // else is in the barrel yet.
        setMembers(1);
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Identifier("ada")), std::nullopt));
    }
    // The user lives in a shared controller, so it is cleared to keep it from reaching the next
    // test.
    void TearDown() override { UserController::shared().setUser(nullptr); }

    static std::shared_ptr<Quendle::Version> makeVersion(const std::string& identifier)
    {
        // Every version gets an empty snapshot; only the identifiers differ, e.g. "v2" gets
        // "snap-v2".
        auto snapshot = Quendle::Snapshot::make(Identifier("snap-" + identifier), {}, std::nullopt, std::nullopt, {},
            {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        return Quendle::Version::make(Identifier(identifier), snapshot, {});
    }

    void setMembers(int count)
    {
        std::vector<std::shared_ptr<Quendle::BarrelMember>> members;
        // The first member is always "ada" and any later one is "bob", so a count of 2 adds a
        // second, different user.
        for (int i = 0; i < count; ++i) {
            members.push_back(std::make_shared<Quendle::BarrelMember>(
                std::make_shared<Quendle::User>(Identifier(i == 0 ? "ada" : "bob")), Quendle::BarrelMember::Role::owner,
                std::nullopt, std::nullopt));
        }
        // The whole member list is replaced, so setMembers(1) after setMembers(2) leaves only
        // "ada" again.
        project->setMembers(members);
    }

    std::unique_ptr<ScreenInspectorViewController> make()
    {
        ScreenInspectorViewController::Options options;
        // The factory returns a fresh ViewController, and the tests read the size of invitations
        // to see whether the inspector asked for one.
        options.makeInviteViewController = [this](const auto& barrel, const std::shared_ptr<Route>& route) {
            invitations.emplace_back(barrel, route);
            return new ViewController;
        };
        auto inspector = std::make_unique<ScreenInspectorViewController>(screen, version, options);
        inspector->setPresenter(&presenter);
        inspector->view()->resize(300, 600);
        // The view is shown because isVisible() reports false for any widget whose window was
        // never shown.
        inspector->view()->show();
        return inspector;
    }

    // Returns nullptr when no section is an InspectorStageModeView; a different pointer after an
    // event means the sections were rebuilt.
    static QWidget* stageMode(const ScreenInspectorViewController& inspector)
    {
        for (QWidget* view : inspector.informationViewController()->sectionViews()) {
            if (qobject_cast<InspectorStageModeView*>(view))
                return view;
        }
        return nullptr;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> version;
    std::shared_ptr<Quendle::Screen> screen;
    Testing::RecordingPresenter presenter { false };
    std::vector<std::pair<std::shared_ptr<Quendle::Barrel>, std::shared_ptr<Route>>> invitations;
};

} // namespace

TEST_F(ScreenInspectorViewControllerTest, theInviteHintIsForBarrelsNobodyElseSeesYet)
{
    // One member who is the signed-in user: the hint shows. Two members, or a project inside an
    // organization, hides it; a screen without a barrel shows it.
    EXPECT_FALSE(ScreenInspectorViewController::shouldHideInviteHint(*screen));
    setMembers(2);
    EXPECT_TRUE(ScreenInspectorViewController::shouldHideInviteHint(*screen));
    setMembers(1);
    project->organization = std::make_shared<Quendle::Organization>();
    EXPECT_TRUE(ScreenInspectorViewController::shouldHideInviteHint(*screen)) << "a workspace's project";
    project->organization = nullptr;
    screen->setBarrel(nullptr);
    EXPECT_FALSE(ScreenInspectorViewController::shouldHideInviteHint(*screen)) << "a barrel no longer loaded";
    screen->setBarrel(project);

    const auto inspector = make();
    EXPECT_TRUE(inspector->inviteHintView()->isVisible());
    // A new member refreshes the information, but the hint waits for the next screen or version.
    QWidget* before = stageMode(*inspector);
    setMembers(2);
    // The project is the sender of the notification.
    NotificationCenter::defaultCenter().post(BarrelNotification::membersDidChange, project.get());
    EXPECT_NE(stageMode(*inspector), before);
    EXPECT_TRUE(inspector->inviteHintView()->isVisible());
    // Setting the same screen and version again re-evaluates the hint, and with two members it is
    // now hidden.
    inspector->setScreen(screen, version);
    EXPECT_FALSE(inspector->inviteHintView()->isVisible());
}

TEST_F(ScreenInspectorViewControllerTest, shareOpensTheInvitationAndASecondClickClosesIt)
{
    const auto inspector = make();
    // The first click asks the factory for an invitation for the screen's project and presents it
    // as a popover at the button's left edge.
    QTest::mouseClick(inspector->shareButton(), Qt::LeftButton);
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0].first, project);
    ASSERT_TRUE(invitations[0].second);
    ASSERT_EQ(presenter.presentations.size(), 1u);
    EXPECT_EQ(presenter.presentations[0].style, ViewControllerPresenting::Style::popover);
    EXPECT_EQ(presenter.presentations[0].anchor, inspector->shareButton());
    EXPECT_EQ(presenter.presentations[0].preferredEdge, Qt::LeftEdge);

    // While it is open the hint stays, even for a barrel that has grown.
    setMembers(2);
    inspector->setScreen(screen, makeVersion("v2"));
    EXPECT_TRUE(inspector->inviteHintView()->isVisible());

    // The second click only dismisses what is open.
    QTest::mouseClick(inspector->shareButton(), Qt::LeftButton);
    EXPECT_EQ(presenter.dismissals.size(), 1u);
    EXPECT_EQ(invitations.size(), 1u) << "the second click only closes";

    screen->setBarrel(nullptr);
    // With no barrel, the click leads to no new factory call.
    QTest::mouseClick(inspector->shareButton(), Qt::LeftButton);
    EXPECT_EQ(invitations.size(), 1u) << "no barrel, nobody to invite";
}

TEST_F(ScreenInspectorViewControllerTest, onlyANewSnapshotOfTheShownVersionRefreshes)
{
    const auto inspector = make();
    const auto other = makeVersion("v0");
    QWidget* shown = stageMode(*inspector);
    auto& center = NotificationCenter::defaultCenter();
    // Neither a snapshot change on another version nor a non-snapshot key path on the shown
    // version rebuilds the sections.
    ModelChangeNotification::post(center, VersionNotification::versionDidChange, { "snapshot" }, other.get());
    ModelChangeNotification::post(center, VersionNotification::versionDidChange, { "commit?.message" }, version.get());
    EXPECT_EQ(stageMode(*inspector), shown);
    ModelChangeNotification::post(center, VersionNotification::versionDidChange, { "snapshot" }, version.get());
    EXPECT_NE(stageMode(*inspector), shown);
}

TEST_F(ScreenInspectorViewControllerTest, componentsOfAScreenWhoseBarrelLeftChangeNothing)
{
    const auto inspector = make();
    ScreenComponent component;
    inspector->setScreenComponents({ component });
    EXPECT_EQ(inspector->informationViewController()->components().size(), 1u);
    // With the barrel gone, the later call leaves the information controller's single component in
    // place.
    screen->setBarrel(nullptr);
    inspector->setScreenComponents({ component, component });
    EXPECT_EQ(inspector->informationViewController()->components().size(), 1u);
}

namespace {

// Records each component count and barrel it is handed, and shows nothing.
class RecordingComponentsList : public ScreenComponentsListViewController
{
public:
    void setScreenComponents(std::vector<ScreenComponent> components, std::shared_ptr<Quendle::Barrel> barrel) override
    {
        received.push_back({ components.size(), barrel });
    }
    std::vector<std::pair<size_t, std::shared_ptr<Quendle::Barrel>>> received;
};

} // namespace

TEST_F(ScreenInspectorViewControllerTest, theComponentsRowOpensAListThatFollowsTheComponents)
{
    ScreenInspectorViewController::Options options;
    std::vector<std::pair<size_t, std::shared_ptr<Quendle::Barrel>>> made;
    // The factory records the count and barrel it is created with, so the test can check the list
    // was made once.
    options.information.makeComponentsList = [&made](std::vector<ScreenComponent> components, auto barrel) {
        made.push_back({ components.size(), barrel });
        return new RecordingComponentsList;
    };
    ScreenInspectorViewController inspector(screen, version, options);
    inspector.view()->resize(300, 600);
    auto* information = inspector.informationViewController();
    inspector.setScreenComponents({ ScreenComponent {} });

    ScreenComponentsListViewController* opened = nullptr;
    // The opened list is handed over through the signal, and the test owns and deletes it.
    QObject::connect(information, &ScreenInformationViewController::componentsListOpened,
        [&opened](ScreenComponentsListViewController* list) { opened = list; });
    information->openComponentsList();
    ASSERT_NE(opened, nullptr);
    std::unique_ptr<ScreenComponentsListViewController> owned(opened);
    EXPECT_EQ(made, (std::vector<std::pair<size_t, std::shared_ptr<Quendle::Barrel>>> { { 1, project } }));

    // While the list is open, new components reach it with the screen's project.
    inspector.setScreenComponents({ ScreenComponent {}, ScreenComponent {} });
    EXPECT_EQ(static_cast<RecordingComponentsList*>(opened)->received,
        (std::vector<std::pair<size_t, std::shared_ptr<Quendle::Barrel>>> { { 2, project } }));

    // Once the owner closed it, new components go nowhere.
    owned.reset();
    inspector.setScreenComponents({});
    EXPECT_EQ(information->componentsList(), nullptr);

    // Without the screen's barrel the row opens nothing.
    screen->setBarrel(nullptr);
    opened = nullptr;
    // Without a barrel no list is opened, so the signal never fires and the factory stays at one
    // call.
    information->openComponentsList();
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(made.size(), 1u);
}
