/*
 * Tests StyleguidesListContent::build, which turns Inputs (styleguides, a search query, workspace
 * flags, a create permission) into a Result holding sections with optional headers, name highlight
 * ranges, and an empty-state header. It also tests the level and parentIndex helpers over one
 * section. The local build helper fills Inputs and ties isKnownWorkspace to the inverse of
 * isPersonal. shape renders a Result so a whole listing is compared as one string.
 */
#include <Moxary/Dashboard/Styleguides/StyleguidesListContent.h>

#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::StyleguidesListContent;

namespace {

using Status = Quendle::Barrel::Status;
using Styleguides = std::vector<std::shared_ptr<Quendle::Styleguide>>;

std::shared_ptr<Quendle::Styleguide> styleguide(const char* name, std::optional<const char*> parent = std::nullopt,
    std::optional<Status> status = Status::active)
{
    auto made = std::make_shared<Quendle::Styleguide>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    if (parent)
        made->parentIdentifier = Quendle::Identifier(*parent);
    made->status = status;
    return made;
}

// "A B C | D" per section, archived sections marked with a leading "~", a header with "#".
std::string shape(const Result& result)
{
    // Marks each section with "#" when it has a header and "~" when its first styleguide is not
    // active, then lists its names.
    std::string text;
    for (const auto& section : result.sections) {
        if (!text.empty())
            text += " | ";
        if (section.header)
            text += '#';
        // front() needs a non-empty section, and only the first styleguide decides the archived
        // mark.
        if (!isActive(*section.styleguides.front()))
            text += '~';
        for (std::size_t i = 0; i < section.styleguides.size(); ++i)
            text += (i ? " " : "") + section.styleguides[i]->name;
    }
    return text;
}

Result build(Styleguides styleguides, QString query = {}, bool isPersonal = false, bool canCreate = true)
{
    Inputs inputs;
    inputs.styleguides = std::move(styleguides);
    inputs.query = std::move(query);
    inputs.isPersonal = isPersonal;
    // A personal listing is never a known workspace here, so the unknown-workspace case has to be
    // built by hand.
    inputs.isKnownWorkspace = !isPersonal;
    inputs.canCreate = canCreate;
    inputs.rolesArticle = QUrl(QStringLiteral("https://help.example/roles"));
    return StyleguidesListContent::build(inputs);
}

} // namespace

TEST(StyleguidesListContent, GroupsTreesBeforeIndividualsAndActiveBeforeArchived)
{
    const std::optional<Status> none;
    struct Case
    {
        const char* label;
        Styleguides list;
        std::string expected;
    };
    // The cases show these rules. A tree outranks an earlier individual. Children are listed level
    // by level and grouped by their parent's position, so b1, listed before B, still follows a1.
    // Status-less counts as archived. An active child stays beside its archived parent. A parent
    // outside the list makes an individual that keeps its children. Each member of a loop stands
    // alone.
    const Case cases[] = {
        { "a tree goes before an individual listed earlier",
            { styleguide("Solo"), styleguide("Root"), styleguide("Kid", "Root") }, "Root Kid | Solo" },
        { "children level by level, grouped by parent",
            { styleguide("R"), styleguide("b1", "B"), styleguide("A", "R"), styleguide("B", "R"), styleguide("a1", "A") },
            "R A B a1 b1" },
        { "archived and status-less go last under one header",
            { styleguide("Old", std::nullopt, Status::archived), styleguide("Bare", std::nullopt, none), styleguide("Live") },
            "Live | #~Old | ~Bare" },
        { "an active child follows its archived parent",
            { styleguide("Parent", std::nullopt, Status::archived), styleguide("Child", "Parent") }, "#~Parent Child" },
        { "a foreign parent makes an individual that still holds its children",
            { styleguide("Tree"), styleguide("Leaf", "Tree"), styleguide("Adopted", "elsewhere"), styleguide("Sub", "Adopted") },
            "Tree Leaf | Adopted Sub" },
        { "parents in a loop are listed each on its own",
            { styleguide("X", "Y"), styleguide("Y", "X"), styleguide("Self", "Self") }, "X | Y | Self" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(build(c.list)), c.expected) << c.label;
}

TEST(StyleguidesListContent, ArchivedHeaderMovesDownWhenNothingActiveIsListed)
{
    const auto withActive = build({ styleguide("Live"), styleguide("Old", std::nullopt, Status::archived) });
    ASSERT_EQ(withActive.sections.size(), 2u);
    ASSERT_TRUE(withActive.sections[1].header);
    EXPECT_EQ(withActive.sections[1].header->title, QStringLiteral("Archived Styleguides"));
    // While active sections are listed, the archived header sits flush and full height.
    EXPECT_EQ(withActive.sections[1].header->topMargin, 0);
    EXPECT_FALSE(withActive.sections[1].header->isShort);
    EXPECT_FALSE(withActive.workspaceEmptyHeader);

    const auto onlyArchived = build({ styleguide("Old", std::nullopt, Status::archived) });
    ASSERT_TRUE(onlyArchived.sections[0].header);
    // With nothing active, the archived header moves 140 down to leave room for the empty header,
    // which says "No active styleguides" without a description.
    EXPECT_EQ(onlyArchived.sections[0].header->topMargin, 140);
    ASSERT_TRUE(onlyArchived.workspaceEmptyHeader);
    EXPECT_EQ(onlyArchived.workspaceEmptyHeader->title, QStringLiteral("No active styleguides"));
    EXPECT_TRUE(onlyArchived.workspaceEmptyHeader->description.isEmpty());
}

TEST(StyleguidesListContent, SearchListsEveryMatchOnItsOwnBestFirst)
{
    // The query "brand" matches three names and misses "Other".
    const auto result = build({ styleguide("Core Brand"), styleguide("Brand", "Core Brand"),
                                  styleguide("Archived Brand", std::nullopt, Status::archived), styleguide("Other") },
        QStringLiteral("brand"));
    // The whole name scores best; no trees while searching; archived ones come last.
    EXPECT_EQ(shape(result), "Brand | Core Brand | #~Archived Brand");
    ASSERT_TRUE(result.sections[2].header);
    EXPECT_TRUE(result.sections[2].header->isShort);
    EXPECT_TRUE(result.hasSearchResults);
    // Ranges are keyed by identifier. "Core " is five characters, so "brand" in "Core Brand"
    // starts at 5 with length 5.
    const auto ranges = result.nameHighlightRanges.at(Quendle::Identifier("Core Brand"));
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0], (TextRange { 5, 5 }));
    // Two characters only match at the start of a word.
    EXPECT_EQ(shape(build({ styleguide("Brand"), styleguide("Abrasive") }, QStringLiteral("br"))), "Brand");
}

