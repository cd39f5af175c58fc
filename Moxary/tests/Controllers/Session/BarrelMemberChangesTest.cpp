// Changes of a loaded barrel's members: which user objects each one reaches, what it announces
// and when the barrel controller's cached member order goes.
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Session/Barrel+MemberChanges.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Annotation.h>
#include <Quendle/Comment.h>
#include <Quendle/Commit.h>
#include <Quendle/Dot.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// One timestamp fragment, spliced into each object that requires both created and updated fields.
constexpr const char* dates
    = R"("created":"2023-04-05T06:07:08.009Z","updated":"2023-04-06T06:07:08.009Z")";

// Grace (u2) is a member, and she also created a version, committed it, placed a dot, commented
// on it and wrote an annotation: six objects of one person.
std::string projectJson()
{
    // This u2 object is spliced in six times: once as a member and five times in the content, each
    // decoding to its own user object.
    const std::string grace = R"({"_id":"u2","username":"grace","email":"grace@moxary.test"})";
    // u1 is the owner member and also the author of comment c2, which gives it exactly one copy in
    // the content.
    return std::string(R"({"_id":"p1","name":"Checkout",)") + dates + R"(,"users":[)"
        + R"({"user":{"_id":"u1","email":"ada@moxary.test"},"role":"owner"},)" + R"({"user":)"
        + grace + R"(,"role":"pawn"}],)"
        + R"("screens":[{"_id":"s1","name":"Home","latestVersion":{"_id":"v1","snapshot":{"_id":"sn","width":10,"height":20}},)"
        + R"("versions":[{"_id":"v1","snapshot":{"_id":"sn","width":10,"height":20},"creator":)"
        + grace + R"(,"commit":{"author":)" + grace + R"(}}],)"
        + R"("annotations":[{"_id":"a1","type":"k","text":"",)" + dates
        + R"(,"x":5,"y":6,"creator":)" + grace + R"(}],)"
        + R"("dots":[{"_id":"d1","name":"Pin","x":1,"y":2,"color":{"r":1,"g":2,"b":3,"a":1},"creator":)"
        + grace + R"(,"comments":[{"_id":"c1","note":"Hi",)" + dates + R"(,"author":)" + grace
        + R"(},{"_id":"c2","note":"Yo",)" + dates + R"(,"author":{"_id":"u1"}}]}]}]})";
}

class BarrelMemberChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Decodes a fresh project on every call. Index 1 is the u2 member, following the order of
        // the users array.
        project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(projectJson());
        grace = project->members().at(1);
        // SetUp also runs inside test loops, so records from an earlier case are cleared here.
        posted.clear();
        // Records name, object and key paths for user changes, member changes and member list
        // changes alike.
        for (const QString& name : { QString::fromLatin1(UserController::userDidChangeNotification),
                 barrelMemberDidChangeNotification, BarrelNotification::membersDidChange })
            observers.push_back(
                center.addObserver(name, nullptr, nullptr, [this](const Notification& n) {
                    posted.push_back({ n.name, n.object,
                        ModelChangeNotification::keyPaths(n).value_or(QStringList {}) });
                }));
    }
    // Removing the observers before SetUp runs again prevents a second registration, which would
    // record every notification twice.
    void TearDown() override
    {
        for (const auto token : observers)
            center.removeObserver(token);
        observers.clear();
    }

    // Grace's user objects in the project's content, the member's own one excluded.
    std::vector<std::shared_ptr<Quendle::User>> copies() const
    {
        // Compares pointers, so a copy is any u2 object other than the member's own one, even with
        // equal fields.
        std::vector<std::shared_ptr<Quendle::User>> result;
        for (const auto& user : usersWithIdentifier(*project, Identifier("u2")))
            if (user != grace->user)
                result.push_back(user);
        return result;
    }

    // Whether a change left the barrel controller's cached order in place: the list is cut behind
    // the controller's back afterwards, which only a dropped order notices.
    bool keepsOrder(const std::function<void()>& change)
    {
        // Trace: the first call caches an order of two members. After the change, one member is
        // removed directly. A kept cache still answers 2, while a dropped one is rebuilt with 1.
        barrels.sortedMembers(*project);
        change();
        project->modifyMembers([](auto& members) { members.pop_back(); });
        const bool kept = barrels.sortedMembers(*project).size() == 2;
        // Clears the cache so the next case starts without a cached order.
        barrels.dropSortedMembers(project->identifier);
        return kept;
    }

    struct Posted
    {
        QString name;
        const void* object;
        QStringList keyPaths;
    };

    NotificationCenter center;
    // The controller posts the member list notification through the same center the fixture
    // observes.
    BarrelController barrels { &center };
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::BarrelMember> grace;
    std::vector<Posted> posted;
    std::vector<ObserverToken> observers;
};

} // namespace

TEST_F(BarrelMemberChangesTest, CopiesAreFoundInVersionsCommitsDotsCommentsAndAnnotations)
{
    // The five copies are the version creator, the commit author, the annotation creator, the dot
    // creator and the comment author.
    const auto found = usersWithIdentifier(*project, Identifier("u2"));
    EXPECT_EQ(found.size(), 5u);
    for (const auto& user : found)
        EXPECT_NE(user, grace->user) << "the member's own user is not part of the content";
    EXPECT_EQ(usersWithIdentifier(*project, Identifier("u1")).size(), 1u);
    EXPECT_TRUE(usersWithIdentifier(*project, Identifier("nobody")).empty());
    // A default styleguide has no screens, so nothing is found.
    EXPECT_TRUE(usersWithIdentifier(Quendle::Styleguide(), Identifier("u2")).empty());
}

