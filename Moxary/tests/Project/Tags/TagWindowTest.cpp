/*
 * Tests TagWindowController's static helpers and its rows on a hand-made project with three
 * groups: Default (Résumé and Draft), Platform (iPad) and Assignee, a member group holding @u1.
 * commonTags returns the tags that every given screen carries. filteredTagGroups matches a query
 * against tag names, group names and member names to pick the groups shown and their tags. The
 * window turns that into cells: a present-tags cell, then one cell per group with the default
 * group last as Others. A project with no groups gets a single empty-state cell, and Escape in its
 * text field emits dismissRequested.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Tags/TagWindowController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Window = TagWindowController;

namespace {

// Builds a screen whose identifier doubles as its name; passing nullopt for tags gives a screen
// whose tag list is unset rather than empty.
std::shared_ptr<Quendle::Screen> screen(const char* identifier, std::optional<std::vector<Quendle::Identifier>> tags)
{
    return Quendle::Screen::make(Quendle::Identifier(identifier), identifier, {}, nullptr, std::nullopt, std::move(tags), std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

std::shared_ptr<Quendle::Project> project()
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    using Ids = std::vector<Quendle::Identifier>;
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt,
            Ids { Quendle::Identifier("t1"), Quendle::Identifier("t2") }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Platform", std::nullopt, "a1", std::nullopt,
            Ids { Quendle::Identifier("t3") }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g2"), "Assignee", Quendle::TagGroup::Kind::member, "a2", std::nullopt,
            Ids { Quendle::Identifier("t4") }, Quendle::TagGroup::TagsOrderBy::none) });
    // The third Tag argument is the order key: Draft's a0 sorts before Résumé's a1 within Default,
    // even though t1 is listed first in the group.
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Résumé", std::string("a1"), nullptr) },
        { Quendle::Identifier("t2"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Draft", std::string("a0"), nullptr) },
        { Quendle::Identifier("t3"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t3"), "iPad", std::string("a0"), nullptr) },
        { Quendle::Identifier("t4"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t4"), "@u1", std::string("a0"), nullptr) } });
    return project;
}

// Maps tags to their names, keeping their order, so expectations compare plain strings.
std::vector<std::string> names(const Window::Tags& tags)
{
    std::vector<std::string> result;
    for (const auto& tag : tags)
        result.push_back(tag->name);
    return result;
}

} // namespace

TEST(TagWindow, SharedTagsAndTheGroupsAQueryLeaves)
{
    const auto shown = project();
    const Window::Screens screens { screen("s1", std::vector { Quendle::Identifier("t3"), Quendle::Identifier("t1"), Quendle::Identifier("gone") }),
        screen("s2", std::vector { Quendle::Identifier("t1"), Quendle::Identifier("t3") }) };
    // Only t1 and t3 are on both screens; "gone", which the project does not know, yields no tag.
    EXPECT_EQ(names(Window::commonTags(*shown, screens)), (std::vector<std::string> { "iPad", "Résumé" }));
    // A screen with an unset tag list shares nothing, so the result is empty.
    EXPECT_TRUE(Window::commonTags(*shown, { screens[0], screen("s3", std::nullopt) }).empty());

    auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u1"));
    // The query "ben" matches this full name, while the tag in Assignee is named @u1.
    user->fullName = "Ben Okafor";
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members { std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) };
    const auto list = [&](const char* query, bool hasTags) {
        std::vector<std::string> result;
        // Each result pairs a group with the tags left in it after the query.
        for (const auto& [group, tags] : Window::filteredTagGroups(*shown, QString::fromUtf8(query), hasTags, members)) {
            std::string line = group->name + ":";
            for (const auto& name : names(tags))
                line += " " + name;
            result.push_back(line);
        }
        return result;
    };
    // The default group comes last; its tags by order key.
    EXPECT_EQ(list("", true), (std::vector<std::string> { "Platform: iPad", "Assignee: @u1", "Default: Draft Résumé" }));
    // "resume" matches Résumé, so matching ignores case and accents; Platform and Assignee drop
    // out, having no matching tag or name.
    EXPECT_EQ(list("resume", true), (std::vector<std::string> { "Default: Résumé" }));
    // "ben" matches no tag name but member u1's full name, so @u1 is kept; the default group is
    // still listed, with no tags.
    EXPECT_EQ(list("ben", true), (std::vector<std::string> { "Assignee: @u1", "Default:" }));
    // "OTHERS" matches the default group's shown name, which keeps all of its tags.
    EXPECT_EQ(list("OTHERS", true), (std::vector<std::string> { "Default: Draft Résumé" }));
    // "plat" matches the group name Platform, which brings all of its tags; the default group
    // again appears empty.
    EXPECT_EQ(list("plat", true), (std::vector<std::string> { "Platform: iPad", "Default:" }));
    // With hasTags false, only the default group is kept, though it still lists its tags.
    EXPECT_EQ(list("", false), (std::vector<std::string> { "Default: Draft Résumé" }));
}

TEST(TagWindow, RowsShowSharedTagsGroupsOrTheEmptyState)
{
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    const auto shown = project();
    const Window::Screens screens { screen("s1", std::vector { Quendle::Identifier("t2") }) };
    Window window(shown, screens, {}, client, center);
    // One shared-tags cell plus a cell for each of the three groups.
    ASSERT_EQ(window.cells().size(), 4u);
    EXPECT_EQ(window.cells()[0].kind, Window::Cell::Kind::presentTags);
    EXPECT_EQ(names(window.cells()[0].tags), (std::vector<std::string> { "Draft" }));
    ASSERT_EQ(window.groupViews().size(), 3u);
    EXPECT_EQ(window.groupViews()[2]->group().name, "Others");
    // Draft is on s1, so its button in Others starts switched on; it comes first because a0 sorts
    // first.
    EXPECT_TRUE(window.groupViews()[2]->tagButtons()[0]->isOn());

    window.textField()->setText(QStringLiteral("  ipad "));
    // The query is trimmed; the shared row, Platform and the default group remain.
    ASSERT_EQ(window.cells().size(), 3u);
    EXPECT_EQ(window.cells()[1].tagGroup->name, "Platform");

    auto empty = std::make_shared<Quendle::Project>();
    Window nothing(empty, {}, {}, client, center);
    // A project with no groups gets only the empty-state cell.
    ASSERT_EQ(nothing.cells().size(), 1u);
    EXPECT_EQ(nothing.cells()[0].kind, Window::Cell::Kind::emptyState);
    EXPECT_TRUE(nothing.findChild<QLabel*>(QStringLiteral("tagEmptyState")));
    QSignalSpy dismissed(&nothing, &Window::dismissRequested);
    QTest::keyClick(nothing.textField(), Qt::Key_Escape);
    EXPECT_EQ(dismissed.size(), 1);
}
