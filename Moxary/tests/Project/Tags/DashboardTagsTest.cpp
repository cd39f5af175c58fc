/*
 * Covers the dashboard tag column, meaning DashboardTagsViewController together with its
 * TagGroupView and TagButton pills. Static helpers are tested with tables: pill kinds and titles,
 * the tip and add-row layout, filter toggling, menu entries and drop targets. Widget tests build a
 * small project, call setHints, then reloadTagGroups, then inspect the views or drive clicks, keys
 * and signals. Setting hints before the reload matters because the reload decides the tip and
 * suggestions. Outcomes are observed through signals such as selectedTagsChanged,
 * createTagRequested and moveTagRequested, not through server traffic.
 */
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Project/Tags/ManageTagGroupViewController.h>
#include <Moxary/Project/Tags/TagGroupMembersViewController.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Project/Tags/TagGroupView.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = TagButton::Kind;

namespace {

// Builds a tag with order key "a0" unless another is given, and a null last argument.
std::shared_ptr<Quendle::Tag> tag(const char* identifier, const char* name, const char* order = "a0")
{
    return std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::string(order), nullptr);
}

// Builds a member whose user has the given identifier and full name. The current user's role is
// what decides whether editing is allowed.
std::shared_ptr<Quendle::BarrelMember> member(const char* identifier, const char* fullName, Quendle::BarrelMember::Role role)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(identifier));
    user->fullName = fullName;
    return std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt);
}

// A project with a status group ("Blocked") first and a member group naming "u1" and a gone user.
std::shared_ptr<Quendle::Project> project()
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    auto status = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Status", Quendle::TagGroup::Kind::status, "a0",
        std::nullopt, std::vector<Quendle::Identifier> { Quendle::Identifier("t1") }, Quendle::TagGroup::TagsOrderBy::none);
    auto people = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g2"), "Assignee", Quendle::TagGroup::Kind::member, "a1",
        std::nullopt, std::vector<Quendle::Identifier> { Quendle::Identifier("t2"), Quendle::Identifier("t3") },
        Quendle::TagGroup::TagsOrderBy::none);
    // Listed out of order: the column sorts by order key.
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> { people, status });
    // "@u1" names the member "u1" and shows that member's full name. "@gone" matches no member.
    // Its key "a1" places it after "@u1".
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), tag("t1", "Blocked") }, { Quendle::Identifier("t2"), tag("t2", "@u1") },
        { Quendle::Identifier("t3"), tag("t3", "@gone", "a1") } });
    return project;
}

} // namespace

TEST(DashboardTags, KindsCompareByTagAndTitleAsTheyShould)
{
    EXPECT_EQ(TagButton::titleFor(Kind::createNew()), "Create new tag");
    EXPECT_EQ(TagButton::titleFor(Kind::createNew(QStringLiteral("Ready"))), "Create new tag “Ready”");
    EXPECT_EQ(TagButton::titleFor(Kind::untagged()), "Untagged");
    EXPECT_EQ(TagButton::titleFor(Kind::add()), "Add tag");
    // Screen-tag kinds compare by tag identifier only, so a renamed tag still equals its old kind
    // and two tags sharing a name do not.
    EXPECT_EQ(Kind::screenTag(tag("t1", "A")), Kind::screenTag(tag("t1", "Renamed")));
    EXPECT_FALSE(Kind::screenTag(tag("t1", "A")) == Kind::screenTag(tag("t2", "A")));
    const Kind offer = Kind::createNew(QStringLiteral("x"));
    // A create-new offer is expected to be unequal even to itself.
    EXPECT_FALSE(offer == offer);
    // A normal pill titled "Untagged" is still not the untagged kind, so equality rests on the
    // kind, not the title.
    EXPECT_FALSE(Kind::normal(QStringLiteral("Untagged")) == Kind::untagged());
    EXPECT_EQ(TagButton::size(Kind::untagged()).height(), 22);
}

