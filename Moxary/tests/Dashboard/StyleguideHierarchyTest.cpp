/*
 * Tests the free functions that turn a flat styleguide list into a parent/child forest, prune that
 * forest for a signed-in user, split a list into sections, and format name lists and counts. It
 * also covers the project, workspace section and Jira attachment lookups. Each case builds small
 * lists with the styleguide helper and renders a forest through shape, so a whole tree is compared
 * against one expected string. Table-driven cases run under SCOPED_TRACE or a streamed label, so a
 * failure names its case.
 */
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

using Status = Quendle::Barrel::Status;
using Styleguides = std::vector<std::shared_ptr<Quendle::Styleguide>>;

// Makes a styleguide whose identifier and name are both the given text. A parent is set only when
// one is given. Status defaults to active and may be nullopt. memberWithRole, when given, adds one
// member with the user role whose user identifier is that text.
std::shared_ptr<Quendle::Styleguide> styleguide(const char* identifier, std::optional<const char*> parent = std::nullopt,
    std::optional<Status> status = Status::active, std::optional<const char*> memberWithRole = std::nullopt)
{
    auto made = std::make_shared<Quendle::Styleguide>();
    made->identifier = Quendle::Identifier(identifier);
    made->name = identifier;
    // Without a parentIdentifier the styleguide can only become a root.
    if (parent)
        made->parentIdentifier = Quendle::Identifier(*parent);
    made->status = status;
    // Membership is what the pruning cases check against the signed-in user's identifier.
    if (memberWithRole)
        made->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier(*memberWithRole)), Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt) });
    return made;
}

// "A(B(C)) D" for a forest.
std::string shape(const StyleguideTree& nodes)
{
    // Writes each root, then its children in parentheses, recursing through each level, so root A
    // with child B followed by root C gives "A(B) C".
    std::string text;
    for (const auto& node : nodes) {
        // A space goes between siblings but never before the first one, so an empty forest gives
        // "".
        if (!text.empty())
            text += ' ';
        text += node.item->identifier.rawValue;
        if (!node.children.empty())
            text += '(' + shape(node.children) + ')';
    }
    return text;
}

} // namespace

