/*
 * Tests the context menu for a tag group's empty area, which offers tag sorting. The menu appears
 * for a plain group only, and only for a user allowed to edit. Each test builds a
 * DashboardTagsViewController on a small project and reloads its group views. It then right-clicks
 * a group view with a real QContextMenuEvent and checks whether a new MenuController appeared. A
 * sort choice reaches listeners through the tagsOrderRequested signal.
 */
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Views/Menus/MenuController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Builds three groups with order keys "a0", "a1" and "a2", all with TagsOrderBy::none. "Status" is
// a status group with one tag, "Assignee" is a member group with three tags, and "Devices" has no
// kind and one tag.
std::shared_ptr<Quendle::Project> project()
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    using Ids = std::vector<Quendle::Identifier>;
    using Order = Quendle::TagGroup::TagsOrderBy;
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        // A status group with one preset name is offered the others as suggestions.
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Status", Quendle::TagGroup::Kind::status, "a0", std::nullopt,
            Ids { Quendle::Identifier("t1") }, Order::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g2"), "Assignee", Quendle::TagGroup::Kind::member, "a1", std::nullopt,
            Ids { Quendle::Identifier("t2"), Quendle::Identifier("t3"), Quendle::Identifier("t4") }, Order::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g3"), "Devices", std::nullopt, "a2", std::nullopt,
            Ids { Quendle::Identifier("t5") }, Order::none) });
    // Every tag gets order key "a0" and a null last argument, so the pills depend only on group
    // membership.
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> tags;
    for (const auto& [identifier, name] : std::vector<std::pair<const char*, const char*>> {
             { "t1", "Blocked" }, { "t2", "@u0" }, { "t3", "@u8" }, { "t4", "@u9" }, { "t5", "Phone" } })
        tags.emplace(Quendle::Identifier(identifier), std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::string("a0"), nullptr));
    project->setTagsByIdentifier(std::move(tags));
    return project;
}

// The user is always "u0", the identifier the tests pass as the current user, so the role alone
// decides what this member may do.
std::shared_ptr<Quendle::BarrelMember> member(Quendle::BarrelMember::Role role)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u0"));
    user->fullName = "Ada";
    return std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt);
}

// Looks up a group view by its group's name with a linear scan. Returns nullptr when no view
// matches, which the callers catch with ASSERT_TRUE.
TagGroupView* box(DashboardTagsViewController& column, const char* name)
{
    for (TagGroupView* view : column.tagGroupViews()) {
        if (view->group().name == QString::fromUtf8(name))
            return view;
    }
    return nullptr;
}

// Returns true only if the right-click leaves a menu controller different from the one present
// before. A controller left over from an earlier menu therefore does not count as a newly opened
// menu.
bool rightClickOpensMenu(DashboardTagsViewController& column, TagGroupView* view)
{
    column.reloadTagGroups();
    const MenuController* before = column.tagMenuController();
    // Beside the pills, below the last row.
    const QPoint position(view->width() - 4, view->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view->mapToGlobal(position));
    QApplication::sendEvent(view, &event);
    const bool opened = column.tagMenuController() && column.tagMenuController() != before;
    // Closes the open menu so that it does not stay up while the next group is checked.
    if (opened && column.tagMenuController()->menu())
        column.tagMenuController()->menu()->close();
    return opened;
}

} // namespace

// Only the kindless "Devices" group should get a menu. It has one item, and choosing sort row 2
// must request ascending alphanumeric order for that group.
TEST(DashboardTagGroupMenu, TheTagsAreaOffersSortingOnlyWhereItMeansSomething)
{
    const auto shown = project();
    DashboardTagsViewController column(shown, { member(Quendle::BarrelMember::Role::owner) }, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    ASSERT_TRUE(box(column, "Devices") && box(column, "Status") && box(column, "Assignee"));

    std::vector<Quendle::TagGroup::TagsOrderBy> orders;
    // The handler also checks that every order request names "Devices", so a request aimed at any
    // other group fails the test.
    QObject::connect(&column, &DashboardTagsViewController::tagsOrderRequested, [&](const auto& group, auto order) {
        EXPECT_EQ(group->name, "Devices");
        orders.push_back(order);
    });
    ASSERT_TRUE(rightClickOpensMenu(column, box(column, "Devices")));
    ASSERT_EQ(column.tagMenuController()->items().size(), 1);
    ASSERT_EQ(column.tagMenuEntries().size(), 1u);
    // Row 2 in the submenu under top-level entry 0 maps to ascendingAlphaNumeric, as
    // tagsOrderForSortRow(2) shows in the other test file.
    column.handleTagMenuSelection(2, std::vector<int> { 0 }, box(column, "Devices")->group(), TagButton::Kind::normal({}));
    // A selection of -1 with no submenu path must emit nothing, so the list of orders keeps
    // exactly one element.
    column.handleTagMenuSelection(-1, std::nullopt, box(column, "Devices")->group(), TagButton::Kind::normal({}));
    EXPECT_EQ(orders, (std::vector<Quendle::TagGroup::TagsOrderBy> { Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric }));

    EXPECT_FALSE(rightClickOpensMenu(column, box(column, "Status"))) << "a group offering suggestions has no menu";
    EXPECT_FALSE(rightClickOpensMenu(column, box(column, "Assignee"))) << "member groups are never sorted";
}

// The "pawn" role is expected to lack edit rights, so even the sortable "Devices" group opens no
// menu for it.
TEST(DashboardTagGroupMenu, AViewerWhoMayNotEditTagsGetsNoSorting)
{
    const auto shown = project();
    DashboardTagsViewController column(shown, { member(Quendle::BarrelMember::Role::pawn) }, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    ASSERT_TRUE(box(column, "Devices"));
    EXPECT_FALSE(rightClickOpensMenu(column, box(column, "Devices")));
}
