/*
 * Checks the identity helpers for component sections: map keys, hashing and equality by
 * identifier, the variant property identifiers common to a section's components, and isFirst.
 * Sections and projects are decoded from hand-built JSON, and the small helpers below assemble the
 * component and value fragments for the cases.
 */
#include <Moxary/Controllers/Components/ComponentSection+Identity.h>

#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <string>

namespace Moxary {
namespace {

std::shared_ptr<Quendle::ComponentSection> decodeSection(const std::string& json)
{
    const Quendle::JsonDocument document(json);
    return document.root().decode<std::shared_ptr<Quendle::ComponentSection>>();
}

// Builds the smallest component JSON used here, with a version and snapshot. The variant object
// appears only when `values` is non-empty, so an empty string gives a component with no variant.
std::string component(const std::string& identifier, const std::string& values)
{
    return R"({"_id":")" + identifier + R"(","name":"x","latestVersion":{"_id":"v","snapshot":{"_id":"sn","width":1,"height":1}})"
        + (values.empty() ? std::string() : R"(,"variant":{"values":[)" + values + "]}") + "}";
}

std::string value(const std::string& property, const std::string& text)
{
    return R"({"propertyId":")" + property + R"(","value":")" + text + R"("})";
}

// Converts the helper's result to raw strings so cases can compare plain vectors.
std::vector<std::string> common(const Quendle::ComponentSection& section)
{
    std::vector<std::string> result;
    for (const auto& identifier : commonVariantPropertyIdentifiers(section))
        result.push_back(identifier.rawValue);
    return result;
}

TEST(ComponentSectionIdentity, SectionsAreOneKeyByIdentifier)
{
    const auto first = decodeSection(R"({"_id":"s1","name":"One"})");
    const auto again = decodeSection(R"({"_id":"s1","name":"Other"})");
    // Two decoded objects sharing "s1" but with different names map to one key; the second
    // assignment overwrites the first.
    ComponentSectionMap<int> map;
    map[first] = 1;
    map[again] = 2;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map[first], 2);
    EXPECT_TRUE(ComponentSectionIdentifierEqual {}(first, again));
    EXPECT_EQ(ComponentSectionIdentifierHash {}(first), ComponentSectionIdentifierHash {}(again));
}

TEST(ComponentSectionIdentity, CommonPropertiesCountEachComponentOnceInAStableOrder)
{
    const std::string variant = R"(,"variant":{"properties":[{"_id":"Size","name":"Size","values":[]}]})";
    struct Case
    {
        std::string components;
        std::vector<std::string> expected;
    };
    // A property counts only when every component holds it with the same value. State differs
    // (On/Off), so case one keeps only Size. In case three the result follows the first
    // component's order, Tone before Size. A component without values, or no components at all,
    // gives an empty list.
    const Case cases[] = {
        { component("a", value("Size", "L") + "," + value("State", "On")) + ","
                + component("b", value("State", "Off") + "," + value("Size", "L")) + ","
                + component("c", value("Size", "L") + "," + value("State", "On")),
            { "Size" } },
        // A value named twice on one component does not stand in for another component.
        { component("a", value("Tone", "Dark") + "," + value("Tone", "Dark") + "," + value("Size", "L")) + ","
                + component("b", value("Size", "L")),
            { "Size" } },
        { component("a", value("Tone", "Dark") + "," + value("Size", "L")) + ","
                + component("b", value("Tone", "Dark") + "," + value("Size", "L")),
            { "Tone", "Size" } },
        { component("a", value("Size", "L")) + "," + component("b", ""), {} },
        { "", {} },
    };
    for (const auto& testCase : cases) {
        const auto section = decodeSection(
            R"({"_id":"s","name":"S","components":[)" + testCase.components + "]" + variant + "}");
        EXPECT_EQ(common(*section), testCase.expected) << testCase.components;
    }
    // Without a variant on the section, the result is empty even though the component holds a
    // value.
    const auto plain = decodeSection(R"({"_id":"s","name":"S","components":[)" + component("a", value("Size", "L")) + "]}");
    EXPECT_TRUE(common(*plain).empty());
}

TEST(ComponentSectionIdentity, OnlyTheBarrelsFirstTopLevelSectionIsFirst)
{
    const Quendle::JsonDocument document(
        R"({"_id":"p","name":"P","created":"2023-04-05T06:07:08.009Z","users":[],"componentSections":[)"
        R"({"_id":"a","name":"A","componentSections":[{"_id":"n","name":"N"}]},{"_id":"b","name":"B"}]})");
    const auto project = document.root().decode<std::shared_ptr<Quendle::Project>>();
    const auto& top = *project->componentSections();
    // Only the barrel's first top-level section is first. A first nested child is not, and neither
    // is a section decoded outside any barrel.
    EXPECT_TRUE(isFirst(*top[0]));
    EXPECT_FALSE(isFirst(*top[1]));
    EXPECT_FALSE(isFirst(*top[0]->sections()->front()));
    const auto loose = decodeSection(R"({"_id":"a","name":"A"})");
    EXPECT_FALSE(isFirst(*loose));
}

} // namespace
} // namespace Moxary