TEST(StyleguideHierarchy, BuildsTheForestInListOrder)
{
    struct Case
    {
        const char* label;
        Styleguides list;
        std::string expected;
    };
    // The expected shapes show four rules. Roots keep list order. A styleguide whose parent is not
    // in the list becomes a root after the real roots ("D" after "A"). Children find parents
    // listed after them. Siblings keep the order in which they appear in the list.
    const Case cases[] = {
        { "empty", {}, "" },
        { "child under its parent, roots first", { styleguide("A"), styleguide("B", "A"), styleguide("C") }, "A(B) C" },
        { "missing parent after the roots", { styleguide("D", "X"), styleguide("A") }, "A D" },
        { "generations listed backwards", { styleguide("C", "B"), styleguide("B", "A"), styleguide("A") }, "A(B(C))" },
        { "siblings keep list order", { styleguide("Z", "P"), styleguide("P"), styleguide("Y", "P") }, "P(Z Y)" },
        // Loops never reach a root; they are left out and the build ends.
        { "self parent left out", { styleguide("A"), styleguide("S", "S") }, "A" },
        { "loop of two left out", { styleguide("L1", "L2"), styleguide("L2", "L1"), styleguide("R") }, "R" },
        { "child of a loop left out", { styleguide("L1", "L2"), styleguide("L2", "L1"), styleguide("K", "L1") }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Builds and renders each case, comparing the rendered text with the expected shape.
        EXPECT_EQ(shape(makeStyleguideHierarchy(c.list)), c.expected);
    }
}

TEST(StyleguideHierarchy, DeepChainsBuild)
{
    // Makes a chain of 400, where styleguide i names i-1 as its parent, to check that deep nesting
    // builds in full.
    Styleguides chain { styleguide("0") };
    // names keeps every identifier as a std::string, so the helper can take c_str() of the current
    // name and of the previous one.
    std::vector<std::string> names { "0" };
    for (int i = 1; i < 400; ++i) {
        names.push_back(std::to_string(i));
        chain.push_back(styleguide(names.back().c_str(), names[i - 1].c_str()));
    }
    const StyleguideTree forest = makeStyleguideHierarchy(chain);
    // at(0) throws on an empty forest, and gtest reports that as a failure instead of reading past
    // the end.
    const TreeNode<std::shared_ptr<Quendle::Styleguide>>* node = &forest.at(0);
    int depth = 1;
    // Follows the first child down, counting nodes, so a complete chain ends at depth 400.
    while (!node->children.empty()) {
        node = &node->children.front();
        ++depth;
    }
    EXPECT_EQ(depth, 400);
}

TEST(StyleguideHierarchy, PrunesInactiveAndIrrelevantStyleguides)
{
    const std::optional<Quendle::Identifier> me = Quendle::Identifier("me");
    struct Case
    {
        const char* label;
        Styleguides list;
        std::optional<Quendle::Identifier> user;
        std::string expected;
    };
    // The cases show these rules. Archived and status-less styleguides are dropped together with
    // all their children. An active leaf the user is not a member of is dropped. An active parent
    // stays when one of its children has the user as a member. With no user, nothing stays.
    const Case cases[] = {
        { "member root keeps no archived children",
            { styleguide("R", {}, Status::active, "me"), styleguide("a1", "R", Status::archived, "me"),
                styleguide("a2", "R", Status::archived) },
            me, "R" },
        { "non-member leaf removed", { styleguide("R", {}, Status::active, "other") }, me, "" },
        { "archived root removes active children",
            { styleguide("R", {}, Status::archived, "me"), styleguide("c", "R", Status::active, "me") }, me, "" },
        { "no status counts as archived", { styleguide("R", {}, std::nullopt, "me") }, me, "" },
        { "active parent kept for a member child",
            { styleguide("R"), styleguide("c", "R", Status::active, "me"), styleguide("d", "R") }, me, "R(c)" },
        { "nobody signed in", { styleguide("R", {}, Status::active, "me") }, std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Pruning runs on the built forest, so the parent links are resolved first.
        EXPECT_EQ(shape(pruneStyleguideHierarchy(makeStyleguideHierarchy(c.list), c.user)), c.expected);
    }
}

TEST(StyleguideHierarchy, ParentCandidatesKeepOrderAndSkipTheTestWhenEmpty)
{
    int calls = 0;
    // The predicate rejects only "b" and counts its calls.
    const auto odd = [&](const Quendle::Styleguide& s) {
        ++calls;
        return s.identifier.rawValue != "b";
    };
    // An empty list must return empty without calling the predicate at all.
    EXPECT_TRUE(parentStyleguideCandidates({}, odd).empty());
    EXPECT_EQ(calls, 0);
    // The input is in reverse order, c, b, a, and the kept "c" then "a" show that filtering keeps
    // input order.
    const auto kept = parentStyleguideCandidates({ styleguide("c"), styleguide("b"), styleguide("a") }, odd);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->identifier.rawValue, "c");
    EXPECT_EQ(kept[1]->identifier.rawValue, "a");
}

TEST(StyleguideHierarchy, NameListsAndCounts)
{
    struct Case
    {
        QStringList names;
        qint64 limit;
        QString singular;
        QString plural;
        QString expected;
    };
    // Up to limit names are joined with ", " and a final " and ". Beyond the limit the rest are
    // counted: five names with limit 3 give "A, B, C and 2 more tools". A limit of zero or below
    // gives only the count with the plural. An empty list gives "0". Empty singular and plural
    // leave the trailing space in place.
    const Case cases[] = {
        { {}, 3, "tool", "tools", "0" },
        { { "A" }, 3, "tool", "tools", "A" },
        { { "A", "B" }, 3, "tool", "tools", "A and B" },
        { { "A", "B", "C" }, 3, "tool", "tools", "A, B and C" },
        { { "A", "B", "C", "D", "E" }, 3, "tool", "tools", "A, B, C and 2 more tools" },
        { { "A", "B" }, 1, "tool", "tools", "A and 1 more tool" },
        { { "A", "B" }, 0, "tool", "tools", "2 tools" },
        { { "A", "B" }, 1, "", "", "A and 1 more " },
        { { "A", "B", "C" }, -2, "tool", "tools", "3 tools" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinedNames(c.names, c.limit, c.singular, c.plural), c.expected) << c.names.join(',').toStdString();
    // A count of zero or below gives "0" whatever the words. A count of one takes the singular.
    EXPECT_EQ(countPhrase(0, "a", "b", QStringLiteral("more")), "0");
    EXPECT_EQ(countPhrase(-3, "a", "b"), "0");
    EXPECT_EQ(countPhrase(1, "member", "members"), "1 member");
}

TEST(StyleguideHierarchy, ProjectAndSectionLookups)
{
    auto make = [](const char* id, std::optional<Status> status) {
        auto p = std::make_shared<Quendle::Project>();
        p->identifier = Quendle::Identifier(id);
        p->status = status;
        return p;
    };
    // Projects a and b are active, x is archived and n has no status.
    const std::vector<std::shared_ptr<Quendle::Project>> projects { make("a", Status::active),
        make("x", Status::archived), make("n", std::nullopt), make("b", Status::active) };
    // The identifier list sets the order. "gone" is unknown and is skipped, and x and n are not
    // active, which leaves b then a.
    const auto active = activeProjects({ Quendle::Identifier("b"), Quendle::Identifier("x"), Quendle::Identifier("n"),
                                           Quendle::Identifier("gone"), Quendle::Identifier("a") },
        projects);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->identifier.rawValue, "b");
    EXPECT_EQ(active[1]->identifier.rawValue, "a");

    auto first = std::make_shared<Quendle::Organization::Section>();
    first->projectIdentifiers = { Quendle::Identifier("q") };
    auto second = std::make_shared<Quendle::Organization::Section>();
    second->projectIdentifiers = { Quendle::Identifier("a"), Quendle::Identifier("q") };
    const std::vector<std::shared_ptr<Quendle::Organization::Section>> sections { first, second };
    // "q" sits in both sections, and the first section holding it is returned. An identifier in no
    // section gives nullptr.
    EXPECT_EQ(workspaceSection(Quendle::Identifier("q"), sections), first);
    EXPECT_EQ(workspaceSection(Quendle::Identifier("a"), sections), second);
    EXPECT_EQ(workspaceSection(Quendle::Identifier("none"), sections), nullptr);

    auto attachment = [](const char* item, std::optional<Quendle::JiraAttachment::Kind> kind) {
        auto made = std::make_shared<Quendle::JiraAttachment>();
        made->itemIdentifier = Quendle::Identifier(item);
        made->kind = kind;
        return made;
    };
    // Of the four attachments, only the one for item "a" with the project kind matches project
    // "a". A screen kind, another item, or no kind are left out.
    const std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments { attachment("a", Quendle::JiraAttachment::Kind::screen),
        attachment("a", Quendle::JiraAttachment::Kind::project), attachment("b", Quendle::JiraAttachment::Kind::project),
        attachment("a", std::nullopt) };
    const auto kept = projectJiraAttachments(attachments, *projects[0]);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], attachments[1]);
}