TEST_F(BarrelMemberChangesTest, EachChangeReachesItsCopiesAndAnnouncesOnceForTheMember)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<bool(const Quendle::User&)> applied;
        QStringList keyPaths;
        bool reachesCopies;
        bool keepsOrder;
    };
    // A user with another identifier, whose username, e-mail and status the registration case
    // expects to be applied to u2's objects.
    Quendle::User registered(Identifier("u9"), "grace@hopper.test");
    registered.username = "ghopper";
    registered.status = Quendle::User::Status::registered;
    // A status change stays on the member's own user; every other change also reaches the copies.
    // Profile and avatar changes keep the cached order, while the others drop it.
    const Case cases[] = {
        { "user name",
            [&] { updateMemberUsername(*project, grace, QStringLiteral("gh"), barrels); },
            [](const auto& u) { return u.username == "gh"; }, { QStringLiteral("username") }, true,
            false },
        { "profile",
            [&] {
                updateMemberProfile(
                    *project, grace, QStringLiteral("Grace"), std::nullopt, barrels);
            },
            [](const auto& u) { return u.fullName == "Grace" && !u.bio; },
            { QStringLiteral("fullName"), QStringLiteral("bio") }, true, true },
        { "e-mail",
            [&] { updateMemberEmail(*project, grace, QStringLiteral("g@m.test"), barrels); },
            [](const auto& u) { return u.email == "g@m.test"; }, { QStringLiteral("email") }, true,
            false },
        { "avatar",
            [&] {
                updateMemberAvatar(
                    *project, grace, QStringLiteral("https://a.test/g.png"), barrels);
            },
            [](const auto& u) { return u.avatarURL == "https://a.test/g.png"; },
            { QStringLiteral("avatarURL") }, true, true },
        { "status",
            [&] { updateMemberStatus(*project, grace, Quendle::User::Status::verified, barrels); },
            [](const auto& u) { return u.status == Quendle::User::Status::verified; },
            { QStringLiteral("status") }, false, false },
        { "registration", [&] { updateRegisteredMember(*project, grace, registered, barrels); },
            [](const auto& u) {
                return u.username == "ghopper" && u.email == "grace@hopper.test"
                    && u.status == Quendle::User::Status::registered;
            },
            { QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("status") }, true,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh state for each case; the reset is repeated before keepsOrder, because that check
        // runs the change a second time.
        TearDown();
        SetUp();
        c.change();
        EXPECT_TRUE(c.applied(*grace->user));
        for (const auto& copy : copies())
            EXPECT_EQ(c.applied(*copy), c.reachesCopies);
        // Exactly one notification, a user change on the member's own user object, whichever
        // copies were updated as well.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted.front().name, QLatin1String(UserController::userDidChangeNotification));
        EXPECT_EQ(posted.front().object, grace->user.get());
        EXPECT_EQ(posted.front().keyPaths, c.keyPaths);
        TearDown();
        SetUp();
        EXPECT_EQ(keepsOrder(c.change), c.keepsOrder);
    }
}

TEST_F(BarrelMemberChangesTest, AMemberObjectNotListedChangesNothing)
{
    // The same person as another object: membership is by identity.
    auto stranger = std::make_shared<Quendle::BarrelMember>(*grace);
    stranger->user = std::make_shared<Quendle::User>(*grace->user);
    updateMemberUsername(*project, stranger, QStringLiteral("x"), barrels);
    updateMemberRole(*project, stranger, Quendle::BarrelMember::Role::king, barrels);
    EXPECT_EQ(grace->user->username, "grace");
    EXPECT_EQ(grace->role, Quendle::BarrelMember::Role::pawn);
    // Neither the username nor the role change reached the listed member, and nothing was posted.
    EXPECT_TRUE(posted.empty());

    // A styleguide's members change alone: it has no content of copies to search.
    auto styleguide = Quendle::decodeJson<std::shared_ptr<Quendle::Styleguide>>(
        std::string(R"({"_id":"g1","name":"System",)") + dates
        + R"(,"users":[{"user":{"_id":"u2","username":"grace"},"role":"pawn"}]})");
    // The styleguide's member is updated, while the project's u2 copies keep their old username.
    updateMemberUsername(*styleguide, styleguide->members().front(), QStringLiteral("gh"), barrels);
    EXPECT_EQ(styleguide->members().front()->user->username, "gh");
    EXPECT_EQ(copies().front()->username, "grace");
}

TEST_F(BarrelMemberChangesTest, ARoleChangeAnnouncesTheMemberBeforeTheList)
{
    // A role change posts a member change with key path role first, then a member list change on
    // the project.
    updateMemberRole(*project, grace, Quendle::BarrelMember::Role::king, barrels);
    EXPECT_EQ(grace->role, Quendle::BarrelMember::Role::king);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted.at(0).name, barrelMemberDidChangeNotification);
    EXPECT_EQ(posted.at(0).object, grace.get());
    EXPECT_EQ(posted.at(0).keyPaths, QStringList { QStringLiteral("role") });
    EXPECT_EQ(posted.at(1).name, BarrelNotification::membersDidChange);
    EXPECT_EQ(posted.at(1).object, project.get());
    // Clearing the role to nullopt also drops the cached member order.
    EXPECT_FALSE(keepsOrder([&] { updateMemberRole(*project, grace, std::nullopt, barrels); }));
}
