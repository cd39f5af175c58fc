/*
 * Checks that Add tag in a member-kind tag group opens a member picker, hides members who already
 * have a tag in that group, and creates a tag named after the picked member. The project is built
 * by hand: a default group holding Draft, and an Owner group of member kind holding @u1, plus one
 * screen and two members, u1 (ada) and u2 (ben). The NetworkClient has a default configuration, so
 * the create request fails and the tag is removed again. The test therefore watches tagsDidChange
 * notifications to catch the moment the @u2 tag exists.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Tags/TagGroupMembersViewController.h>
#include <Moxary/Project/Tags/TagGroupMembersViewModel.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Builds a member with the user role around a user that has this identifier and username; the two
// optional trailing fields stay empty.
std::shared_ptr<Quendle::BarrelMember> member(const char* identifier, const char* username)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(identifier));
    user->username = username;
    return std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt);
}

} // namespace

TEST(TagWindowMemberPicker, AddTagInAMemberGroupPicksAMemberAndTagsByThem)
{
    Testing::RecordingDialogs dialogs;
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    using Ids = std::vector<Quendle::Identifier>;
    // owners is kept so the observer below can read its tagIdentifiers as they change.
    auto owners = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Owner", Quendle::TagGroup::Kind::member, "a1", std::nullopt,
        Ids { Quendle::Identifier("t2") }, Quendle::TagGroup::TagsOrderBy::none);
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt, Ids { Quendle::Identifier("t1") },
            Quendle::TagGroup::TagsOrderBy::none),
        owners });
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Draft", std::string("a0"), nullptr) },
        { Quendle::Identifier("t2"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "@u1", std::string("a0"), nullptr) } });
    const auto screen = Quendle::Screen::make(Quendle::Identifier("s1"), "s1", {}, nullptr, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);

    TagWindowController window(project, { screen }, { member("u1", "ada"), member("u2", "ben") }, client, center);
    TagGroupView* ownersView = nullptr;
    for (TagGroupView* view : window.groupViews()) {
        if (view->group().name == QStringLiteral("Owner"))
            ownersView = view;
    }
    ASSERT_TRUE(ownersView);
    ASSERT_TRUE(ownersView->addTagButton());
    QTest::mouseClick(ownersView->addTagButton(), Qt::LeftButton);
    ASSERT_TRUE(window.membersViewController());
    // The member who has a tag already is not offered again.
    const auto& offered = window.membersViewController()->viewModel().filteredMembers();
    // Of u1 and u2 only u2 remains, so index 0 below picks ben.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.front()->identifier, Quendle::Identifier("u2"));

    // The new tag joins the group at once and leaves it again when the request fails (this
    // client reaches no service), so it is looked for whenever the project's tags change.
    bool madeForBen = false;
    center.addObserver(ProjectTagNotification::tagsDidChange, nullptr, nullptr, [&](const Notification&) {
        for (const auto& identifier : owners->tagIdentifiers) {
            const auto found = project->tagsByIdentifier()->find(identifier);
            // Each notification only ORs into madeForBen, so the rollback after the failed request
            // cannot reset a true value.
            madeForBen = madeForBen || (found != project->tagsByIdentifier()->end() && found->second->name == "@u2");
        }
    });
    // Picks u2; the expected name @u2 is built from the member's identifier, not from the username
    // ben.
    window.membersViewController()->viewModel().selectMember(0);
    EXPECT_TRUE(Testing::waitUntil([&] { return madeForBen; }));
}