// Each row gives edit rights, the two hint flags, whether any tags exist and the group count, then
// the expected tip and two flags. For example, an editor with no tags and zero groups gets the
// tag-groups tip only when the first hint flag is false. With one group and some tags the
// tag-groups tip returns, and with two groups no tip appears. A non-editor never gets a tip, and
// its last flag is false.
TEST(DashboardTags, TheTipAndAddRowFollowRightsHintsAndGroups)
{
    using Layout = DashboardTagsViewController::Layout;
    using Tip = TagGroupHintView::OnboardingKind;
    const struct {
        bool editable, emptyTagsHint, emptyGroupsHint, hasTags;
        std::size_t groups;
        Layout expected;
    } cases[] = {
        { true, true, true, false, 0, { Tip::tagsEmptyOnboarding, false, false } },
        { true, false, true, false, 0, { Tip::tagGroupsEmptyOnboarding, true, true } },
        { true, false, false, false, 0, { std::nullopt, true, true } },
        { true, true, true, true, 1, { Tip::tagGroupsEmptyOnboarding, true, true } },
        { true, true, true, true, 2, { std::nullopt, true, true } },
        { false, true, true, false, 0, { std::nullopt, true, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTagsViewController::layout(c.editable, c.emptyTagsHint, c.emptyGroupsHint, c.hasTags, c.groups), c.expected);
}

TEST(DashboardTags, TheColumnShowsGroupsInOrderWithSuggestionsAndMemberNames)
{
    const auto shown = project();
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members {
        member("u0", "Ada Lindqvist", Quendle::BarrelMember::Role::owner), member("u1", "Ben Okafor", Quendle::BarrelMember::Role::owner) };
    // "Home" carries tag t1 while "Bare" carries no tags. The counts at the end of this test rely
    // on these two screens.
    const auto screen = Quendle::Screen::make(Quendle::Identifier("s1"), "Home", {}, nullptr, std::nullopt,
        std::vector<Quendle::Identifier> { Quendle::Identifier("t1") }, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    const auto bare = Quendle::Screen::make(Quendle::Identifier("s2"), "Bare", {}, nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    shown->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
        { Quendle::Identifier("s1"), screen }, { Quendle::Identifier("s2"), bare } });

    DashboardTagsViewController column(shown, members, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    // The selection is set before the reload so the new "Untagged" pill starts switched on.
    column.setSelectedTags({ Kind::untagged() });
    column.reloadTagGroups();
    ASSERT_EQ(column.tagGroupViews().size(), 2u);
    const TagGroupView* status = column.tagGroupViews()[0];
    EXPECT_EQ(status->group().name, "Status");
    // The first group starts with "Untagged", which is on here.
    ASSERT_EQ(status->tagButtons().size(), 2u);
    EXPECT_EQ(status->tagButtons()[0]->kind(), Kind::untagged());
    EXPECT_TRUE(status->tagButtons()[0]->isOn());
    EXPECT_FALSE(status->tagButtons()[1]->isOn());
    std::vector<std::string> suggested;
    for (const auto& suggestion : status->group().suggestionTags)
        suggested.push_back(suggestion->name);
    // Names offered as suggestions exclude "Blocked", which the group already has.
    EXPECT_EQ(suggested, (std::vector<std::string> { "In Review", "Released" }));

    const TagGroupView* people = column.tagGroupViews()[1];
    ASSERT_EQ(people->tagButtons().size(), 2u);
    // Member tags show the member's full name, and a tag whose member is missing shows
    // "Anonymous". The order follows the tags' keys, "a0" then "a1".
    EXPECT_EQ(people->tagButtons()[0]->title(), "Ben Okafor");
    EXPECT_EQ(people->tagButtons()[1]->title(), "Anonymous");
    EXPECT_TRUE(column.addTagGroupRow()->isVisibleTo(&column));

    // Each count is 1: "Home" carries t1 and "Bare" is the only screen with no tags.
    EXPECT_EQ(column.screenCount(Kind::screenTag(tag("t1", "Blocked"))), 1);
    EXPECT_EQ(column.screenCount(Kind::untagged()), 1);
}

TEST(DashboardTags, ViewersGetNeitherTipNorSuggestions)
{
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members { member("u9", "Viewer", Quendle::BarrelMember::Role::pawn) };
    DashboardTagsViewController column(project(), members, Quendle::Identifier("u9"));
    // The first hint callback returns true here, yet the non-editor still gets no tip, because
    // rights take precedence over hints.
    column.setHints({ [](const QString&) { return true; }, [](const QString&) {} });
    column.reloadTagGroups();
    EXPECT_FALSE(column.isEditable());
    ASSERT_EQ(column.tagGroupViews().size(), 2u);
    EXPECT_TRUE(column.tagGroupViews()[0]->group().suggestionTags.empty());
    EXPECT_FALSE(column.tipView()->isVisibleTo(&column));
    EXPECT_FALSE(column.addTagGroupRow()->isVisibleTo(&column));
}

// Clicking a tag adds it to the selection or removes it. Clicking a tag while "Untagged" is
// selected replaces it. Clicking "Untagged" clears the other tags, or empties the selection if it
// was the only one. Clicking the add pill changes nothing.
TEST(DashboardTags, ClicksToggleTheFilterOrCreateSuggestedTags)
{
    const auto a = Kind::screenTag(tag("t1", "A"));
    const auto b = Kind::screenTag(tag("t2", "B"));
    const struct {
        std::vector<Kind> selected;
        Kind clicked;
        std::vector<Kind> expected;
    } cases[] = {
        { {}, a, { a } },
        { { a }, b, { a, b } },
        { { a, b }, a, { b } },
        { { Kind::untagged() }, a, { a } },
        { { a, b }, Kind::untagged(), { Kind::untagged() } },
        { { Kind::untagged() }, Kind::untagged(), {} },
        { { a }, Kind::add(), { a } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTagsViewController::toggledSelection(c.selected, c.clicked), c.expected);

    const auto shown = project();
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members { member("u0", "Ada", Quendle::BarrelMember::Role::owner) };
    DashboardTagsViewController column(shown, members, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    std::vector<std::vector<Kind>> filters;
    std::vector<std::string> created;
    QObject::connect(&column, &DashboardTagsViewController::selectedTagsChanged, [&](const auto& selected) { filters.push_back(selected); });
    QObject::connect(&column, &DashboardTagsViewController::createTagRequested, [&](const auto& made, const auto&) { created.push_back(made->name); });
    // Pill 1 of the status group is "Blocked". Clicking it must emit one selection change, holding
    // that tag, and turn the pill on.
    QTest::mouseClick(column.tagGroupViews()[0]->tagButtons()[1], Qt::LeftButton);
    QTest::qWait(0);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters.back(), (std::vector<Kind> { Kind::screenTag(tag("t1", "Blocked")) }));
    EXPECT_TRUE(column.tagGroupViews()[0]->tagButtons()[1]->isOn());

    // A suggested tag has a local identifier and no order key. Clicking it must request the tag's
    // creation and leave the filter untouched, so the number of filters stays 1.
    const auto suggested = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), "In Review", std::nullopt, nullptr);
    column.tagPillClicked(Kind::screenTag(suggested), column.tagGroupViews()[0]->group());
    EXPECT_EQ(created, (std::vector<std::string> { "In Review" }));
    EXPECT_EQ(filters.size(), 1u);

    // Starting group creation adds a draft group view and an editor and hides the add row until
    // creation ends.
    column.beginTagGroupCreation();
    ASSERT_TRUE(column.createdTagGroupView());
    ASSERT_TRUE(column.tagGroupEditor());
    EXPECT_FALSE(column.addTagGroupRow()->isVisible());
    std::vector<QString> groups;
    QObject::connect(&column, &DashboardTagsViewController::createTagGroupRequested, [&](const QString& name, auto, auto) { groups.push_back(name); });
    // Creating without typing a name requests "Tag Group". The draft view then goes away.
    column.tagGroupEditor()->create();
    EXPECT_EQ(groups, (std::vector<QString> { QStringLiteral("Tag Group") }));
    EXPECT_FALSE(column.createdTagGroupView());
}

TEST(DashboardTags, TagMenusOfferWhatTheUserMayDo)
{
    using Entry = DashboardTagMenuEntry::Kind;
    // Reduces the entries to their kinds so that whole menus can be compared in one expectation.
    const auto kinds = [](const std::vector<DashboardTagMenuEntry>& entries) {
        std::vector<Entry> result;
        for (const auto& entry : entries)
            result.push_back(entry.kind);
        return result;
    };
    using GroupKind = std::optional<Quendle::TagGroup::Kind>;
    // With the first flag false and two items, only the copy-for-selection entries appear.
    EXPECT_EQ(kinds(dashboardTagMenuEntries(false, true, 2, true, GroupKind())),
        (std::vector<Entry> { Entry::copyWebLinksOfSelection, Entry::copyAppURIsOfSelection }));
    // A status tag's menu has a colour entry and a sort entry, each set apart by separators,
    // followed by rename and delete.
    EXPECT_EQ(kinds(dashboardTagMenuEntries(true, true, 1, true, GroupKind(Quendle::TagGroup::Kind::status))),
        (std::vector<Entry> { Entry::copyWebLink, Entry::copyAppURI, Entry::separator, Entry::changeColorCaption, Entry::separator,
            Entry::sortTags, Entry::separator, Entry::rename, Entry::deleteTag }));
    // Member groups are never sorted; a tag whose group is gone offers no sorting either.
    EXPECT_EQ(kinds(dashboardTagMenuEntries(true, false, 0, false, GroupKind(Quendle::TagGroup::Kind::member))),
        (std::vector<Entry> { Entry::copyWebLink, Entry::copyAppURI, Entry::separator, Entry::rename, Entry::deleteTag }));
    // A tag with no group kind gets the same short menu as a member tag: copy, rename and delete.
    EXPECT_EQ(kinds(dashboardTagMenuEntries(true, false, 0, false, std::nullopt)),
        (std::vector<Entry> { Entry::copyWebLink, Entry::copyAppURI, Entry::separator, Entry::rename, Entry::deleteTag }));
    // Sort rows map to orders. Row 0 means no ordering and row 2 means ascending alphanumeric.
    EXPECT_EQ(tagsOrderForSortRow(0), Quendle::TagGroup::TagsOrderBy::none);
    EXPECT_EQ(tagsOrderForSortRow(2), Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric);

    // Choices of a status tag's menu reach the dashboard; the colour row keeps positions aligned.
    const auto shown = project();
    DashboardTagsViewController column(shown, { member("u0", "Ada", Quendle::BarrelMember::Role::owner) }, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    TagGroupView* status = column.tagGroupViews()[0];
    TagButton* blocked = status->tagButtons()[1];
    // The menu opens on "Blocked", pill 1 of the status group. The point is local to the pill.
    column.showTagMenu(status, blocked, QPoint(2, 2));
    ASSERT_TRUE(column.tagMenuController());
    ASSERT_EQ(column.tagMenuController()->items().size(), static_cast<qsizetype>(column.tagMenuEntries().size()));
    std::vector<std::string> deleted;
    std::vector<Quendle::TagGroup::TagsOrderBy> orders;
    QObject::connect(&column, &DashboardTagsViewController::deleteTagRequested, [&](const auto& tag) { deleted.push_back(tag->name); });
    QObject::connect(&column, &DashboardTagsViewController::tagsOrderRequested, [&](const auto&, auto order) { orders.push_back(order); });
    // Returns the position of the first entry of the given kind, or the entry count if none
    // matches. The choices below therefore follow the entry list rather than fixed numbers.
    const auto at = [&](Entry kind) {
        const auto& entries = column.tagMenuEntries();
        return static_cast<int>(std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.kind == kind; }) - entries.begin());
    };
    column.handleTagMenuSelection(at(Entry::deleteTag), std::nullopt, status->group(), blocked->kind());
    // Row 2 inside the submenu at the sort entry's position requests ascending alphanumeric order.
    column.handleTagMenuSelection(2, std::vector<int> { at(Entry::sortTags) }, status->group(), blocked->kind());
    // A selection of -1 emits nothing, so each list holds exactly one element.
    column.handleTagMenuSelection(-1, std::nullopt, status->group(), blocked->kind());
    EXPECT_EQ(deleted, (std::vector<std::string> { "Blocked" }));
    EXPECT_EQ(orders, (std::vector<Quendle::TagGroup::TagsOrderBy> { Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric }));
    // The menu is closed explicitly so that it does not outlive the column on the stack.
    column.tagMenuController()->menu()->close();
}

TEST(DashboardTags, DropsMoveGroupsAndTagsOnlyWhenSomethingIsDragged)
{
    const std::vector<Quendle::Identifier> ordered { Quendle::Identifier("g1"), Quendle::Identifier("g2"), Quendle::Identifier("g3") };
    using Move = std::optional<std::pair<int, int>>;
    // The flag chooses the slot after the target or the target's own slot. Dropping g1 after g3
    // gives (0, 2+1=3), and dropping g3 before g1 gives (2, 0). Dropping a group on itself gives
    // no move, and so does a source not in the list.
    EXPECT_EQ(DashboardTagsViewController::tagGroupDrop(ordered, Quendle::Identifier("g1"), Quendle::Identifier("g3"), true), Move(std::pair(0, 3)));
    EXPECT_EQ(DashboardTagsViewController::tagGroupDrop(ordered, Quendle::Identifier("g3"), Quendle::Identifier("g1"), false), Move(std::pair(2, 0)));
    EXPECT_EQ(DashboardTagsViewController::tagGroupDrop(ordered, Quendle::Identifier("g2"), Quendle::Identifier("g2"), false), Move());
    EXPECT_EQ(DashboardTagsViewController::tagGroupDrop(ordered, Quendle::Identifier("gone"), Quendle::Identifier("g1"), false), Move());

    const auto shown = project();
    DashboardTagsViewController column(shown, { member("u0", "Ada", Quendle::BarrelMember::Role::owner) }, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    std::vector<int> reordered;
    std::vector<std::string> movedInto;
    QObject::connect(&column, &DashboardTagsViewController::reorderTagGroupRequested, [&](const auto&, int to) { reordered.push_back(to); });
    QObject::connect(&column, &DashboardTagsViewController::moveTagRequested,
        [&](const auto& tag, int, const auto& group, const auto& from) {
            movedInto.push_back(tag->name + " " + group->name + " from " + (from ? from->name : "?"));
        });
    // With nothing dragged a drop is refused. After dragging g1, dropping it after g2 must request
    // index 2, that is g2's index 1 plus 1.
    EXPECT_FALSE(column.dropTagGroup(Quendle::Identifier("g2"), true));
    column.beginDraggingTagGroup(Quendle::Identifier("g1"));
    EXPECT_TRUE(column.dropTagGroup(Quendle::Identifier("g2"), true));
    EXPECT_EQ(reordered, (std::vector<int> { 2 }));
    // Ending the drag clears the dragged item, so the next tag drop must fail.
    column.endDragging();
    EXPECT_FALSE(column.dropTag(Quendle::Identifier("g2"), 0));
    // Dragging tag t1 records its source group g1, which moveTagRequested later reports as
    // "Status".
    column.beginDraggingTag(shown->tagsByIdentifier()->at(Quendle::Identifier("t1")), Quendle::Identifier("g1"));
    // A drop on an unknown group is refused. A drop into "Assignee" at index 1 must emit one move.
    EXPECT_FALSE(column.dropTag(Quendle::Identifier("nowhere"), 0));
    EXPECT_TRUE(column.dropTag(Quendle::Identifier("g2"), 1));
    EXPECT_EQ(movedInto, (std::vector<std::string> { "Blocked Assignee from Status" }));
}

TEST(DashboardTags, NewTagsAreTypedInPlaceOrPickedForMemberGroups)
{
    const auto shown = project();
    auto ben = member("u1", "Ben Okafor", Quendle::BarrelMember::Role::owner);
    ben->user->username = "ben";
    auto cleo = member("u7", "Cleo", Quendle::BarrelMember::Role::owner);
    cleo->user->username = "cleo";
    DashboardTagsViewController column(shown, { member("u0", "Ada", Quendle::BarrelMember::Role::owner), ben, cleo }, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    std::vector<std::string> requested;
    QObject::connect(&column, &DashboardTagsViewController::createTagRequested,
        [&](const auto& tag, const Quendle::Identifier& group) { requested.push_back(tag->name + " in " + group.rawValue); });

    TagGroupView* status = column.tagGroupViews()[0];
    QTest::mouseClick(status->addTagButton(), Qt::LeftButton);
    ASSERT_TRUE(status->newTagField());
    // The padded text must arrive trimmed as "Shipped" in g1, and pressing Return closes the
    // field.
    QTest::keyClicks(status->newTagField(), QStringLiteral("  Shipped "));
    QTest::keyClick(status->newTagField(), Qt::Key_Return);
    EXPECT_FALSE(status->newTagField());

    // A member group offers the members without a tag yet; typing filters them.
    TagGroupView* people = column.tagGroupViews()[1];
    // For a member group the add button opens a members picker instead of accepting free text.
    QTest::mouseClick(people->addTagButton(), Qt::LeftButton);
    ASSERT_TRUE(column.membersViewController());
    // Ben already has the tag "@u1", so only members without a tag are listed. Typing "cle"
    // narrows the list to Cleo alone.
    QTest::keyClicks(people->newTagField(), QStringLiteral("cle"));
    ASSERT_EQ(column.membersViewController()->viewModel().filteredMembers().size(), 1u);
    // Picking Cleo requests a tag named "@" followed by her user identifier, "@u7", in group g2.
    QTest::keyClick(people->newTagField(), Qt::Key_Return);
    EXPECT_EQ(requested, (std::vector<std::string> { "Shipped in g1", "@u7 in g2" }));
}

// Even when the first group is a member group, it starts with the "Untagged" pill, which keeps
// that title instead of a member-name lookup.
TEST(DashboardTags, UntaggedInAFirstMemberGroupKeepsItsOwnTitle)
{
    auto shown = std::make_shared<Quendle::Project>();
    shown->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> { std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "People",
        Quendle::TagGroup::Kind::member, "a0", std::nullopt, std::vector<Quendle::Identifier> { Quendle::Identifier("t1") },
        Quendle::TagGroup::TagsOrderBy::none) });
    shown->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> { { Quendle::Identifier("t1"), tag("t1", "@u1") } });
    DashboardTagsViewController column(shown, { member("u1", "Ben Okafor", Quendle::BarrelMember::Role::owner) }, Quendle::Identifier("u1"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    const auto& pills = column.tagGroupViews().front()->tagButtons();
    ASSERT_EQ(pills.size(), 2u);
    EXPECT_EQ(pills[0]->title(), "Untagged");
    EXPECT_EQ(pills[1]->title(), "Ben Okafor");
}

// With no members the column is still built. Two reloads in a row leave the first set of views
// pending deletion while the new ones are laid out.
TEST(DashboardTags, AReloadLeavesOnlyTheNewGroupsOnScreen)
{
    DashboardTagsViewController column(project(), {}, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.resize(400, 300);
    column.show();
    column.reloadTagGroups();
    QCoreApplication::processEvents();
    // A second reload, painted before the replaced views are deleted.
    column.reloadTagGroups();
    column.QWidget::layout()->activate();
    QCoreApplication::processEvents();
    std::vector<QRect> painted;
    // Only visible group views are collected. Their number must equal the column's current views,
    // and the two frames must not overlap.
    for (const auto* view : column.findChildren<TagGroupView*>())
        if (view->isVisible())
            painted.push_back(QRect(view->mapTo(&column, QPoint(0, 0)), view->size()));
    ASSERT_EQ(painted.size(), column.tagGroupViews().size());
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_FALSE(painted[0].intersects(painted[1])) << "groups drawn over each other";
}

TEST(DashboardTags, TheColumnsFillFollowsALaterAppearanceSwitch)
{
    // Restores light mode at the end of the scope even if an assertion returns early, so later
    // tests start in a known appearance.
    struct ModeGuard
    {
        ~ModeGuard() { Appearance::shared().setMode(Appearance::Mode::light); }
    } guard;
    Appearance::shared().setMode(Appearance::Mode::light);
    DashboardTagsViewController column(project(), {}, Quendle::Identifier("u0"));
    column.setHints({ [](const QString&) { return false; }, [](const QString&) {} });
    column.reloadTagGroups();
    column.resize(400, 300);
    column.show();
    // The mode is switched after the column is already shown. Each pass checks that the column's
    // fill follows the change.
    for (const auto mode : { Appearance::Mode::dark, Appearance::Mode::light }) {
        SCOPED_TRACE(mode == Appearance::Mode::dark ? "dark" : "light");
        Appearance::shared().setMode(mode);
        QCoreApplication::processEvents();
        // The bottom right corner is clear of groups and pills.
        const QImage image = column.grab().toImage();
        // The bottom-right pixel must match the background colour resolved for the current mode.
        EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() - 6).rgb(),
            Colors::backgroundColor().resolve(mode).rgb());
    }
}
