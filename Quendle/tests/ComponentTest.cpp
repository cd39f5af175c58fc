/*
 * Checks how components and component sections are tied into a tree and to their barrel, and which
 * paths they produce. It also covers the refusal of section cycles, the flags that shape encoding,
 * and lenient partial decoding. Setting children through setSections, setComponents,
 * modifySections, or a barrel's setComponentSections sets each child's parent and spreads the
 * barrel down the whole subtree. Path methods walk the parent links upward. They throw
 * DetachedObjectError when the section or barrel they need is missing, and they stop when a parent
 * repeats.
 */
#include <Quendle/CodingFlags.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/DecodingError.h>
#include <Quendle/DetachedObjectError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Project.h>
#include <Quendle/SectionCycleError.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;

namespace {

// Returns the fixture's raw text, for the tests that decode whole documents.
std::string fixture(const char* name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds a UserInfo holding one value under the key's raw text, for the decoder or encoder
// options.
UserInfo flag(const CodingUserInfoKey& key, std::any value)
{
    UserInfo userInfo;
    userInfo[key.rawValue] = std::move(value);
    return userInfo;
}

// Makes a component with no section and no barrel, so it starts detached.
std::shared_ptr<Component> component(const char* identifier)
{
    return Component::create(Identifier(identifier), "C", "", nullptr, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

// The section's name is its identifier text. Children are optional, and no variant or source
// identifier is set.
std::shared_ptr<ComponentSection> section(const char* identifier,
    std::optional<ComponentSection::Sections> sections = std::nullopt,
    std::optional<ComponentSection::Components> components = std::nullopt)
{
    return ComponentSection::create(Identifier(identifier), identifier, std::nullopt,
        std::move(sections), std::move(components), nullptr, std::nullopt);
}

} // namespace

TEST(Component, SectionTreeOfADecodedBarrelIsWiredThroughout)
{
    const auto project = decodeJson<std::shared_ptr<Project>>(
        fixture("component-sections-nested-with-variants.json"));
    const auto top = project->componentSections()->at(0);
    const auto inner = top->sections()->at(0);
    // Path into the fixture: top-level section, its first subsection, and that subsection's first
    // component.
    const auto button = inner->components()->at(0);

    // A top-level section has no parent, while sections and components at every depth point back
    // to the project.
    EXPECT_FALSE(top->parent());
    EXPECT_EQ(inner->parent(), top);
    EXPECT_EQ(top->barrel(), project);
    EXPECT_EQ(inner->barrel(), project);
    EXPECT_EQ(button->barrel(), project);
    EXPECT_EQ(button->section(), inner);
    // Variants point back to their section or component, and their properties point back to their
    // variant.
    EXPECT_EQ(inner->variant()->section(), inner);
    EXPECT_EQ(inner->variant()->properties()[0]->variant(), inner->variant());
    EXPECT_EQ(button->variant()->component(), button);
    EXPECT_EQ(button->variant()->properties()[0]->variant(), button->variant());
    EXPECT_EQ(button->sourceKey(), Identifier("key-1"));
    EXPECT_FALSE(button->storybookConnectionStatus());

    // identifierPathComponent joins ancestor identifiers with "/". pathComponent adds the
    // "componentSections" and "components" segments, and versionsPath adds the barrel
    // ("projects/p1") in front and "/versions" at the end.
    EXPECT_EQ(inner->identifierPathComponent(), "s1/s2");
    EXPECT_EQ(button->pathComponent(), "componentSections/s1/s2/components/c9");
    EXPECT_EQ(button->versionsPath(), "projects/p1/componentSections/s1/s2/components/c9/versions");
}

TEST(Component, VersionsPathNamesTheKindOfBarrel)
{
    const auto styleguide = decodeJson<std::shared_ptr<Styleguide>>(
        R"({"_id":"g1","name":"G","created":"2023-04-05T06:07:08.009Z","users":[]})");
    const auto button = component("c9");
    // Storing the section in a Styleguide spreads that barrel down to its components, so the path
    // begins with "styleguides/g1".
    styleguide->setComponentSections(Barrel::List<ComponentSection> {
        { section("s1", std::nullopt, ComponentSection::Components { button }) } });
    EXPECT_EQ(button->versionsPath(), "styleguides/g1/componentSections/s1/components/c9/versions");
}

TEST(Component, PathsOfADetachedComponentRaiseACatchableError)
{
    const auto button = component("c9");
    try {
        (void)button->pathComponent();
        FAIL();
    } catch (const DetachedObjectError& error) {
        EXPECT_STREQ(error.what(), "Component should have section.");
    }

    auto owner = section("s1", std::nullopt, ComponentSection::Components { button });
    // Inside a section the component's path works without any barrel, but versionsPath still needs
    // one and throws.
    EXPECT_EQ(button->pathComponent(), "componentSections/s1/components/c9");
    try {
        (void)button->versionsPath();
        FAIL();
    } catch (const DetachedObjectError& error) {
        EXPECT_STREQ(error.what(), "VersionCollection should have project.");
    }

    // The application drops its barrel caches while views still hold components.
    owner.reset();
    // The component does not keep its section alive: once the section's last owner is gone, the
    // path throws again.
    EXPECT_THROW((void)button->pathComponent(), DetachedObjectError);
}

TEST(Component, EncodingFollowsTheExtensionFlagAndDropsReadOnlyKeys)
{
    const auto project = decodeJson<std::shared_ptr<Project>>(
        fixture("component-sections-nested-with-variants.json"));
    const auto button = project->componentSections()->at(0)->sections()->at(0)->components()->at(0);

    // Without options the encoding leaves out sourceKey and each value's propertyName, but writes
    // propertyId and value.
    const std::string plain = encodeJson(button);
    EXPECT_EQ(plain.find("sourceKey"), std::string::npos);
    EXPECT_EQ(plain.find("propertyName"), std::string::npos);
    EXPECT_NE(plain.find(R"("variant":{"values":[{"propertyId":"vp1","value":"Hover"}]})"),
        std::string::npos);

    struct Row
    {
        std::any value;
        bool writesProperties;
    };
    // Only the boolean true for the extension flag stops properties from being written. false, or
    // the text "true", leaves them in.
    const Row rows[] = { { true, false }, { false, true }, { std::string("true"), true } };
    for (const Row& row : rows) {
        EncoderOptions options;
        options.userInfo = flag(CodingUserInfoKey::forExtension(), row.value);
        const std::string json = encodeJson(button, options);
        EXPECT_EQ(json.find(R"("properties":)") != std::string::npos, row.writesProperties);
        // The variant is written under every flag value.
        EXPECT_NE(json.find(R"("variant":)"), std::string::npos);
    }
}

TEST(Component, VariantValuesFromAnImportGetLocalIdentifiers)
{
    DecoderOptions options;
    options.userInfo = flag(CodingUserInfoKey::fromImportSource(), true);
    const char* json = R"({"values":[{"propertyId":"vp1","value":"Hover"}]})";
    // From an import, each variant value gets a new local identifier, different on every decode,
    // and encoding leaves it out.
    const auto first = decodeJson<std::shared_ptr<Component::Variant>>(json, options);
    const auto second = decodeJson<std::shared_ptr<Component::Variant>>(json, options);
    EXPECT_TRUE(first->properties()[0]->identifier().isLocal());
    EXPECT_NE(first->properties()[0]->identifier(), second->properties()[0]->identifier());
    EXPECT_EQ(encodeJson(first), R"({"values":[{"value":"Hover"}]})");

    // Without the import flag a value missing propertyId fails.
    EXPECT_THROW(decodeJson<std::shared_ptr<Component::Variant>>(R"({"values":[{"value":"x"}]})"),
        DecodingError);
    // A null values list reads as empty and is written back as [].
    const auto empty = decodeJson<std::shared_ptr<Component::Variant>>(R"({"values":null})");
    EXPECT_TRUE(empty->properties().empty());
    EXPECT_EQ(encodeJson(empty), R"({"values":[]})");

    // A section's own property identifiers are kept even from an import.
    const auto definition = decodeJson<std::shared_ptr<ComponentSection::Variant>>(
        R"({"properties":[{"_id":"vp1","name":"State","values":[]}]})", options);
    // The service identifier "vp1" is kept, not replaced by a local one.
    EXPECT_EQ(definition->properties()[0]->identifier(), Identifier("vp1"));
}

TEST(ComponentSection, AssigningChildrenMovesParentsAndSpreadsTheBarrel)
{
    const auto project = decodeJson<std::shared_ptr<Project>>(
        R"({"_id":"p1","name":"P","created":"2023-04-05T06:07:08.009Z","users":[]})");
    const auto leaf = component("c1");
    const auto child = section("child", std::nullopt, ComponentSection::Components { leaf });
    const auto root = section("root");
    // Stores root as the only top-level section of the project, so root points to the project
    // before any children are added.
    project->setComponentSections(Barrel::List<ComponentSection> { { root } });

    // setSections sets the child's parent and carries the barrel down to the child's components as
    // well.
    root->setSections(ComponentSection::Sections { child });
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->barrel(), project);
    EXPECT_EQ(leaf->barrel(), project);

    // A section without a barrel clears it below while still adopting the children.
    const auto orphan = section("orphan");
    // Moving child under orphan changes its parent and clears the barrel below it.
    orphan->setSections(ComponentSection::Sections { child });
    EXPECT_EQ(child->parent(), orphan);
    EXPECT_FALSE(child->barrel());
    EXPECT_FALSE(leaf->barrel());

    // Emptying the list does not clear the former child's parent, which keeps pointing at orphan.
    orphan->setSections(ComponentSection::Sections {});
    EXPECT_EQ(child->parent(), orphan);

    const auto oldVariant = ComponentSection::Variant::create({});
    root->setVariant(oldVariant);
    // Replacing the variant links the new one but leaves the old variant still naming root.
    root->setVariant(ComponentSection::Variant::create({}));
    EXPECT_EQ(oldVariant->section(), root);
    EXPECT_EQ(root->variant()->section(), root);
}

// A reorder or merge can ask to put a section under itself or under one of its descendants;
// storing that would make every walk down the tree (the barrel's spreading) run for ever.
TEST(ComponentSection, RefusesToHoldItselfOrAnAncestorAndChangesNothing)
{
    const auto project = decodeJson<std::shared_ptr<Project>>(
        R"({"_id":"p1","name":"P","created":"2023-04-05T06:07:08.009Z","users":[]})");
    const auto leaf = section("leaf");
    // Builds the chain top > middle > leaf, then puts top in the project.
    const auto middle = section("middle", ComponentSection::Sections { leaf });
    const auto top = section("top", ComponentSection::Sections { middle });
    project->setComponentSections(Barrel::List<ComponentSection> { { top } });

    struct Case
    {
        const char* name;
        std::shared_ptr<ComponentSection> holder;
        std::shared_ptr<ComponentSection> moved;
    };
    const Case cases[] = {
        { "itself", leaf, leaf },
        { "its parent", leaf, middle },
        { "its top-level ancestor", leaf, top },
        { "an ancestor one level down", middle, top },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before each attempt so that a refusal can be shown to leave the list exactly as it
        // was.
        const auto before = c.holder->sections();
        // The list also holds a harmless new section, so a refusal must reject the whole
        // assignment, not only the offending entry.
        EXPECT_THROW(c.holder->setSections(ComponentSection::Sections { section("new"), c.moved }),
            SectionCycleError);
        EXPECT_EQ(c.holder->sections(), before);
        // modifySections checks the list the closure produced and, on refusal, keeps the old one.
        EXPECT_THROW(c.holder->modifySections([&](auto& sections) {
            sections = sections.value_or(ComponentSection::Sections {});
            sections->push_back(c.moved);
        }),
            SectionCycleError);
        EXPECT_EQ(c.holder->sections(), before);
    }
    // No parent link was touched by the refused attempts, so the path walk still gives
    // "top/middle/leaf".
    EXPECT_EQ(leaf->parent(), middle);
    EXPECT_EQ(middle->parent(), top);
    EXPECT_EQ(leaf->identifierPathComponent(), "top/middle/leaf");

    // Moving a section down beside its former sibling is no cycle.
    const auto sibling = section("sibling");
    top->modifySections([&](auto& sections) { sections->push_back(sibling); });
    // sibling is still in top's list, but the later assignment wins: its parent is now middle, and
    // it keeps the project.
    middle->modifySections([&](auto& sections) { sections->push_back(sibling); });
    EXPECT_EQ(sibling->parent(), middle);
    EXPECT_EQ(sibling->barrel(), project);
}

// A stale parent (a section taken out of a list keeps its parent) must not make the path walk
// loop, and a section moved to the top of the barrel stops naming its old parent.
TEST(ComponentSection, PathWalkSurvivesStaleParentsAndTopLevelSectionsHaveNone)
{
    const auto project = decodeJson<std::shared_ptr<Project>>(
        R"({"_id":"p1","name":"P","created":"2023-04-05T06:07:08.009Z","users":[]})");
    const auto inner = section("inner");
    const auto outer = section("outer", ComponentSection::Sections { inner });
    // Emptying outer leaves inner with a stale parent outer. Giving inner the child outer then
    // closes a two-step parent loop.
    outer->setSections(ComponentSection::Sections {});
    inner->setSections(ComponentSection::Sections { outer });
    ASSERT_EQ(inner->parent(), outer);
    ASSERT_EQ(outer->parent(), inner);
    // The upward walk stops once a section repeats, giving "inner/outer" instead of running on.
    EXPECT_EQ(outer->identifierPathComponent(), "inner/outer");

    // Placing a section at the top of a barrel clears its parent; modifyComponentSections does the
    // same below.
    project->setComponentSections(Barrel::List<ComponentSection> { { outer } });
    EXPECT_FALSE(outer->parent());
    EXPECT_EQ(outer->identifierPathComponent(), "outer");
    project->modifyComponentSections([&](auto& sections) { sections->push_back(inner); });
    EXPECT_FALSE(inner->parent());
    EXPECT_EQ(inner->barrel(), project);
}

TEST(ComponentSection, CodingKeepsKeyOrderAndLeavesOutLocalIdentifiers)
{
    const std::string json
        = R"({"_id":"s1","name":"S","description":"D","componentSections":[],)"
          R"("variant":{"properties":[{"_id":"vp","name":"Size","values":["S","L"]}]},)"
          R"("sourceId":"src"})";
    const auto decoded = decodeJson<std::shared_ptr<ComponentSection>>(json);
    // Encoding writes every key back in the order it was read, including an empty
    // componentSections list.
    EXPECT_EQ(encodeJson(decoded), json);

    // A local identifier, a source identifier starting "MACOS-" and a local property identifier
    // are all left out of the encoding.
    const auto local = ComponentSection::create(Identifier::local(), "L", std::nullopt,
        std::nullopt, std::nullopt,
        ComponentSection::Variant::create({ std::make_shared<ComponentSection::Variant::Property>(
            Identifier::local(), "State", std::vector<std::string> {}) }),
        Identifier("MACOS-x"));
    EXPECT_EQ(encodeJson(local),
        R"({"name":"L","variant":{"properties":[{"name":"State","values":[]}]}})");

    // A section needs a name, and a variant property needs its values.
    EXPECT_THROW(decodeJson<std::shared_ptr<ComponentSection>>(R"({"_id":"s"})"), DecodingError);
    EXPECT_THROW(decodeJson<std::shared_ptr<ComponentSection::Variant>>(
                     R"({"properties":[{"_id":"vp","name":"Size"}]})"),
        DecodingError);
}

TEST(ComponentSection, PartialsReadOnlyWhatIsThere)
{
    const auto partial = decodeJson<ComponentSection::Partial>(
        R"({"name":"N","components":[{"_id":"c","properties":[1],"sourceId":"x"}],)"
        R"("componentSections":[{"variant":{}}]})");
    EXPECT_EQ(partial.name, "N");
    EXPECT_FALSE(partial.identifier || partial.description || partial.variant);
    ASSERT_EQ(partial.components->size(), 1u);
    EXPECT_EQ(partial.components->at(0).identifier, Identifier("c"));
    EXPECT_FALSE(partial.components->at(0).latestVersion);
    ASSERT_EQ(partial.sections->size(), 1u);
    ASSERT_TRUE(partial.sections->at(0).variant);
    // An empty variant object gives an empty property list.
    EXPECT_TRUE(partial.sections->at(0).variant->properties().empty());

    const auto property
        = decodeJson<ComponentSection::Variant::Property::Partial>(R"({"values":["a"]})");
    EXPECT_EQ(property.values, (std::vector<std::string> { "a" }));
    EXPECT_FALSE(property.identifier || property.name);

    const auto value = decodeJson<Component::Variant::Property::Partial>(R"({"propertyName":"S"})");
    EXPECT_FALSE(value.identifier || value.value);
    // Optional members still fail when present with the wrong type.
    EXPECT_THROW(decodeJson<Component::Partial>(R"({"name":5})"), DecodingError);
}

TEST(ComponentProperty, KindIsLenientAndSourceIdentifiersRequired)
{
    const auto property = decodeJson<std::shared_ptr<Component::Property>>(
        R"({"name":"Icon","type":"slot","value":"star","sourceIds":[]})");
    // An unknown "type" leaves kind empty and is left out of the encoding. A kind that is set is
    // written between name and value.
    EXPECT_FALSE(property->kind());
    EXPECT_EQ(encodeJson(property), R"({"name":"Icon","value":"star","sourceIds":[]})");
    property->setKind(Component::Property::Kind::instance);
    EXPECT_EQ(
        encodeJson(property), R"({"name":"Icon","type":"instance","value":"star","sourceIds":[]})");
    // This text lacks sourceIds, which is required, so decoding fails.
    EXPECT_THROW(decodeJson<std::shared_ptr<Component::Property>>(
                     R"({"name":"Icon","type":"text","value":"star"})"),
        DecodingError);
}

TEST(ComponentSection, EverySectionAndComponentBelowFollowsTheSectionToAnotherBarrel)
{
    const auto decodeProject = [](const char* identifier) {
        return decodeJson<std::shared_ptr<Project>>(std::string(R"({"_id":")") + identifier
            + R"(","name":"P","created":"2023-04-05T06:07:08.009Z","users":[]})");
    };
    const auto first = decodeProject("p1");
    const auto second = decodeProject("p2");
    const auto leaf = component("c1");
    const auto inner = section("inner", std::nullopt, ComponentSection::Components { leaf });
    const auto root = section("root");
    root->setSections(ComponentSection::Sections { inner });
    first->setComponentSections(Barrel::List<ComponentSection> { { root } });
    // Stored again unchanged, and with a new member below, the tree keeps its barrel.
    first->setComponentSections(first->componentSections());
    const auto added = component("c2");
    // setComponents spreads the section's barrel to the newly added component.
    inner->setComponents(ComponentSection::Components { leaf, added });
    EXPECT_EQ(added->barrel(), first);

    // Moving root to another barrel re-points every section and component below it, including the
    // component added later.
    second->setComponentSections(Barrel::List<ComponentSection> { { root } });
    EXPECT_EQ(root->barrel(), second);
    EXPECT_EQ(inner->barrel(), second);
    EXPECT_EQ(leaf->barrel(), second);
    EXPECT_EQ(added->barrel(), second);
}
