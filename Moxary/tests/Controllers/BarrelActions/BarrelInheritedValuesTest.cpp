/*
 * Checks the helpers that collect what a barrel inherits through its styleguide chain. The fixture
 * builds a project linked to a styleguide whose parent is a second styleguide, with all three
 * stored under one workspace source in a BarrelController. Each test passes a barrel and that
 * controller to a free function. Token lists come out own-first, then ancestors. Spacing labels
 * name matching tokens or a count of a single token, connected components match by identifier or
 * name pattern, sections are walked depth-first, and REM sizes follow "linked" statuses up
 * whatever part of the chain is loaded.
 */
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using REMStatus = Quendle::REMPreferences::Status;

namespace {

// The one source every fixture list is stored under; later calls to setStyleguidesBySource replace
// its styleguide list to take ancestors out of reach.
const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

// Identifier and name both come from name, so two tokens with the same name also share an
// identifier. The colour's first channel is red, and at the default 255 it is what the label test
// compares with Qt::red.
std::shared_ptr<Quendle::SpacingToken> token(const std::string& name, double value, double red = 255)
{
    return std::make_shared<Quendle::SpacingToken>(Identifier(name), name,
        std::make_shared<Quendle::Color>(Identifier("c"), std::nullopt, std::nullopt, red, 0, 0, 1), value);
}

// Replaces all of the barrel's spacing sections with one section holding these tokens, so each
// call discards the tokens of the previous call.
void giveTokens(Quendle::Barrel& barrel, std::vector<std::shared_ptr<Quendle::SpacingToken>> tokens)
{
    barrel.setSpacingSections(std::vector { Quendle::SpacingSection::create(Identifier("s"), "s", "", std::nullopt, std::move(tokens)) });
}

// Only the identifier and name are set; every other field is left empty or null.
std::shared_ptr<Quendle::Component> component(const std::string& identifier, const std::string& name)
{
    return Quendle::Component::create(Identifier(identifier), name, "", nullptr, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

// Either half may be absent, which lets a test build an entry that matches only by identifier or
// only by pattern.
std::shared_ptr<Quendle::ConnectedComponent> connected(std::optional<std::string> componentIdentifier, std::optional<std::string> pattern)
{
    return Quendle::ConnectedComponent::create(std::nullopt,
        componentIdentifier ? std::optional(Identifier(*componentIdentifier)) : std::nullopt, std::move(pattern),
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
}

class BarrelInheritedValuesTest : public ::testing::Test
{
protected:
    // Builds the chain project, styleguide, parent: the styleguide names the parent both as
    // parentIdentifier and in ancestorIdentifiers, and the project's active link names the
    // styleguide.
    void SetUp() override
    {
        parent->identifier = Identifier("parent");
        styleguide->identifier = Identifier("sg");
        styleguide->parentIdentifier = parent->identifier;
        styleguide->ancestorIdentifiers = { parent->identifier };
        project->identifier = Identifier("p");
        project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
            styleguide->identifier, Quendle::Project::StyleguideLink::Status::active, std::vector { parent->identifier });
        controller.setProjectsBySource({ { workspace, { project } } });
        // Both styleguides must be in this list for a walk from the project to reach the parent.
        controller.setStyleguidesBySource({ { workspace, { parent, styleguide } } });
    }

    // Declared before the controller because the controller is built with this object's address,
    // and members are initialised in declaration order.
    NotificationCenter center;
    BarrelController controller { &center };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Styleguide> styleguide = std::make_shared<Quendle::Styleguide>();
    std::shared_ptr<Quendle::Styleguide> parent = std::make_shared<Quendle::Styleguide>();
};

TEST_F(BarrelInheritedValuesTest, AProjectsTokensComeFirstThenItsStyleguideThenThatOnesParent)
{
    giveTokens(*project, { token("own", 4) });
    giveTokens(*styleguide, { token("linked", 8) });
    giveTokens(*parent, { token("top", 16) });
    std::vector<std::string> names;
    for (const auto& each : spacingTokensIncludingAncestors(*project, controller))
        names.push_back(each->name());
    // The project's own token comes first, then the linked styleguide's, then the parent's.
    EXPECT_EQ(names, (std::vector<std::string> { "own", "linked", "top" }));

    // An ancestor that is not loaded contributes nothing; a barrel never stored has no ancestors.
    controller.setStyleguidesBySource({ { workspace, { styleguide } } });
    // With the parent no longer loaded, only "own" and "linked" remain: 2 tokens.
    EXPECT_EQ(spacingTokensIncludingAncestors(*project, controller).size(), 2u);
    auto stray = std::make_shared<Quendle::Project>();
    stray->styleguideLink = project->styleguideLink;
    giveTokens(*stray, { token("stray", 1) });
    // The stray project has the same link but was never stored in the controller, so only its own
    // token counts.
    EXPECT_EQ(spacingTokensIncludingAncestors(*stray, controller).size(), 1u);
}

TEST_F(BarrelInheritedValuesTest, SpacingLabelsNameMatchingTokensOrAMultipleOfTheOnlyOne)
{
    // The expected labels show that distances are halved under this scale. 24 becomes 12 and
    // matches both 12-point tokens. 48 becomes 24, three times 8. 40 becomes 20, not a multiple of
    // 8. 8 becomes 4, below the token. 4e19 becomes 2e19, too large to count, while 2e18 becomes
    // 1e18, which still fits.
    project->densityScale = 2;
    const struct
    {
        const char* name;
        std::vector<std::shared_ptr<Quendle::SpacingToken>> tokens;
        double distance;
        std::optional<QString> text;
    } cases[] = {
        { "two names", { token("gap", 12), token("gutter", 12.00001) }, 24, QStringLiteral("gap\ngutter") },
        { "same name once", { token("gap", 12), token("gap", 12) }, 24, QStringLiteral("gap") },
        { "a multiple", { token("small", 8) }, 48, QStringLiteral("3 small") },
        { "not a multiple", { token("small", 8) }, 40, std::nullopt },
        { "below the token", { token("small", 8) }, 8, std::nullopt },
        { "direct match", { token("small", 8) }, 16, QStringLiteral("small") },
        { "nothing measured", { token("zero", 0) }, 0, std::nullopt },
        { "a multiple too large to count", { token("one", 1) }, 4e19, std::nullopt },
        { "the largest multiple that fits", { token("one", 1) }, 2e18, QStringLiteral("1000000000000000000 one") },
        { "an endless distance", { token("small", 8) }, std::numeric_limits<double>::infinity(), std::nullopt },
    };
    for (const auto& c : cases) {
        giveTokens(*project, c.tokens);
        // Emptying the styleguide lists keeps ancestor tokens out, so each case sees only the
        // tokens just given to the project.
        controller.setStyleguidesBySource({});
        const auto label = spacingLabel(*project, c.distance, controller);
        // Presence is compared first so the text and colour checks run only when both sides hold a
        // value.
        EXPECT_EQ(label.has_value(), c.text.has_value()) << c.name;
        if (label && c.text) {
            EXPECT_EQ(label->text, *c.text) << c.name;
            EXPECT_EQ(label->color, QColor(Qt::red)) << c.name;
        }
    }
}

// The project's entries are checked in order, then the linked styleguide's. "Later Button*" fails
// to match, the unbalanced pattern matches nothing and raises no error, and the "b1" entry matches
// by identifier even though its pattern does not fit the name.
TEST_F(BarrelInheritedValuesTest, ConnectedComponentsMatchByIdentifierOrByNamePattern)
{
    const auto button = component("b1", "Button Primary");
    project->setConnectedComponents(std::vector { connected(std::nullopt, "Button*"), connected(std::nullopt, "Later Button*"),
        connected(std::nullopt, "(unbalanced"), connected("b1", "nothing like it") });
    styleguide->setConnectedComponents(std::vector { connected(std::nullopt, "Button Primary") });
    std::vector<std::string> patterns;
    for (const auto& each : connectedComponents(*project, *button, controller))
        patterns.push_back(each->pattern().value_or("-"));
    // The styleguide's exact-name entry comes after every match from the project itself.
    EXPECT_EQ(patterns, (std::vector<std::string> { "Button*", "nothing like it", "Button Primary" }));
    EXPECT_TRUE(connectedComponents(*project, *component("x", "Card"), controller).empty());
}

TEST_F(BarrelInheritedValuesTest, ComponentsAndSectionsAreWalkedDepthFirst)
{
    auto inner = Quendle::ComponentSection::create(Identifier("inner"), "inner", std::nullopt, std::nullopt,
        std::vector { component("c2", "two") }, nullptr, std::nullopt);
    auto outer = Quendle::ComponentSection::create(Identifier("outer"), "outer", std::nullopt, std::vector { inner },
        std::vector { component("c1", "one") }, nullptr, std::nullopt);
    auto last = Quendle::ComponentSection::create(Identifier("last"), "last", std::nullopt, std::nullopt,
        std::vector { component("c3", "three") }, nullptr, std::nullopt);
    project->setComponentSections(std::vector { outer, last });
    std::vector<std::string> components;
    for (const auto& each : allComponents(*project))
        components.push_back(each->name());
    // Outer's own component comes before its nested section's, and both come before the next
    // top-level section's.
    EXPECT_EQ(components, (std::vector<std::string> { "one", "two", "three" }));
    std::vector<std::string> sections;
    for (const auto& each : allComponentSections(*project))
        sections.push_back(each->identifier().rawValue);
    // Sections are listed as they are entered: a parent section first, then its children, then its
    // next sibling.
    EXPECT_EQ(sections, (std::vector<std::string> { "outer", "inner", "last" }));
}

TEST_F(BarrelInheritedValuesTest, LinkedREMPreferencesResolveUpTheLoadedChain)
{
    // Only the status and the size vary; the two flags are always true.
    const auto preferences = [](std::optional<REMStatus> status, double size) {
        return std::make_shared<Quendle::REMPreferences>(status, true, true, size);
    };
    const struct
    {
        const char* name;
        std::optional<REMStatus> own;
        std::optional<REMStatus> linkedStyleguide;
        std::optional<REMStatus> top;
        std::optional<double> fontSize;
    } cases[] = {
        { "own enabled", REMStatus::enabled, REMStatus::disabled, REMStatus::enabled, 16 },
        { "linked to an enabled styleguide", REMStatus::linked, REMStatus::enabled, REMStatus::disabled, 10 },
        { "linked through two levels", REMStatus::linked, REMStatus::linked, REMStatus::enabled, 20 },
        { "linked to a disabled one", REMStatus::linked, REMStatus::disabled, REMStatus::enabled, std::nullopt },
        { "own disabled", REMStatus::disabled, REMStatus::enabled, REMStatus::enabled, std::nullopt },
    };
    // Traced for the second case: the project is linked and the styleguide enabled, so the
    // styleguide's 10 is used and the parent is never consulted. In the fourth case the chain
    // stops at a disabled styleguide, which gives no size at all.
    for (const auto& c : cases) {
        project->remPreferences = preferences(c.own, 16);
        styleguide->remPreferences = preferences(c.linkedStyleguide, 10);
        parent->remPreferences = preferences(c.top, 20);
        EXPECT_EQ(remFontSize(*project, controller), c.fontSize) << c.name;
    }
    project->remPreferences = preferences(REMStatus::enabled, 16);
    // A barrel with its own enabled preferences inherits none.
    EXPECT_FALSE(inheritedREMPreferences(*project, controller));

    // A linked barrel whose parent is not loaded uses its own size.
    project->remPreferences = preferences(REMStatus::linked, 14);
    // This empties the list entirely, so even the linked styleguide is out of reach.
    controller.setStyleguidesBySource({ { workspace, {} } });
    EXPECT_EQ(remFontSize(*project, controller), 14);

    // Parents that loop back end the walk instead of recursing forever.
    controller.setStyleguidesBySource({ { workspace, { parent, styleguide } } });
    parent->parentIdentifier = styleguide->identifier;
    parent->remPreferences = preferences(REMStatus::linked, 20);
    styleguide->remPreferences = preferences(REMStatus::linked, 10);
    // Expected is 20, the parent's size: the walk goes from the styleguide to the parent, meets
    // the styleguide again and stops at the parent.
    EXPECT_EQ(remFontSize(*styleguide, controller), 20);
}

} // namespace