namespace {

// "A(B C) | D" for the sections of the styleguides list: each section's cards in order.
std::string sectionsShape(const std::vector<std::vector<std::shared_ptr<Quendle::Styleguide>>>& sections)
{
    // Renders the sections for comparison: the cards of a section are separated by spaces and the
    // sections by " | ".
    std::string text;
    for (const auto& section : sections) {
        if (!text.empty())
            text += " | ";
        for (std::size_t i = 0; i < section.size(); ++i)
            text += (i ? " " : "") + section[i]->identifier.rawValue;
    }
    return text;
}

} // namespace

TEST(StyleguideHierarchy, ListSectionsByGroup)
{
    struct Case
    {
        const char* label;
        Styleguides list;
        bool searching;
        std::string expected;
    };
    // Trees come first, then individuals, then archived or status-less ones. Children are listed
    // level by level and grouped by their parent's position ("b1 b2" before "a1" because b
    // precedes a). Orphans, loop members and every search match each get their own section.
    const Case cases[] = {
        { "trees before individuals, active before archived",
            { styleguide("I"), styleguide("T"), styleguide("c1", "T"), styleguide("X", {}, Status::archived),
                styleguide("AT", {}, std::nullopt), styleguide("ac", "AT", Status::archived) },
            false, "T c1 | I | AT ac | X" },
        { "children level by level, grouped by parent position",
            { styleguide("R"), styleguide("b", "R"), styleguide("a", "R"), styleguide("b1", "b"), styleguide("a1", "a"),
                styleguide("b2", "b") },
            false, "R b a b1 b2 a1" },
        { "an orphan with children is an individual that still holds them",
            { styleguide("O", "missing"), styleguide("o1", "O"), styleguide("T"), styleguide("t1", "T") },
            false, "T t1 | O o1" },
        { "parent loops are listed on their own",
            { styleguide("L1", "L2"), styleguide("L2", "L1"), styleguide("S", "S"), styleguide("R") },
            false, "L1 | L2 | S | R" },
        { "a search lists every match alone",
            { styleguide("T"), styleguide("c1", "T"), styleguide("X", {}, Status::archived) }, true, "T | c1 | X" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs under its label.
        EXPECT_EQ(sectionsShape(styleguideSections(c.list, c.searching)), c.expected);
    }
}
