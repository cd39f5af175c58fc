/*
 * Checks rule functions that need no widgets. They cover summary texts built from counts, the
 * order of a screen's tags, when links are shown, the word a link uses for a version, and how
 * variant buttons are sized and which keys a hover names.
 */
#include <Moxary/Screen/Information/ScreenInformationRules.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

TEST(ScreenInformationRulesTest, SummaryRowsCountWhatTheScreenHolds)
{
    struct Case
    {
        int components;
        int connected;
        const char* expected;
    };
    // Zero components gives a fixed text, and the connected count is added only when it is above
    // zero.
    for (const Case& c : { Case { 0, 0, "No reusable components yet" },
             Case { 1, 0, "Using 1 component in this screen." },
             Case { 3, 2, "Using 3 components in this screen, 2 of them connected to code." },
             Case { 2, 0, "Using 2 components in this screen." } }) {
        EXPECT_EQ(ScreenInformationRules::reusableComponentsDescription(c.components, c.connected),
            QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(ScreenInformationRules::assetsDescription(0), "No assets yet");
    // The asset text keeps the plural even for one layer.
    EXPECT_EQ(ScreenInformationRules::assetsDescription(1), "1 exportable layers");
    EXPECT_EQ(ScreenInformationRules::assetsDescription(12), "12 exportable layers");
}

TEST(ScreenInformationRulesTest, TagsFollowTheProjectsOrderAndOnlyTheScreensOwn)
{
    using Quendle::Identifier;
    Quendle::Project project;
    Quendle::Project::Map<Quendle::Tag> tags;
    // The tag map starts unset, and emplace gives it an empty map to fill.
    tags.emplace();
    const auto tag = [&](const char* id, std::optional<std::string> order) {
        tags->emplace(Identifier(id), std::make_shared<Quendle::Tag>(Identifier(id), id, order, nullptr));
    };
    // Orders are strings, and none has no order.
    tag("two", "2");
    tag("none", std::nullopt);
    tag("one", "1");
    tag("other", "0");
    project.setTagsByIdentifier(std::move(tags));
    // The later group by order lists "one"; its tags' own order still decides.
    project.setTagGroups(std::vector {
        std::make_shared<Quendle::TagGroup>(Identifier("g2"), "B", std::nullopt, "b",
            std::nullopt, std::vector { Identifier("one"), Identifier("other") },
            Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Identifier("g1"), "A", std::nullopt, "a",
            std::nullopt, std::vector { Identifier("two"), Identifier("none"), Identifier("ghost") },
            Quendle::TagGroup::TagsOrderBy::none) });

    std::vector<std::string> names;
    // The screen holds none, two, one and ghost. ghost is listed in a group but missing from the
    // tag map, and other is in the map but not on the screen.
    for (const auto& found : ScreenInformationRules::orderedTags(project, { "none", "two", "one", "ghost" }))
        names.push_back(found->identifier.rawValue);
    // one (order 1) comes before two (order 2), and none, with no order, goes last. ghost and
    // other are left out.
    EXPECT_EQ(names, (std::vector<std::string> { "one", "two", "none" }));
    EXPECT_TRUE(ScreenInformationRules::orderedTags(project, {}).empty());
}

TEST(ScreenInformationRulesTest, LinksShowWhereSomeoneElseCanOpenThem)
{
    const auto memberNamed = [](const char* id) {
        return std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier(id)), Quendle::BarrelMember::Role::owner,
            std::nullopt, std::nullopt);
    };
    Quendle::Project project;
    project.setMembers({ memberNamed("ada") });
    // With a single member and no organization, links are not shown.
    EXPECT_FALSE(ScreenInformationRules::showsLinks(project));
    project.setMembers({ memberNamed("ada"), memberNamed("ben") });
    EXPECT_TRUE(ScreenInformationRules::showsLinks(project));
    project.setMembers({ memberNamed("ada") });
    project.organization = std::make_shared<Quendle::Organization>();
    // With an organization, links show even for a single member.
    EXPECT_TRUE(ScreenInformationRules::showsLinks(project));
}

TEST(ScreenInformationRulesTest, OnlyTheLatestVersionLinksToTheScreen)
{
    const auto shown = ScreenTesting::showOnScreen(ScreenTesting::decodeSnapshot(
        R"({"_id":"snap","width":10,"height":10,"layers":[]})"));
    // The version the snapshot shows is its screen's latest, so the link names the Screen.
    EXPECT_EQ(ScreenInformationRules::linkArticle(*shown.version), "Screen");
    const auto older = Quendle::Version::make(Quendle::Identifier("older"), nullptr, {});
    // A version attached to the same screen that is not its latest links as a Version.
    older->setCollection(shown.screen);
    EXPECT_EQ(ScreenInformationRules::linkArticle(*older), "Version");
    // A version whose screen is gone cannot claim to be its latest.
    const auto orphan = Quendle::Version::make(Quendle::Identifier("version"), nullptr, {});
    EXPECT_EQ(ScreenInformationRules::linkArticle(*orphan), "Version");
}

TEST(VariantNavigatorRulesTest, ButtonsFitSixHundredFiftyPointsAndHoverShowsTheirKeys)
{
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("V%1").arg(i);
    // Every title gets the width for 20, which the note below puts at 72.
    const auto narrow = [](const QString&) { return VariantNavigatorRules::buttonWidth(20); };
    // A tenth button would make 720, past the 650-point limit.
    EXPECT_EQ(VariantNavigatorRules::fittingCount(forty, narrow), 9); // 9 × 72 = 648
    // Widths are capped at 180, and 100 is kept as it is.
    EXPECT_EQ(VariantNavigatorRules::buttonWidth(900), 180);
    EXPECT_EQ(VariantNavigatorRules::buttonWidth(100), 100);

    struct Case
    {
        int index;
        int selected;
        QStringList keys;
    };
    // Next to the selected button, the hover names the arrow toward it and its 1-based number.
    // Farther away it names only the number, as index 5 gives 6. At index 10 there is no number,
    // so only the arrow is named.
    for (const Case& c : { Case { 2, 1, { "→", "3" } }, Case { 0, 1, { "←", "1" } },
             Case { 5, 1, { "6" } }, Case { 10, 3, { "→" } }, Case { 10, 12, { "←" } } }) {
        EXPECT_EQ(VariantNavigatorRules::hoverKeys(c.index, c.selected), c.keys)
            << c.index << " " << c.selected;
    }
    // Each key gets the ⌥ prefix, and the keys are joined with "or".
    EXPECT_EQ(VariantNavigatorRules::hoverTitle({ "→", "3" }), QStringLiteral("⌥→ or ⌥3"));
}

} // namespace
