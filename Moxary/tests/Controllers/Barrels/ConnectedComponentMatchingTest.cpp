/*
 * Tests when a connected component applies to a component. connectedComponentMatches is true when
 * its component identifier equals the component's, or when its pattern matches the component's
 * whole name. connectedComponents keeps, in order, the list entries that apply.
 */
#include <Moxary/Controllers/Barrels/ConnectedComponentMatching.h>

#include <Quendle/Component.h>
#include <Quendle/ConnectedComponent.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Component> component(const std::string& identifier, const std::string& name)
{
    return Quendle::Component::create(Identifier(identifier), name, {}, nullptr, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

std::shared_ptr<Quendle::ConnectedComponent> connected(
    std::optional<std::string> componentIdentifier, std::optional<std::string> pattern)
{
    return Quendle::ConnectedComponent::create(Identifier("cc"),
        componentIdentifier ? std::optional(Identifier(*componentIdentifier)) : std::nullopt, std::move(pattern),
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
}

// A * matches any run of characters, while other regular-expression syntax such as | keeps its
// meaning. The pattern must cover the whole name, so "Button*" fails on "Big Button" and "Button"
// fails on "Button/Primary".
TEST(ConnectedComponentMatchingTest, PatternsMatchWholeNames)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern that does not compile, such as the unbalanced "Card (Large", matches nothing, not
    // even its own text.
    const Case cases[] = {
        { "Button*", "Button", true },
        { "Button*", "Button/Primary", true },
        { "Button*", "Big Button", false },
        { "Button", "Button/Primary", false },
        { "*/Primary", "Button/Primary", true },
        { "Icon|Badge", "Badge", true },
        { "Card (Large", "Card (Large", false },
        { "Café*", "Café au lait", true },
        // Backtracks past the engine's match limit: no match, never a hang.
        { "(a|aa)+(a|aa)+(a|aa)+", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false },
    };
    for (const Case& test : cases) {
        const auto candidate = component("c1", test.name);
        EXPECT_EQ(connectedComponentMatches(*connected(std::nullopt, test.pattern), *candidate), test.matches)
            << test.pattern << " / " << test.name;
    }
}

TEST(ConnectedComponentMatchingTest, TheComponentsIdentifierMatchesWhateverThePattern)
{
    const auto button = component("c1", "Button");
    // The identifier alone decides here, although the pattern names something else.
    EXPECT_TRUE(connectedComponentMatches(*connected("c1", "Nothing alike"), *button));
    EXPECT_TRUE(connectedComponentMatches(*connected("c2", "Butt*"), *button));
    // A different identifier and no pattern leave nothing to match on.
    EXPECT_FALSE(connectedComponentMatches(*connected("c2", std::nullopt), *button));

    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>> list { connected("c2", std::nullopt),
        connected(std::nullopt, "B*"), nullptr,
        connected("c1", std::nullopt) };
    // The null entry and the c2 entry without a pattern are dropped; the pattern entry and the
    // identifier entry stay, in list order.
    EXPECT_EQ(connectedComponents(list, *button), (std::vector { list[1], list[3] }));
}

} // namespace
