/*
 * Checks how DashboardContentBuilder turns a project's sections, screens, variant groups, flows
 * and Jira attachments into a flat list of dashboard sections. It also checks how
 * visibleDashboardSections hides collapsed subtrees. The fixture builds one small project whose
 * sections nest, include identifiers that name nothing, and can be made to refer to each other.
 * Each test adjusts either the request (search text, tag, issue or untagged filters, sorting,
 * clock) or the project, calls build, and compares section titles and screen names through the
 * titles and names helpers.
 */
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Project/Dashboard/DashboardContentBuilder.h>

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Turns literals into identifiers in the given order, keeping any duplicates as they come.
std::vector<Identifier> ids(std::initializer_list<const char*> names)
{
    std::vector<Identifier> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// Collects section titles in output order, so one equality check covers both which sections appear
// and their order.
QStringList titles(const DashboardSections& sections)
{
    QStringList list;
    for (const auto& section : sections)
        list << section->name();
    return list;
}

// Lists screen names in the order the section holds them, converting each screen's std::string
// name to QString.
QStringList names(const DashboardSection::Screens& screens)
{
    QStringList list;
    for (const auto& screen : screens)
        list << QString::fromStdString(screen->name());
    return list;
}

// Sections: "No Section" (s0), Start (s1 s2, a variant group) > Login Flow (s3) > Deep (s4),
// Billing (s5), Empty; Home also lists a section that does not exist.
class DashboardContentBuilderTest : public ::testing::Test
{
public:
    // Builds the project in dependency order: screens first, then sections that refer to them by
    // identifier, then the variant group linked to both its member screens, then a flow and the
    // Jira integration. The identifiers "gone", "missing" and "nowhere" name nothing in the
    // project, and every expected output leaves them out.
    DashboardContentBuilderTest()
    {
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        const auto add = [&](const char* id, const char* name, std::optional<std::vector<Identifier>> tags) {
            screens.emplace(Identifier(id),
                Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::move(tags),
                    std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        };
        // s0 gets an empty tag list and s1 and s2 get none at all; the untagged filter case
        // expects both kinds to count as untagged.
        add("s0", "Splash", std::vector<Identifier> {});
        add("s1", "Home dark", std::nullopt);
        add("s2", "Home light", std::nullopt);
        // Sign in carries both tags, Reset only t1 and Invoice only t2, so requiring t1 and t2
        // together leaves only Sign in.
        add("s3", "Sign in", ids({ "t1", "t2" }));
        add("s4", "Reset", ids({ "t1" }));
        add("s5", "Invoice", ids({ "t2" }));
        project->setScreensByIdentifier(std::move(screens));

        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        const auto section = [&](const char* id, const char* name, std::vector<Identifier> screenIds,
                                 std::vector<Identifier> children, std::optional<Identifier> parent = {}) {
            auto made = std::make_shared<Quendle::Section>(
                Identifier(id), name, std::nullopt, std::move(screenIds), std::nullopt, std::move(parent));
            // Children are set after construction because the constructor takes no subsection
            // list; their order here is the order they appear under the parent.
            made->sectionIdentifiers = std::move(children);
            sections.emplace(made->identifier, made);
        };
        // def holds Splash plus an identifier with no screen; the unfiltered build expects this
        // section first, titled "No Section" and listing only Splash.
        section("def", "Default", ids({ "s0", "gone" }), {});
        section("home", "Start", ids({ "s1", "s2" }), ids({ "missing", "login" }));
        section("login", "Login Flow", ids({ "s3" }), ids({ "deep" }), Identifier("home"));
        section("deep", "Deep", ids({ "s4" }), {}, Identifier("login"));
        section("bill", "Billing", ids({ "s5" }), {});
        section("empty", "Empty", {}, {});
        project->setSectionsByIdentifier(std::move(sections));
        // Roots fix the top-level order; "nowhere" names no section and is dropped from the
        // output.
        project->rootSectionIdentifiers = ids({ "def", "home", "bill", "nowhere", "empty" });

        using Member = Quendle::VariantGroup::Screen;
        variants = std::make_shared<Quendle::VariantGroup>(Identifier("v1"), "Home",
            std::vector { std::make_shared<Member>(Identifier("s1"), "Dark"),
                std::make_shared<Member>(Identifier("s2"), "Light") });
        project->setVariantGroups(std::vector { variants });
        // With both members linked to the group, the unfiltered build lists only Home dark in
        // Start's screens, while screensWithVariants holds both.
        project->screensByIdentifier()->at(Identifier("s1"))->setVariantGroup(variants);
        project->screensByIdentifier()->at(Identifier("s2"))->setVariantGroup(variants);

        // Home's group is on a flow only through a variant-group node.
        Quendle::Flow::Nodes nodes { std::make_shared<Quendle::Flow::VariantGroupNode>(
            Identifier("n1"), std::nullopt,
            std::make_shared<Quendle::Flow::VariantGroup>(Identifier("v1"), std::nullopt, std::nullopt),
            Identifier("s1")) };
        project->setFlows(std::vector { Quendle::Flow::create(Identifier("f1"), "Main", nodes, {}, {}, {}) });

        // ABC-1 attaches the Billing section, ABC-2 the single screen Sign in, and ABC-3 the Login
        // Flow section.
        auto jira = std::make_shared<Quendle::IntegrationJira>();
        const auto attach = [&](const char* key, const char* item, Quendle::JiraAttachment::Kind kind) {
            auto attachment = std::make_shared<Quendle::JiraAttachment>();
            attachment->issueKey = key;
            attachment->itemIdentifier = Identifier(item);
            attachment->kind = kind;
            jira->attachments.push_back(attachment);
        };
        attach("ABC-1", "bill", Quendle::JiraAttachment::Kind::section);
        attach("ABC-2", "s3", Quendle::JiraAttachment::Kind::screen);
        attach("ABC-3", "login", Quendle::JiraAttachment::Kind::section);
        project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    }

    // A new builder is made for each call over the fixture's project, so edits a test makes to the
    // project before calling build are reflected.
    DashboardSections build(DashboardContentRequest request = {}) const
    {
        return DashboardContentBuilder(*project, std::move(request)).build();
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::VariantGroup> variants;
};

TEST_F(DashboardContentBuilderTest, UnfilteredSectionsFollowTheTreeDepthFirst)
{
    const auto sections = build();
    // Depth-first order: Start is followed by its subtree, Login Flow then Deep, before the next
    // root, Billing. Empty is kept because no filter is active.
    ASSERT_EQ(titles(sections), (QStringList { "No Section", "Start", "Login Flow", "Deep", "Billing", "Empty" }));
    const auto& none = *sections[0];
    EXPECT_TRUE(none.isDefault());
    EXPECT_FALSE(none.isDraggable());
    EXPECT_EQ(names(none.screens), QStringList { "Splash" });

    const auto& home = *sections[1];
    EXPECT_EQ(names(home.screens), QStringList { "Home dark" });
    EXPECT_EQ(names(home.screensWithVariants), (QStringList { "Home dark", "Home light" }));
    // Start's subtree reaches two levels down (Login Flow, then Deep), so its childDepth is 2 and
    // Login Flow's is 1. Deep sits at level 2, with roots at level 0.
    EXPECT_EQ(home.childDepth(), 2);
    EXPECT_EQ(sections[2]->childDepth(), 1);
    EXPECT_EQ(sections[3]->level(), 2);
    // The two subsections, Login Flow and Deep, hold one screen each (Sign in and Reset), which
    // gives 2 for both counts.
    EXPECT_EQ(home.numberOfSubsections, 2);
    EXPECT_EQ(home.numberOfItemsInSubsections, 2);
    // Only the group's first screen counts as placed on the flow.
    EXPECT_EQ(names(home.screensAddedToFlow), QStringList { "Home dark" });
    EXPECT_EQ(home.flowStatus, DashboardSection::FlowStatus::added);
    EXPECT_EQ(sections[4]->flowStatus, DashboardSection::FlowStatus::unadded);
    // ABC-3 names Login Flow as a section and ABC-2 names its screen Sign in, yet only one
    // attachment is expected on the section.
    ASSERT_TRUE(sections[2]->jiraAttachments);
    EXPECT_EQ(sections[2]->jiraAttachments->size(), 1u);
    EXPECT_EQ(sections[2]->actionableSectionIdentifier(), Identifier("login"));
}

TEST_F(DashboardContentBuilderTest, SectionNameMatchKeepsItsSubtreeAndHidesEmptySections)
{
    DashboardContentRequest request;
    // Leading, trailing and doubled spaces are dropped, and the words are matched separately,
    // ignoring accents and case. "lóg" matches at 0 and "fl" at 6 in "Login Flow", giving the
    // ranges (0,3) and (6,2). The match keeps Login Flow's subtree (Deep) and its ancestor Start,
    // which shows with no screens; sections without any match are left out.
    request.searchText = " lóg  fl ";
    const auto sections = build(request);
    ASSERT_EQ(titles(sections), (QStringList { "Start", "Login Flow", "Deep" }));
    EXPECT_TRUE(sections[0]->screens.empty());
    EXPECT_EQ(names(sections[1]->screens), QStringList { "Sign in" });
    EXPECT_EQ(names(sections[2]->screens), QStringList { "Reset" });
    EXPECT_EQ(sections[1]->nameHighlightRanges, (QList<TextRange> { { 0, 3 }, { 6, 2 } }));
    // Deep is kept only as part of the matched subtree, so its own name carries no highlight.
    EXPECT_FALSE(sections[2]->nameHighlightRanges);
}

TEST_F(DashboardContentBuilderTest, ScreenSearchShowsVariantsSeparately)
{
    DashboardContentRequest request;
    // The section name "Start" does not contain "home", but both variant screens' names do, so
    // both are listed instead of folding into the group's first screen.
    request.searchText = "home";
    const auto sections = build(request);
    ASSERT_EQ(titles(sections), (QStringList { "Start" }));
    EXPECT_EQ(names(sections[0]->screens), (QStringList { "Home dark", "Home light" }));
}

TEST_F(DashboardContentBuilderTest, FiltersNarrowTheScreens)
{
    struct Case
    {
        const char* what;
        bool untagged;
        std::vector<Identifier> tags;
        std::map<QString, std::vector<Identifier>> jira;
        QString search;
        QStringList shown;
    };
    // Each case sets every filter field, so nothing carries over between cases. Untagged together
    // with t1 yields only untagged screens. Issue selections combine and come out in section
    // order: Sign in under Login Flow before Invoice under Billing. Search matches a whole issue
    // key regardless of case, and "abc" matches no key and no screen name.
    const std::vector<Case> cases {
        { "two tags need both", false, ids({ "t1", "t2" }), {}, {}, { "Sign in" } },
        { "untagged wins over tags", true, ids({ "t1" }), {}, {}, { "Splash", "Home dark", "Home light" } },
        // A section's issue brings its own screens, not those of its subsections.
        { "issues combine with or", false, {}, { { "ABC-1", ids({ "bill" }) }, { "ABC-2", ids({ "s3" }) } }, {},
            { "Sign in", "Invoice" } },
        { "issue key in other case", false, {}, {}, "abc-2", { "Sign in" } },
        { "issue key prefix finds nothing", false, {}, {}, "abc", {} },
        { "search and tag filter", false, ids({ "t1" }), {}, "sign", { "Sign in" } },
    };
    for (const auto& c : cases) {
        DashboardContentRequest request;
        request.untaggedSelected = c.untagged;
        request.selectedTagIdentifiers = c.tags;
        request.selectedJiraIdentifiersByIssueKeys = c.jira;
        request.searchText = c.search;
        QStringList shown;
        for (const auto& section : build(request))
            shown << names(section->screens);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(DashboardContentBuilderTest, NameSortingGroupsByInitialAcrossAllScreensWhenSearching)
{
    // Renames that probe the grouping: a name starting with a digit or an underscore falls under
    // "#", and names starting with s or S share one "S" group.
    project->screensByIdentifier()->at(Identifier("s0"))->setName("Screen 10");
    project->screensByIdentifier()->at(Identifier("s4"))->setName("screen 2");
    project->screensByIdentifier()->at(Identifier("s5"))->setName("_under");
    project->screensByIdentifier()->at(Identifier("s1"))->setName("9 lives");
    project->screensByIdentifier()->at(Identifier("s2"))->setName("");
    DashboardContentRequest request;
    request.sorting = DashboardContentRequest::Sorting::name;
    auto sections = build(request);
    // Within "S", screen 2 comes before Screen 10, and both come before Sign in. So digit runs
    // compare by numeric value and letters compare without case.
    ASSERT_EQ(titles(sections), (QStringList { "#", "S" }));
    EXPECT_EQ(names(sections[0]->screens), (QStringList { "_under", "9 lives" }));
    EXPECT_EQ(names(sections[1]->screens), (QStringList { "screen 2", "Screen 10", "Sign in" }));
    // Name groups stand for no project section, so they have neither a project nor an actionable
    // section identifier.
    EXPECT_FALSE(sections[0]->projectSectionIdentifier());
    EXPECT_FALSE(sections[0]->actionableSectionIdentifier());

    // Under name sorting the search looks past the tag filter; under sections it does not.
    request.selectedTagIdentifiers = ids({ "t2" });
    request.searchText = "screen";
    // Neither Screen 10 (s0, no tags) nor screen 2 (s4, tag t1) carries t2, yet both are found
    // under name sorting, while sections sorting finds nothing.
    EXPECT_EQ(titles(build(request)), QStringList { "S" });
    request.sorting = DashboardContentRequest::Sorting::sections;
    EXPECT_TRUE(build(request).empty());
}

TEST_F(DashboardContentBuilderTest, TagGroupSortingLeavesOutUnusedTags)
{
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> tags;
    // t3 (Done) is on no screen.
    for (const auto& [id, name] : { std::pair { "t1", "Ready" }, { "t2", "Review" }, { "t3", "Done" } })
        tags.emplace(Identifier(id), std::make_shared<Quendle::Tag>(Identifier(id), name, std::nullopt, nullptr));
    project->setTagsByIdentifier(std::move(tags));
    project->setTagGroups(std::vector { std::make_shared<Quendle::TagGroup>(Identifier("g"), "Status",
        Quendle::TagGroup::Kind::status, "a", std::nullopt, ids({ "t3", "t2", "t1" }),
        Quendle::TagGroup::TagsOrderBy {}) });
    DashboardContentRequest request;
    request.sorting = DashboardContentRequest::Sorting::tagGroup;
    request.sortingTagGroupIdentifier = Identifier("g");
    // Titles follow the group's listed order t3, t2, t1, with the unused Done dropped; screens
    // that carry no tag from the group get no section in the expected list.
    EXPECT_EQ(titles(build(request)), (QStringList { "Review", "Ready" }));
}

TEST_F(DashboardContentBuilderTest, LastUpdatedGroupsNewestFirst)
{
    const auto zone = QTimeZone::utc();
    const auto calendar = Calendar::gregorian(zone);
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0), zone); // a Thursday
    const auto dated = [&](const char* id, QDateTime when) {
        const auto ms = std::chrono::milliseconds(when.toMSecsSinceEpoch());
        project->screensByIdentifier()->at(Identifier(id))->setLatestVersion(Quendle::Version::make(
            Identifier(id), nullptr, Quendle::Date(ms)));
    };
    // Times relative to now: s1 is the newest, s0 and s2 tie an hour back, s3 is exactly seven
    // days back and lands in Last Week, and s4 falls in an older month, so its section gets a
    // month title.
    dated("s0", now.addSecs(-3600));
    dated("s1", now.addSecs(-60));
    dated("s2", now.addSecs(-3600));
    dated("s3", now.addDays(-7));
    dated("s4", QDateTime(QDate(2025, 3, 5), QTime(9, 0), zone));
    dated("s5", QDateTime(QDate(2026, 12, 17), QTime(0, 0), zone)); // the day's first instant
    DashboardContentRequest request;
    request.sorting = DashboardContentRequest::Sorting::lastUpdated;
    DashboardContentBuilder builder(*project, request);
    // The builder takes its calendar and current time from setClock rather than the system clock,
    // which keeps the grouping independent of when this runs.
    builder.setClock(&calendar, now);
    const auto sections = builder.build();
    ASSERT_EQ(titles(sections), (QStringList { "Today", "Yesterday", "Last Week", "March 2025" }));
    // Equal dates keep their (identifier) order.
    EXPECT_EQ(names(sections[0]->screens), (QStringList { "Home dark", "Splash", "Home light" }));
}

TEST(DashboardSectionVisibility, CollapsedSectionsHideTheirSubtreeOnly)
{
    // Bare groups with only depthLevel and isCollapsed set, the two fields this visibility check
    // depends on.
    const auto make = [](const char* name, int level, bool collapsed) {
        auto section = DashboardSection::group(name, {});
        section->depthLevel = level;
        section->isCollapsed = collapsed;
        return section;
    };
    // A collapsed A at level 0 hides A1 and A2 until B brings the level back to 0. A collapsed B1
    // hides only the deeper B2, and B3 at level 1 shows again. A collapsed section itself stays
    // visible.
    const DashboardSections sections { make("A", 0, true), make("A1", 1, false), make("A2", 2, false),
        make("B", 0, false), make("B1", 1, true), make("B2", 2, false), make("B3", 1, false) };
    EXPECT_EQ(titles(visibleDashboardSections(sections)), (QStringList { "A", "B", "B1", "B3" }));
}

TEST_F(DashboardContentBuilderTest, SectionsListingEachOtherDoNotRecurseForever)
{
    // deep now lists home, its own grandparent, closing the cycle home, login, deep, home.
    project->sectionsByIdentifier()->at(Identifier("deep"))->sectionIdentifiers = ids({ "home" });
    const auto sections = build();
    EXPECT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections.front()->name(), "No Section");
    // The loop is not followed again: every section shows once, in the tree's order.
    EXPECT_EQ(titles(sections), (QStringList { "No Section", "Start", "Login Flow", "Deep", "Billing", "Empty" }));
    // A section two parents name, or the top level twice, shows once too.
    project->sectionsByIdentifier()->at(Identifier("bill"))->sectionIdentifiers = ids({ "login" });
    // login is already placed under Start when bill names it, so it keeps its first, depth-first
    // position; the second "home" root is likewise ignored.
    project->rootSectionIdentifiers = ids({ "def", "home", "bill", "home", "empty" });
    EXPECT_EQ(titles(build()), (QStringList { "No Section", "Start", "Login Flow", "Deep", "Billing", "Empty" }));
}

} // namespace
