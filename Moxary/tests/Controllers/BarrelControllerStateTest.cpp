/*
 * Tests barrel bookkeeping that needs no network: class kinds, per-barrel source tracking,
 * interned sources, and BarrelController's lists of projects, styleguides, focus items and
 * observed styleguides. The fixture tests add waiting completions and cancelable tasks directly
 * into the controller's request tables, then change the lists. They check which waiters fail with
 * which code, which tasks are cancelled, and which notifications are posted. The remaining tests
 * cover pin status, the archived-barrels explanation text, member ordering and the cached sorted
 * member list. Tests that touch shared state, such as the signed-in user, restore it before
 * finishing.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>

using namespace Moxary;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Project> makeProject(const std::string& identifier)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier(identifier);
    return project;
}

std::shared_ptr<Quendle::Styleguide> makeStyleguide(const std::string& identifier)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Identifier(identifier);
    return styleguide;
}

// Counts `cancel` calls, so tests can require that a dropped barrel's task is cancelled exactly
// once.
class CountingTask : public CancelableTask
{
public:
    void cancel() override { ++cancelCount; }
    int cancelCount = 0;
};

// One organisation source used by every test as the workspace, in contrast with
// `BarrelSource::personal()`.
const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

class BarrelControllerStateTest : public ::testing::Test
{
protected:
    // Registers a waiting detail caller of `identifier` that records the error codes it gets.
    void waitForDetails(const std::string& identifier, std::vector<int>& codes)
    {
        // The completion holds `codes` by reference, so the vector must outlive any list change
        // that can fail the waiter.
        controller.detailRequests().blocks[Identifier(identifier)].push_back(
            [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); });
    }

    NotificationCenter center;
    BarrelController controller { &center };
};

TEST(BarrelClassKindTest, WordFormsFollowTheClass)
{
    const auto project = makeProject("p1");
    const auto styleguide = makeStyleguide("s1");
    const auto projectKind = classKind(*project);
    const auto styleguideKind = classKind(*styleguide);

    EXPECT_TRUE(projectKind.isProject());
    EXPECT_EQ(projectKind.project(), project.get());
    EXPECT_EQ(projectKind.singularName(), "project");
    EXPECT_EQ(projectKind.pathSegment(), "projects");
    EXPECT_EQ(projectKind.headerName(), "Moxary-Project-Id");
    EXPECT_EQ(projectKind.logUserInfo(), (QVariantMap { { "Project ID", "p1" } }));

    EXPECT_FALSE(styleguideKind.isProject());
    EXPECT_EQ(styleguideKind.styleguide(), styleguide.get());
    EXPECT_EQ(styleguideKind.singularName(), "styleguide");
    EXPECT_EQ(styleguideKind.capitalizedName(), "Styleguide");
    EXPECT_EQ(styleguideKind.pathSegment(), "styleguides");
    EXPECT_EQ(styleguideKind.headerName(), "Moxary-Styleguide-Id");
    EXPECT_EQ(styleguideKind.logUserInfo(), (QVariantMap { { "Styleguide ID", "s1" } }));
}

TEST(BarrelSourceTest, IsAbsentUntilStoredAndTheLastStoreWins)
{
    const auto project = makeProject("p1");
    EXPECT_FALSE(source(*project));
    setSource(*project, BarrelSource::personal());
    setSource(*project, workspace);
    EXPECT_EQ(source(*project), workspace);

    // A barrel that no shared pointer owns cannot be tracked, so it keeps no source.
    Quendle::Project unowned;
    setSource(unowned, workspace);
    EXPECT_FALSE(source(unowned));
}

TEST(BarrelSourceTest, AReleasedBarrelLeavesNothingForTheNextAtItsAddress)
{
    // Both barrels live in one buffer, so the second has exactly the first one's address.
    alignas(Quendle::Project) unsigned char storage[sizeof(Quendle::Project)];
    const auto placed = [&storage] {
        // The deleter only runs the destructor, because the storage is the stack buffer above and
        // must not be freed.
        return std::shared_ptr<Quendle::Project>(
            new (storage) Quendle::Project(), [](Quendle::Project* project) { project->~Project(); });
    };
    {
        const auto first = placed();
        setSource(*first, workspace);
        ASSERT_TRUE(source(*first));
    }
    const auto second = placed();
    // The second barrel sits at the released one's address, yet it is expected to report no
    // source, so nothing recorded for the first may carry over.
    EXPECT_FALSE(source(*second));
}

TEST(BarrelSourceTest, ConcurrentReadsSeeTheOldOrTheNewSource)
{
    const auto project = makeProject("p1");
    setSource(*project, BarrelSource::personal());
    std::atomic<bool> stop = false;
    std::atomic<int> foreign = 0;
    // The reader counts any read that is absent or is neither of the two values being written.
    // Zero such reads means no torn or empty value was ever seen.
    std::thread reader([&] {
        while (!stop) {
            const auto value = source(*project);
            if (!value || (*value != workspace && *value != BarrelSource::personal()))
                ++foreign;
        }
    });
    // 2000 writes alternate personal and workspace, ending on workspace at i = 1999, while the
    // reader keeps polling.
    for (int i = 0; i < 2000; ++i)
        setSource(*project, i % 2 ? workspace : BarrelSource::personal());
    stop = true;
    reader.join();
    EXPECT_EQ(foreign, 0);
}

TEST(BarrelSourceTest, InternedSourcesShareOneAddressPerSource)
{
    // Two separately built but equal sources must give the same pointer, so observers can filter
    // on that address.
    EXPECT_EQ(BarrelSource::interned(workspace),
        BarrelSource::interned(BarrelSource::organization(Identifier("w1"))));
    EXPECT_NE(BarrelSource::interned(workspace), BarrelSource::interned(BarrelSource::personal()));
    EXPECT_EQ(*BarrelSource::interned(workspace), workspace);
}

TEST_F(BarrelControllerStateTest, LookupPrefersFocusItemsThenProjectsThenStyleguidesThenObserved)
{
    const auto listed = makeProject("p1");
    const auto pinned = makeStyleguide("s1");
    const auto listedStyleguide = makeStyleguide("s1");
    const auto observed = makeStyleguide("s2");
    controller.setProjectsBySource({ { workspace, { listed } } });
    controller.setStyleguidesBySource({ { workspace, { listedStyleguide } } });
    // `pinned` and `listedStyleguide` share the identifier s1 as different objects, so the lookup
    // shows which list is searched first.
    controller.setFocusBarrelItemsBySource(
        { { workspace, { { pinned, BarrelIdentifier::Kind::styleguide } } } });
    controller.addObservedStyleguide(observed);

    const auto pinnedHit = controller.barrel(Identifier("s1"));
    ASSERT_TRUE(pinnedHit);
    EXPECT_EQ(pinnedHit->barrel, pinned);
    EXPECT_EQ(pinnedHit->source, workspace);

    const auto projectHit = controller.barrel(Identifier("p1"));
    ASSERT_TRUE(projectHit);
    EXPECT_EQ(projectHit->barrel, listed);
    // A lookup hit in the project list leaves that source recorded on the barrel.
    EXPECT_EQ(source(*listed), workspace);

    const auto observedHit = controller.barrel(Identifier("s2"));
    ASSERT_TRUE(observedHit);
    EXPECT_EQ(observedHit->barrel, observed);
    // An observed styleguide belongs to no loaded source and is reported, and recorded, as
    // personal.
    EXPECT_EQ(observedHit->source, BarrelSource::personal());
    EXPECT_EQ(source(*observed), BarrelSource::personal());

    EXPECT_FALSE(controller.barrel(Identifier("missing")));
}

TEST_F(BarrelControllerStateTest, AllListsAreAbsentUntilASourceIsLoaded)
{
    EXPECT_FALSE(controller.allProjects());
    EXPECT_FALSE(controller.allStyleguides());

    // A source mapped to an empty list makes the aggregate present but empty, unlike the absent
    // result when no source exists.
    controller.setProjectsBySource({ { workspace, {} } });
    ASSERT_TRUE(controller.allProjects());
    EXPECT_TRUE(controller.allProjects()->empty());

    const auto observed = makeStyleguide("s2");
    controller.addObservedStyleguide(observed);
    ASSERT_TRUE(controller.allStyleguides());
    // Adding only an observed styleguide is enough to make the styleguide aggregate present.
    EXPECT_EQ(*controller.allStyleguides(), BarrelController::StyleguideList { observed });
}

TEST_F(BarrelControllerStateTest, ShorterProjectListFailsAndCancelsTheDroppedProjectsOnly)
{
    controller.setProjectsBySource({ { workspace, { makeProject("p1"), makeProject("p2") } } });
    std::vector<int> dropped;
    std::vector<int> kept;
    // p1 gets a waiter, a detail task, a sections task and the detailed mark, so one removal can
    // be checked against all four. p2 gets only a waiter.
    waitForDetails("p1", dropped);
    waitForDetails("p2", kept);
    auto detailTask = std::make_shared<CountingTask>();
    auto sectionsTask = std::make_shared<CountingTask>();
    controller.detailRequests().tasks[Identifier("p1")] = detailTask;
    controller.componentSectionsRequests().tasks[Identifier("p1")] = sectionsTask;
    controller.detailedIdentifiers().insert(Identifier("p1"));

    // Same length with one project exchanged: nothing counts as removed.
    controller.setProjectsBySource({ { workspace, { makeProject("p1"), makeProject("p3") } } });
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(kept.empty());

    // Going from two projects to one drops p1 while p2 stays. p1's waiter fails with
    // `projectNotAvailable`, both of its tasks are cancelled once, and its detailed mark and
    // waiter list are removed.
    controller.setProjectsBySource({ { workspace, { makeProject("p2") } } });
    EXPECT_EQ(dropped, std::vector<int> { BarrelErrorCode::projectNotAvailable });
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(detailTask->cancelCount, 1);
    EXPECT_EQ(sectionsTask->cancelCount, 1);
    EXPECT_FALSE(controller.isDetailed(Identifier("p1")));
    EXPECT_FALSE(controller.detailRequests().blocks.contains(Identifier("p1")));

    // A completion runs once: a further change does not call it again.
    controller.setProjectsBySource({});
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_EQ(kept, std::vector<int> { BarrelErrorCode::projectNotAvailable });
}

TEST_F(BarrelControllerStateTest, AddingASourceFailsNothingEvenWhenAnotherShrinks)
{
    controller.setProjectsBySource({ { workspace, { makeProject("p1"), makeProject("p2") } } });
    std::vector<int> codes;
    waitForDetails("p1", codes);
    // The workspace shrinks from two projects to one, but the source map grows from one source to
    // two, and no waiter is expected to fail.
    controller.setProjectsBySource({ { workspace, { makeProject("p2") } },
        { BarrelSource::personal(), { makeProject("p9") } } });
    EXPECT_TRUE(codes.empty());
}

TEST_F(BarrelControllerStateTest, StyleguidesCountAsKeptOnlyAsTheSameObject)
{
    const auto s1 = makeStyleguide("s1");
    controller.setStyleguidesBySource({ { workspace, { s1, makeStyleguide("s2") } } });
    std::vector<int> codes;
    waitForDetails("s1", codes);
    // The replacement s1 is a new object with the same identifier. It still counts as a removal,
    // so the original s1's waiter fails.
    controller.setStyleguidesBySource({ { workspace, { makeStyleguide("s1") } } });
    EXPECT_EQ(codes, std::vector<int> { BarrelErrorCode::styleguideNotAvailable });
}

TEST_F(BarrelControllerStateTest, DroppedObservedStyleguideFailsItsCallersAndTheRestBecomePersonal)
{
    const auto s1 = makeStyleguide("s1");
    const auto s2 = makeStyleguide("s2");
    controller.addObservedStyleguide(s1);
    controller.addObservedStyleguide(s2);
    // s2 is given a workspace source, so the test can show it being reset to personal.
    setSource(*s2, workspace);
    std::vector<int> codes;
    waitForDetails("s1", codes);

    std::vector<int> types;
    center.addObserver(BarrelController::observedStyleguidesDidChangeNotification, &controller,
        nullptr, [&](const Notification& notification) {
            types.push_back(notification.userInfo.value("type").toInt());
            EXPECT_FALSE(notification.userInfo.contains("index"));
        });
    // The second removal of an already removed styleguide must fail no one and post nothing,
    // leaving exactly one notification, with type 2 and no index.
    controller.removeObservedStyleguide(*s1);
    controller.removeObservedStyleguide(*s1);

    EXPECT_EQ(codes, std::vector<int> { BarrelErrorCode::styleguideNotAvailable });
    EXPECT_EQ(source(*s2), BarrelSource::personal());
    EXPECT_EQ(types, std::vector<int> { 2 });
}

TEST_F(BarrelControllerStateTest, ACompletionThatAsksAgainIsNotCalledTwice)
{
    controller.setProjectsBySource({ { workspace, { makeProject("p1"), makeProject("p2") } } });
    int calls = 0;
    // This completion registers a new waiter for p1 while it is itself being failed.
    controller.detailRequests().blocks[Identifier("p1")].push_back(
        [&](const std::optional<Error>&) {
            ++calls;
            // Waiting again while being failed: this new caller belongs to a later request.
            controller.detailRequests().blocks[Identifier("p1")].push_back(
                [&](const std::optional<Error>&) { ++calls; });
        });
    controller.setProjectsBySource({ { workspace, { makeProject("p2") } } });
    EXPECT_EQ(calls, 1);
    // Only waiters present when the failure began are called: the one added during the call is
    // neither run nor dropped.
    EXPECT_EQ(controller.detailRequests().blocks[Identifier("p1")].size(), 1u);
}

TEST_F(BarrelControllerStateTest, ListNotificationsNameTheInternedSource)
{
    const void* object = nullptr;
    QVariant carried;
    center.addObserver(BarrelController::projectsDidChangeNotification, nullptr, nullptr,
        [&](const Notification& notification) {
            object = notification.object;
            carried = notification.userInfo.value(BarrelController::barrelSourceKey);
        });
    controller.postListChange(
        BarrelController::projectsDidChangeNotification, workspace, ChangeType::reload);
    // The notification object is the interned pointer for the source, so observers can register
    // with `BarrelSource::interned(workspace)`. The source itself also travels in `userInfo`.
    EXPECT_EQ(object, BarrelSource::interned(workspace));
    EXPECT_EQ(carried.value<BarrelSource>(), workspace);
}

TEST_F(BarrelControllerStateTest, PinStatusNeedsAnActiveWorkspaceBarrelWithinTheLimit)
{
    using State = BarrelPinStatus::AvailabilityState;
    const auto project = makeProject("p1");
    project->status = Quendle::Barrel::Status::active;
    // A personal source makes pinning unavailable, however the barrel is otherwise set up.
    controller.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::unavailable());

    controller.setProjectsBySource({ { workspace, { project } } });
    // The focus list is not loaded yet.
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::available(State::disabled));

    std::vector<BarrelController::FocusBarrelItem> items;
    // Five other focus items allow pinning. A sixth disables it, so the limit is reached at six.
    for (int i = 0; i < 5; ++i)
        items.push_back({ makeProject("f" + std::to_string(i)), BarrelIdentifier::Kind::project });
    controller.setFocusBarrelItemsBySource({ { workspace, items } });
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::available(State::canPin));
    items.push_back({ makeProject("f5"), BarrelIdentifier::Kind::project });
    controller.setFocusBarrelItemsBySource({ { workspace, items } });
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::available(State::disabled));
    // With the project itself among the focus items, the status becomes pinned, even though the
    // list is full.
    items.back().barrel = project;
    controller.setFocusBarrelItemsBySource({ { workspace, items } });
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::available(State::pinned));

    // Archiving is read at query time: the same lists now give unavailable.
    project->status = Quendle::Barrel::Status::archived;
    EXPECT_EQ(controller.pinStatus(*project), BarrelPinStatus::unavailable());
}

TEST(ArchivedBarrelsExplanationTest, NamesWhoCannotSeeThem)
{
    // The two calls differ in both the flag and the source, so together they cover the styleguide
    // wording for members and the project wording for invited users.
    EXPECT_EQ(BarrelController::archivedBarrelsExplanation(true, workspace),
        "These styleguides are not accessible by members.\nEditors or higher can re-activate "
        "them anytime from the styleguide settings menu.");
    EXPECT_EQ(BarrelController::archivedBarrelsExplanation(false, BarrelSource::personal()),
        "These projects are not accessible by invited users.\nOwners and admins can re-activate "
        "them anytime from the project settings menu.");
}

std::shared_ptr<Quendle::BarrelMember> member(std::optional<Quendle::BarrelMember::Role> role,
    std::optional<Quendle::User::Status> status, std::optional<std::string> username,
    std::string email = {})
{
    // The identifier joins e-mail and username, so members built with different values get
    // distinct users.
    auto user = std::make_shared<Quendle::User>(Identifier(email + username.value_or("")), email);
    user->status = status;
    user->username = std::move(username);
    return std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt);
}

TEST_F(BarrelControllerStateTest, MembersSortByRoleThenNameThenStatusAndStayCached)
{
    using Role = Quendle::BarrelMember::Role;
    using Status = Quendle::User::Status;
    const auto amy = member(Role::user, Status::registered, "amy");
    const auto zed = member(Role::user, Status::registered, "zed");
    const auto invited = member(Role::user, Status::invited, std::nullopt, "i@example.com");
    const auto owner = member(Role::owner, Status::verified, "kim");
    const auto project = makeProject("p1");
    project->setMembers({ amy, invited, zed, owner });

    const std::vector<std::shared_ptr<Quendle::BarrelMember>> expected { owner, zed, amy, invited };
    // The owner comes first by role. Among equal roles, the registered usernames descend, so zed
    // comes before amy, and the invited member without a username comes last.
    EXPECT_EQ(controller.sortedMembers(*project), expected);

    // A fifth member is added without telling the controller, so the unchanged result shows a
    // cached list being returned.
    project->modifyMembers([](auto& members) { members.push_back(member(Role::king, Status::verified, "k")); });
    EXPECT_EQ(controller.sortedMembers(*project), expected);
    // Dropping the cache for this identifier makes the next call sort all five current members.
    controller.dropSortedMembers(project->identifier);
    EXPECT_EQ(controller.sortedMembers(*project).size(), 5u);
}

TEST(MemberOrderTest, RulesInTurn)
{
    using Role = Quendle::BarrelMember::Role;
    using Status = Quendle::User::Status;
    struct Case
    {
        const char* name;
        std::shared_ptr<Quendle::BarrelMember> x;
        std::shared_ptr<Quendle::BarrelMember> y;
        bool precedes;
    };
    // Each case reads as "x precedes y". The equal-username case shows the order is strict, and a
    // member with no status never comes first.
    const Case cases[] = {
        { "higher workspace role first", member(Role::queen, Status::invited, {}),
            member(Role::owner, Status::verified, "a"), true },
        { "roleless verified by username descending", member({}, Status::verified, "b"),
            member({}, Status::verified, "a"), true },
        { "equal usernames", member({}, Status::verified, "a"), member({}, Status::verified, "a"),
            false },
        { "a missing status never precedes", member({}, std::nullopt, "z"),
            member({}, Status::verified, "a"), false },
        { "invited by e-mail descending", member({}, Status::invited, {}, "b@x"),
            member({}, Status::invited, {}, "a@x"), true },
        { "verified before invited", member({}, Status::verified, "a"),
            member({}, Status::invited, {}, "z@x"), true },
        { "registered without username before invited", member({}, Status::registered, {}),
            member({}, Status::invited, {}, "z@x"), true },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(memberPrecedes(*entry.x, *entry.y), entry.precedes) << entry.name;
}

TEST_F(BarrelControllerStateTest, RemovingAWorkspaceKeepsTheUsersBarrelsAndFailsEveryWaiter)
{
    auto signedIn = std::make_shared<Quendle::SignedInUser>(
        Quendle::User(Identifier("me"), "me@example.com"), std::nullopt);
    // The signed-in user "me" decides which workspace projects count as the user's own and survive
    // the removal.
    UserController::shared().setUser(signedIn);
    const auto mine = makeProject("mine");
    mine->setMembers({ member(Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt, "") });
    // The owner member's user is replaced by one with the identifier "me", which marks `mine` as
    // the signed-in user's project.
    mine->members().front()->user = std::make_shared<Quendle::User>(Identifier("me"));
    const auto theirs = makeProject("theirs");
    const auto pinned = makeStyleguide("pinned");
    controller.setProjectsBySource({ { workspace, { mine, theirs } } });
    controller.setFocusBarrelItemsBySource(
        { { workspace, { { pinned, BarrelIdentifier::Kind::styleguide } } } });
    std::vector<int> theirsCodes;
    std::vector<int> mineCodes;
    std::vector<int> pinnedCodes;
    waitForDetails("theirs", theirsCodes);
    waitForDetails("mine", mineCodes);
    waitForDetails("pinned", pinnedCodes);
    std::vector<int> listCodes;
    // A waiter and a task are registered for the workspace's styleguide list load, so the removal
    // can be seen to cancel both.
    controller.styleguidesBlocksBySource().mutate([&](auto& blocks) {
        blocks[workspace].push_back(
            [&](const std::optional<Error>& error) { listCodes.push_back(error ? error->code() : 0); });
    });
    auto listTask = std::make_shared<CountingTask>();
    controller.styleguidesTasksBySource().mutate([&](auto& tasks) { tasks[workspace] = listTask; });
    int posts = 0;
    center.addObserver(BarrelController::projectsDidChangeNotification,
        BarrelSource::interned(workspace), nullptr, [&](const Notification&) { ++posts; });

    controller.removeSource(workspace);
    // The shared user is cleared at once so it cannot leak into later tests.
    UserController::shared().setUser(nullptr);

    const auto projects = controller.projectsBySource();
    EXPECT_FALSE(projects.contains(workspace));
    ASSERT_TRUE(projects.contains(BarrelSource::personal()));
    // Only the user's own project moves to the personal source, and its recorded source changes
    // with it. `theirs` and the focus items go away.
    EXPECT_EQ(projects.at(BarrelSource::personal()), BarrelController::ProjectList { mine });
    EXPECT_EQ(source(*mine), BarrelSource::personal());
    EXPECT_TRUE(controller.focusBarrelItemsBySource().empty());
    // Observers filtering on the interned workspace pointer get exactly one projects change.
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(mineCodes.empty());
    EXPECT_EQ(theirsCodes, std::vector<int> { BarrelErrorCode::projectNotAvailable });
    EXPECT_EQ(pinnedCodes, std::vector<int> { BarrelErrorCode::styleguideNotAvailable });
    // The list load is cancelled rather than failed as unavailable: its waiter gets
    // `Error::cancelledCode` and its task is cancelled once.
    EXPECT_EQ(listCodes, std::vector<int> { Error::cancelledCode });
    EXPECT_EQ(listTask->cancelCount, 1);
}

} // namespace