TEST(StyleguidesListContent, EmptyHeaderTellsWhyNothingActiveIsListed)
{
    struct Case
    {
        const char* label;
        bool isPersonal;
        QString query;
        bool canCreate;
        QString title;
        QString description;
        bool isClickable;
    };
    const QString suffix = QStringLiteral(" with this name or type 🤷‍♀️");
    // Only the workspace whose role refuses creation gets clickable text and a link. A query
    // appends the shared suffix and drops the description in both kinds of listing.
    const Case cases[] = {
        { "workspace, may create", false, {}, true, QStringLiteral("No workspace styleguides"),
            QStringLiteral("Go ahead and create one! ✌️"), false },
        { "workspace, role refuses", false, {}, false, QStringLiteral("No workspace styleguides"),
            QStringLiteral("Want to create a styleguide? Your current role does not allow you to do that. Learn more…"), true },
        { "workspace search", false, QStringLiteral("zzz"), true, QStringLiteral("No workspace styleguides") + suffix, {}, false },
        { "personal", true, {}, true, QStringLiteral("No styleguides"), {}, false },
        { "personal search", true, QStringLiteral("zzz"), true, QStringLiteral("No styleguides") + suffix, {}, false },
    };
    for (const auto& c : cases) {
        // An empty list lets the header reflect only the flags and the query.
        const auto result = build({}, c.query, c.isPersonal, c.canCreate);
        ASSERT_TRUE(result.workspaceEmptyHeader) << c.label;
        EXPECT_EQ(result.workspaceEmptyHeader->title, c.title) << c.label;
        EXPECT_EQ(result.workspaceEmptyHeader->description, c.description) << c.label;
        EXPECT_EQ(result.workspaceEmptyHeader->clickURL.has_value(), c.isClickable) << c.label;
        EXPECT_EQ(result.workspaceEmptyHeader->descriptionClickableText.has_value(), c.isClickable) << c.label;
    }
    // A workspace the user no longer belongs to gets no header at all.
    Inputs unknown;
    unknown.isPersonal = false;
    // Only isPersonal is set here, so the listing is not marked as a known workspace.
    EXPECT_FALSE(StyleguidesListContent::build(unknown).workspaceEmptyHeader);
}

TEST(StyleguidesListContent, LevelsAndParentsCountInsideTheSection)
{
    Section section;
    // "Adopted" names a parent outside the section, so it is level 0. A is level 1 and B is level
    // 2, counted by parent hops inside the section.
    section.styleguides = { styleguide("Adopted", "elsewhere"), styleguide("A", "Adopted"), styleguide("B", "A") };
    EXPECT_EQ(level(section, 0), 0);
    EXPECT_EQ(level(section, 1), 1);
    EXPECT_EQ(level(section, 2), 2);
    EXPECT_EQ(parentIndex(section, 0), std::nullopt);
    EXPECT_EQ(parentIndex(section, 2), 1);
    // An index past the end gives nullopt instead of failing.
    EXPECT_EQ(parentIndex(section, 7), std::nullopt);

    // A loop inside one section ends the count instead of spinning.
    Section loop;
    loop.styleguides = { styleguide("P", "Q"), styleguide("Q", "P") };
    // P and Q point at each other, and the count must stop within two hops.
    EXPECT_LE(level(loop, 0), 2);
}
