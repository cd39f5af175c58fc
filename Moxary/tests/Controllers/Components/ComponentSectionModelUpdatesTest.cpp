/*
 * Exercises the helpers that update component sections in a barrel and in single sections:
 * inserting, removing, moving and merging sections, moving and adding components, and changing
 * variants. Each test builds a small tree with the local factory helpers and installs it on a
 * Styleguide that serves as the barrel. It then calls one BarrelComponentSections or
 * ComponentSections function with the fixture's center, and compares identifier lists before and
 * after. SetUp records every post of five change notifications into `posted`, and `changes`
 * renders them as short strings, so expectations also pin down which notices are sent and in what
 * order. Tests that check notices in steps clear `posted` between the steps.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Components/ComponentSection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Section = std::shared_ptr<Quendle::ComponentSection>;
using ComponentPtr = std::shared_ptr<Quendle::Component>;

namespace {

// Uses the string as both identifier and name, and leaves every other field empty or null, so a
// test can refer to the component by the same text that identifiers() returns.
ComponentPtr component(const std::string& identifier)
{
    return Quendle::Component::create(Identifier(identifier), identifier, "", nullptr, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// The defaults pass empty vectors, not absent ones, so a section built here always has component
// and sub-section lists; the identifier doubles as the name.
Section section(const std::string& identifier, std::vector<ComponentPtr> components = {},
    std::vector<Section> sections = {})
{
    return Quendle::ComponentSection::create(Identifier(identifier), identifier, std::nullopt,
        std::move(sections), std::move(components), nullptr, std::nullopt);
}

// Builds a variant with a single property, e.g. ("size", "S") gives one property with identifier
// "size" and value "S"; tests compare the value after merges.
std::shared_ptr<Quendle::Component::Variant> componentVariant(
    const std::string& property, const std::string& value)
{
    return Quendle::Component::Variant::create(
        { std::make_shared<Quendle::Component::Variant::Property>(
            Identifier(property), std::nullopt, value) });
}

// Builds a section variant with one "size" property offering "S" and "L"; tests only need a
// section to carry some variant, not its particular values.
std::shared_ptr<Quendle::ComponentSection::Variant> sectionVariant()
{
    return Quendle::ComponentSection::Variant::create(
        { std::make_shared<Quendle::ComponentSection::Variant::Property>(
            Identifier("size"), "Size", std::vector<std::string> { "S", "L" }) });
}

// Turns an optional section list into raw identifier strings in list order; an absent list yields
// {} just like an empty one, so expectations here cannot tell those two cases apart.
std::vector<std::string> identifiers(const std::optional<std::vector<Section>>& sections)
{
    std::vector<std::string> result;
    for (const auto& each : sections.value_or(std::vector<Section> {}))
        result.push_back(each->identifier().rawValue);
    return result;
}

// Same as the section overload, for components: an absent list and an empty list both give {}.
std::vector<std::string> identifiers(const std::optional<std::vector<ComponentPtr>>& components)
{
    std::vector<std::string> result;
    for (const auto& each : components.value_or(std::vector<ComponentPtr> {}))
        result.push_back(each->identifier().rawValue);
    return result;
}

class ComponentSectionModelUpdatesTest : public ::testing::Test
{
protected:
    // Every post of the five names is appended to posted in arrival order; the notices expected
    // below come from sections, components and the barrel alike, so the subscriptions here receive
    // posts from any of those objects.
    void SetUp() override
    {
        for (const QString& name : { ComponentNotification::componentDidChange,
                 ComponentNotification::componentSectionDidChange,
                 ComponentNotification::componentSectionSectionsDidChange,
                 ComponentNotification::componentSectionComponentsDidChange,
                 BarrelNotification::componentSectionsDidChange }) {
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // Each notification as "<short name> <type>@<index>" or "<short name> <key path>", with the
    // identifier of the object it names.
    std::vector<std::string> changes(
        const std::vector<std::pair<const void*, std::string>>& names) const
    {
        std::vector<std::string> result;
        for (const auto& notification : posted) {
            std::string text = notification.name.toStdString();
            // Cuts as many trailing characters as the suffix has, so a name that ends in it keeps
            // only its stem, as in the "ComponentSectionComponents" seen in the expectations.
            text = text.substr(0, text.size() - std::string("DidChangeNotification").size());
            // Adds "(label)" for each pair whose pointer equals the notice's object; passing {}
            // leaves every object unlabelled, which several tests do when only the kind of change
            // matters.
            for (const auto& [object, name] : names) {
                if (object == notification.object)
                    text += "(" + name + ")";
            }
            // A typed change is written as the integer of its type, plus "@index" only when the
            // user info holds an index; e.g. "BarrelComponentSections(barrel) 1@2" is type 1 at
            // index 2, while "BarrelComponentSections 0" carries no index.
            if (const auto type = ModelChangeNotification::changeType(notification)) {
                text += " " + std::to_string(int(*type));
                const auto index
                    = notification.userInfo.value(QLatin1String(ModelChangeNotification::indexKey));
                if (index.isValid())
                    text += "@" + std::to_string(index.toLongLong());
            } else if (const auto keyPaths = ModelChangeNotification::keyPaths(notification)) {
                text += " " + keyPaths->join(',').toStdString();
            }
            result.push_back(text);
        }
        return result;
    }

    // Each test gets its own center, so notices from other tests never reach posted.
    NotificationCenter center;
    std::vector<Notification> posted;
    // Every test installs its section list with setComponentSections before acting. A default
    // Styleguide, like the one made for the empty case below, has no list at all.
    std::shared_ptr<Quendle::Styleguide> barrel = std::make_shared<Quendle::Styleguide>();
};

TEST_F(ComponentSectionModelUpdatesTest, InsertingTakesComponentsFromOtherSectionsAndClampsItsIndex)
{
    const auto a = component("a");
    const auto b = component("b");
    const auto c = component("c");
    const auto first = section("first", { a, b });
    const auto second = section("second", { c });
    barrel->setComponentSections(std::vector { first, second });

    // A new section holding a and c takes both, and lands at the end of the list.
    const auto added = section("added", { a, c });
    // Index 99 is past the two existing sections, so added lands at index 2, the end, as the "1@2"
    // notice confirms. Both a and c stood at index 0 of their old sections, hence the two "2@0"
    // notices.
    BarrelComponentSections::insertComponentSections(*barrel, { { added, 99 } }, nullptr, center);
    EXPECT_EQ(identifiers(barrel->componentSections()),
        (std::vector<std::string> { "first", "second", "added" }));
    EXPECT_EQ(identifiers(first->components()), std::vector<std::string> { "b" });
    EXPECT_EQ(identifiers(second->components()), std::vector<std::string> {});
    // The source sections announce their loss of components before the barrel announces the
    // insertion.
    EXPECT_EQ(changes({ { first.get(), "first" }, { second.get(), "second" },
                  { barrel.get(), "barrel" } }),
        (std::vector<std::string> { "ComponentSectionComponents(first) 2@0",
            "ComponentSectionComponents(second) 2@0", "BarrelComponentSections(barrel) 1@2" }));

    // An empty insertion into a present list still announces a reload; into an absent one nothing.
    posted.clear();
    BarrelComponentSections::insertComponentSections(*barrel, {}, nullptr, center);
    EXPECT_EQ(changes({}), std::vector<std::string> { "BarrelComponentSections 0" });
    posted.clear();
    // With no section list, the insertion creates none and posts nothing, even for a non-empty
    // request.
    const auto empty = std::make_shared<Quendle::Styleguide>();
    BarrelComponentSections::insertComponentSections(
        *empty, { { section("x"), 0 } }, nullptr, center);
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(empty->componentSections());
}

TEST_F(ComponentSectionModelUpdatesTest, AnInsertedSectionArrivesWithoutSubSectionsTheBarrelHolds)
{
    const auto existing = section("existing");
    barrel->setComponentSections(std::vector { existing });
    const auto fresh = section("fresh");
    // copy is a separate object that only shares the identifier "existing", so the duplicate
    // sub-section is recognised by identifier rather than by pointer.
    const auto copy = section("existing");
    const auto added = section("added", {}, { copy, fresh });
    // Index 0 places added before the section already in the barrel.
    BarrelComponentSections::insertComponentSections(*barrel, { { added, 0 } }, nullptr, center);
    EXPECT_EQ(identifiers(added->sections()), std::vector<std::string> { "fresh" });
    EXPECT_EQ(identifiers(barrel->componentSections()),
        (std::vector<std::string> { "added", "existing" }));
}

TEST_F(ComponentSectionModelUpdatesTest, RemovingFindsSectionsByIdentifierAndMergesTheirContent)
{
    const auto a = component("a");
    const auto b = component("b");
    const auto c = component("c");
    const auto nested = section("nested", { b });
    const auto removed = section("removed", { a }, { nested });
    const auto target = section("target", { c }, {});
    barrel->setComponentSections(std::vector { removed, target });

    // An object of another identifier is not there: nothing happens.
    EXPECT_EQ(BarrelComponentSections::removeComponentSection(
                  *barrel, *section("other"), true, nullptr, false, center),
        std::nullopt);
    // The failed lookup returns nullopt and leaves posted empty.
    EXPECT_TRUE(posted.empty());

    // Flattened, the target takes the own and nested components and no sub-sections.
    EXPECT_EQ(BarrelComponentSections::removeComponentSection(
                  *barrel, *removed, true, target, true, center),
        std::size_t(0));
    // Merge order is target's own components first (c), then the removed section's own (a), then
    // those of its nested section (b). The call's result 0 is the removed section's former
    // position in the top-level list.
    EXPECT_EQ(identifiers(target->components()), (std::vector<std::string> { "c", "a", "b" }));
    EXPECT_EQ(identifiers(target->sections()), std::vector<std::string> {});
    EXPECT_EQ(identifiers(barrel->componentSections()), std::vector<std::string> { "target" });

    // Not flattened, the sub-sections follow the target's own.
    const auto second = section("second", { component("d") }, { section("inner") });
    const auto other = section("other-target", {}, { section("kept") });
    barrel->setComponentSections(std::vector { second, other });
    // Here both booleans are false, where the flattening call above passed true for both; the
    // removed section's own component still moves over.
    BarrelComponentSections::removeComponentSection(*barrel, *second, false, other, false, center);
    EXPECT_EQ(identifiers(other->components()), std::vector<std::string> { "d" });
    // The moved sub-section is appended after the target's existing "kept".
    EXPECT_EQ(identifiers(other->sections()), (std::vector<std::string> { "kept", "inner" }));
}

TEST_F(ComponentSectionModelUpdatesTest, ASectionWhoseParentIsGoneIsLookedForAtTheTopLevel)
{
    auto parent = section("parent");
    const auto child = section("child");
    parent->setSections(std::vector { child });
    // This top-level "child" is a different object from the one under parent; only their
    // identifiers match.
    barrel->setComponentSections(std::vector { section("child"), section("other") });
    // Releasing the last owner of parent leaves child without a live parent. Removal then searches
    // the top level by identifier, finds the other "child" at index 0, and removes it.
    parent.reset();
    EXPECT_EQ(BarrelComponentSections::removeComponentSection(
                  *barrel, *child, true, nullptr, false, center),
        std::size_t(0));
    EXPECT_EQ(identifiers(barrel->componentSections()), std::vector<std::string> { "other" });
}

TEST_F(ComponentSectionModelUpdatesTest, MovingASectionIntoItselfOrItsOwnSubSectionIsRefused)
{
    const auto inner = section("inner");
    const auto outer = section("outer", {}, { inner });
    const auto other = section("other");
    barrel->setComponentSections(std::vector { outer, other });
    // Moving outer under its own child inner, and then under itself, both return false; the tree
    // stays as it was and nothing is posted.
    EXPECT_FALSE(
        BarrelComponentSections::moveComponentSections(*barrel, { { outer, 0, inner } }, center));
    EXPECT_FALSE(
        BarrelComponentSections::moveComponentSections(*barrel, { { outer, 0, outer } }, center));
    EXPECT_EQ(
        identifiers(barrel->componentSections()), (std::vector<std::string> { "outer", "other" }));
    EXPECT_EQ(identifiers(outer->sections()), std::vector<std::string> { "inner" });
    EXPECT_TRUE(posted.empty());

    // A nested move still announces the (empty) top level once, then the new parent.
    EXPECT_TRUE(
        BarrelComponentSections::moveComponentSections(*barrel, { { inner, 0, other } }, center));
    EXPECT_EQ(identifiers(outer->sections()), std::vector<std::string> {});
    EXPECT_EQ(identifiers(other->sections()), std::vector<std::string> { "inner" });
    // The barrel posts a type-0 notice without an index even though its top-level list did not
    // change. The new parent then posts type 1 at index 0.
    EXPECT_EQ(changes({}),
        (std::vector<std::string> { "BarrelComponentSections 0", "ComponentSectionSections 1@0" }));
}

TEST_F(ComponentSectionModelUpdatesTest, ComponentsKeepTheirVariantOnlyUnderASectionWithOne)
{
    struct Case
    {
        const char* name;
        bool topHasVariant;
        bool intoNested;
        bool keeps;
    };
    // The table pairs whether the top section holds a variant with whether the target is that
    // section or its sub-section; keeping follows only the top section's variant.
    const Case cases[] = {
        { "top-level section with a variant", true, false, true },
        { "sub-section of one with a variant", true, true, true },
        { "section without a variant", false, false, false },
        { "sub-section of one without", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Posted is cleared per case, so the variant-notice count below covers only that case's
        // move.
        posted.clear();
        const auto moved = component("moved");
        moved->setVariant(componentVariant("size", "S"));
        const auto from = section("from", { moved });
        const auto nested = section("nested");
        const auto top = section("top", {}, { nested });
        // Fresh sections are installed each round, so only the barrel object itself carries over
        // between cases.
        barrel->setComponentSections(std::vector { from, top });
        if (c.topHasVariant)
            top->setVariant(sectionVariant());
        const auto& target = c.intoNested ? nested : top;
        // Index 5 is beyond the target's empty component list, yet the component still becomes its
        // only child.
        BarrelComponentSections::moveComponents(*barrel, { { moved, 5 } }, *target, center);
        EXPECT_EQ(identifiers(target->components()), std::vector<std::string> { "moved" });
        EXPECT_EQ(identifiers(from->components()), std::vector<std::string> {});
        EXPECT_EQ(moved->variant() != nullptr, c.keeps);
        const auto list = changes({});
        // A dropped variant produces exactly one "Component variant" notice; a kept one produces
        // none.
        EXPECT_EQ(std::count(list.begin(), list.end(), "Component variant"), c.keeps ? 0 : 1);
    }
}

TEST_F(ComponentSectionModelUpdatesTest,
    OnlyTopLevelSectionsCarryAVariantAndRemovingItClearsTheirComponents)
{
    const auto a = component("a");
    const auto b = component("b");
    a->setVariant(componentVariant("size", "S"));
    const auto nested = section("nested", { b });
    const auto top = section("top", { a }, { nested });
    barrel->setComponentSections(std::vector { top });
    // A sub-section may not take a variant: the call returns false and nested stays without one.
    EXPECT_FALSE(
        BarrelComponentSections::updateVariant(*barrel, *nested, sectionVariant(), center));
    EXPECT_FALSE(nested->variant());
    // Clearing the top section's variant also clears a's variant. Each component under the
    // section, including b in the nested section, gets a variant notice, and these come before the
    // section's own notice.
    EXPECT_TRUE(BarrelComponentSections::updateVariant(*barrel, *top, nullptr, center));
    EXPECT_FALSE(a->variant());
    EXPECT_EQ(changes({ { a.get(), "a" }, { b.get(), "b" }, { top.get(), "top" } }),
        (std::vector<std::string> {
            "Component(a) variant", "Component(b) variant", "ComponentSection(top) variant" }));
}

TEST_F(ComponentSectionModelUpdatesTest, VariantValuesAreAddedReplacedAndRemoved)
{
    const auto a = component("a");
    const auto nested = section("nested", { a });
    const auto top = section("top", {}, { nested });
    using ComponentSections::updateComponentVariantValue;
    // A component in a sub-section qualifies; renaming through the top section does not.
    EXPECT_TRUE(updateComponentVariantValue(*top, a, "size", "S", center));
    EXPECT_FALSE(ComponentSections::updateComponentName(*top, *a, "A", center));
    EXPECT_TRUE(updateComponentVariantValue(*top, a, "color", "Red", center));
    ASSERT_TRUE(a->variant());
    EXPECT_EQ(a->variant()->properties().size(), 2u);
    EXPECT_TRUE(updateComponentVariantValue(*top, a, "size", std::nullopt, center));
    EXPECT_EQ(a->variant()->properties().size(), 1u);
    // Removing a property the variant no longer has changes nothing and returns false.
    EXPECT_FALSE(updateComponentVariantValue(*top, a, "size", std::nullopt, center));
    // Removing the value of the only property drops the whole variant.
    EXPECT_TRUE(updateComponentVariantValue(*top, a, "color", std::nullopt, center));
    EXPECT_FALSE(a->variant());
    // A component that is nowhere under top is refused.
    EXPECT_FALSE(updateComponentVariantValue(*top, component("stranger"), "size", "S", center));
}

TEST_F(ComponentSectionModelUpdatesTest, ComponentsOfOneUploadKeepTheUploadsOrder)
{
    // Tags a component with request properties made of the given request text and index;
    // components sharing a request are grouped and ordered by that index.
    const auto tagged
        = [](const std::string& identifier, const std::string& request, std::int64_t index) {
              auto made = component(identifier);
              made->setRequestProperties(
                  Quendle::VersionCollection::RequestProperties { request, index });
              return made;
          };
    // The target starts with an untagged component and an "upload" component at index 3.
    const auto target = section("target", { component("old"), tagged("u3", "upload", 3) });
    // u1 is placed before u3 because its upload index 1 is lower. plain and the component of
    // another request follow after the existing ones, in the order given.
    ComponentSections::addComponents(*target,
        { tagged("u1", "upload", 1), component("plain"), tagged("other", "another", 0) }, true,
        center);
    EXPECT_EQ(identifiers(target->components()),
        (std::vector<std::string> { "old", "u1", "u3", "plain", "other" }));

    // Nothing found is nothing removed, without a notice.
    posted.clear();
    // A component found nowhere in target gives nullopt and posts nothing.
    EXPECT_EQ(ComponentSections::removeComponents(*target, { component("nowhere") }, true, center),
        std::nullopt);
    EXPECT_TRUE(posted.empty());
}

TEST_F(ComponentSectionModelUpdatesTest, MergingARecordTakesItsVariantNameAndComponentValues)
{
    const auto a = component("a");
    a->setVariant(componentVariant("size", "S"));
    const auto b = component("b");
    const auto nested = section("nested", { b });
    const auto top = section("top", { a }, { nested });
    top->setVariant(sectionVariant());
    barrel->setComponentSections(std::vector { top });

    Quendle::ComponentSection::Partial other;
    other.identifier = Identifier("else");
    // A record whose identifier differs from the section's is refused without any notice.
    EXPECT_FALSE(BarrelComponentSections::mergeComponentSection(*barrel, *top, other, center));
    EXPECT_TRUE(posted.empty());

    // Into a nested section: its variant stays, the components' values are taken.
    Quendle::Component::Partial bRecord;
    bRecord.identifier = Identifier("b");
    bRecord.variant = componentVariant("size", "L");
    Quendle::ComponentSection::Partial nestedRecord;
    nestedRecord.identifier = Identifier("nested");
    nestedRecord.name = "nested";
    nestedRecord.components = std::vector { bRecord };
    // The record's name equals the nested section's current name. Only b's variant notice appears:
    // b takes the record's value "L" in place of "S".
    EXPECT_TRUE(
        BarrelComponentSections::mergeComponentSection(*barrel, *nested, nestedRecord, center));
    ASSERT_TRUE(b->variant());
    EXPECT_EQ(b->variant()->properties().front()->value(), "L");
    EXPECT_EQ(changes({ { b.get(), "b" } }), std::vector<std::string> { "Component(b) variant" });

    // A record without a variant takes the top section's away, and its components' values.
    posted.clear();
    Quendle::ComponentSection::Partial topRecord;
    topRecord.identifier = Identifier("top");
    topRecord.name = "Top";
    // This record has no variant and no components, so the top section loses its variant and both
    // a and b lose theirs. The notices come in order: the two components, then the section's
    // variant, then its name, since "Top" differs from "top".
    EXPECT_TRUE(BarrelComponentSections::mergeComponentSection(*barrel, *top, topRecord, center));
    EXPECT_FALSE(top->variant());
    EXPECT_FALSE(a->variant());
    EXPECT_FALSE(b->variant());
    EXPECT_EQ(top->name(), "Top");
    EXPECT_EQ(changes({ { top.get(), "top" } }),
        (std::vector<std::string> { "Component variant", "Component variant",
            "ComponentSection(top) variant", "ComponentSection(top) name" }));
}

TEST_F(ComponentSectionModelUpdatesTest, ReplacingTheContentBuildsGroupsOfLoadedComponents)
{
    const auto a = component("a");
    const auto b = component("b");
    const auto c = component("c");
    const auto d = component("d");
    const auto e = component("e");
    // The target starts with five components and a sub-section "old-group", which the replacement
    // must drop.
    const auto target = section("target", { a, b, c, d, e }, { section("old-group") });
    // z belongs to another section; the test checks that a group in the content cannot pull it
    // away.
    const auto elsewhere = section("elsewhere", { component("z") });
    barrel->setComponentSections(std::vector { target, elsewhere });

    const auto record = [](const std::string& identifier) {
        Quendle::Component::Partial made;
        made.identifier = Identifier(identifier);
        return made;
    };
    const auto group = [&](const std::string& identifier, std::optional<std::string> name,
                           std::vector<std::string> members) {
        Quendle::ComponentSection::Partial made;
        made.identifier = Identifier(identifier);
        made.name = std::move(name);
        std::vector<Quendle::Component::Partial> listed;
        for (const auto& member : members)
            listed.push_back(record(member));
        made.components = listed;
        return made;
    };
    Quendle::ComponentSection::Partial content;
    content.identifier = Identifier("target");
    // "unknown" matches no component of the target and does not appear in the result.
    content.components = std::vector { record("e"), record("unknown") };
    content.sections = std::vector { group("g1", "One", { "a", "b" }),
        group("g2", "Two", { "c", "d" }), group("g3", std::nullopt, { "z" }) };
    // Group members are taken only from the target's own components: g1 and g2 are built from a
    // through d, while g3 lists only z and is not created.
    EXPECT_TRUE(
        BarrelComponentSections::replaceComponentSectionContent(*barrel, *target, content, center));
    EXPECT_EQ(identifiers(target->components()), std::vector<std::string> { "e" });
    ASSERT_EQ(identifiers(target->sections()), (std::vector<std::string> { "g1", "g2" }));
    EXPECT_EQ(identifiers(target->sections()->at(0)->components()),
        (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(identifiers(elsewhere->components()), std::vector<std::string> { "z" });
    const auto list = changes({ { target.get(), "target" } });
    // The replacement ends with a type-0 notice, without an index, for the target's sub-sections.
    EXPECT_EQ(list.back(), "ComponentSectionSections(target) 0");
}

} // namespace
