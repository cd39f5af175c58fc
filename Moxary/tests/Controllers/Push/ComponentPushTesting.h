/*
 * Provides the fixture and helpers shared by the component push tests. load decodes the project
 * and, optionally, a styleguide and registers them under the personal source. push dispatches one
 * event, then walks every barrel with expectSoundGraph and reports any index that watchIndexes
 * recorded. componentJson and barrelJson build minimal payloads. sectionAt and identifiers turn
 * the model back into strings for comparison.
 */
#pragma once

// A loaded project and styleguide decoded from JSON, a push environment over controllers of the
// test's own, events sent through the dispatcher, and after each event a check that the model's
// graph still holds together.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Controllers/Styles/SpacingSection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Moxary/tests/Support/NotificationRecorder.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Moxary::Testing::ComponentPush {

// extra is spliced in just before the closing brace, so it must start with a comma.
// componentJson("a1") gives
// {"_id":"a1","name":"a1","latestVersion":{"_id":"v-a1","snapshot":{"_id":"sn","width":10,"height":20}}}.
inline std::string componentJson(const std::string& identifier, const std::string& extra = {})
{
    return R"({"_id":")" + identifier + R"(","name":")" + identifier
        + R"(","latestVersion":{"_id":"v-)" + identifier
        + R"(","snapshot":{"_id":"sn","width":10,"height":20}})" + extra + "}";
}

// extra is appended after a comma only when it is non-empty, so an empty string yields a barrel
// with just identifier, name, creation time and no users.
inline std::string barrelJson(const std::string& identifier, const std::string& extra)
{
    return R"({"_id":")" + identifier
        + R"(","name":"Barrel","created":"2023-04-05T06:07:08.009Z","users":[])"
        + (extra.empty() ? std::string() : "," + extra) + "}";
}

// Decodes the JSON root straight into a shared pointer of the requested barrel type.
template <class T> std::shared_ptr<T> decodeBarrel(const std::string& json)
{
    const Quendle::JsonDocument document(json);
    return document.root().decode<std::shared_ptr<T>>();
}

// Every section of a list, at any depth, by the identifier path it has now.
inline std::shared_ptr<Quendle::ComponentSection> sectionAt(
    const Quendle::Barrel& barrel, const std::string& path)
{
    // The section is found by comparing identifierPathComponent with the slash path the tests use,
    // such as "A/B/C". The first match is returned, and null when none matches, so tests can use
    // this to assert that a section is gone.
    for (const auto& section : BarrelComponentSections::allComponentSections(barrel)) {
        if (section->identifierPathComponent() == path)
            return section;
    }
    return nullptr;
}

// An absent list yields an empty vector, so tests treat an absent list and an empty one alike.
inline std::vector<std::string> identifiers(const std::optional<Quendle::ComponentSection::Sections>& sections)
{
    std::vector<std::string> result;
    if (sections) {
        for (const auto& section : *sections)
            result.push_back(section->identifier().rawValue);
    }
    return result;
}

inline std::vector<std::string> identifiers(
    const std::optional<Quendle::ComponentSection::Components>& components)
{
    std::vector<std::string> result;
    if (components) {
        for (const auto& component : *components)
            result.push_back(component->identifier().rawValue);
    }
    return result;
}

class ComponentPushFixture : public ::testing::Test
{
protected:
    // Without styleguide JSON the styleguide stays null, and push and the index observers skip it.
    void load(const std::string& projectJson, const std::string& styleguideJson = {})
    {
        project = decodeBarrel<Quendle::Project>(projectJson);
        barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
        if (!styleguideJson.empty()) {
            styleguide = decodeBarrel<Quendle::Styleguide>(styleguideJson);
            barrels.setStyleguidesBySource({ { BarrelSource::personal(), { styleguide } } });
        }
        watchIndexes();
    }

    // Sends the event as the push channel would, then checks the graph.
    void push(const std::string& name, const std::string& data)
    {
        SCOPED_TRACE(name + " " + data);
        // A dispatch that returns false ends the push here through the fatal assertion, so the
        // graph checks run only after an event that was handled.
        ASSERT_TRUE(dispatchPusherEvent({ name, "private-project@p1", data }, false, nullptr, environment));
        if (project)
            expectSoundGraph(*project);
        if (styleguide)
            expectSoundGraph(*styleguide);
        // gtest builds the streamed message only on failure, so front() is read only when the list
        // is non-empty. The list is never cleared, so one misplaced index fails every later push
        // in the same test too.
        EXPECT_TRUE(misplacedIndexes.empty()) << misplacedIndexes.front();
    }

    // All top-level trees share one seen set, so a section identifier that appears twice anywhere
    // is reported. Spacing tokens must point back to the section that lists them.
    static void expectSoundGraph(const Quendle::Barrel& barrel)
    {
        if (const auto& top = barrel.componentSections()) {
            std::set<std::string> seen;
            for (const auto& section : *top) {
                EXPECT_FALSE(section->parent()) << section->identifier().rawValue << " at the top has a parent";
                expectSoundSection(section, seen);
            }
        }
        if (barrel.spacingSections()) {
            for (const auto& section : *barrel.spacingSections()) {
                for (const auto& token : section->tokens())
                    EXPECT_EQ(token->section().get(), section.get()) << token->identifier().rawValue;
            }
        }
    }

    // Recurses through the sub-sections, checking that each section's components and sub-sections
    // and its variant's properties name it as their holder.
    static void expectSoundSection(
        const std::shared_ptr<Quendle::ComponentSection>& section, std::set<std::string>& seen)
    {
        const std::string identifier = section->identifier().rawValue;
        EXPECT_TRUE(seen.insert(identifier).second) << identifier << " stands twice in the tree";
        // The parent chain ends, and never meets the section again.
        std::set<const Quendle::ComponentSection*> chain { section.get() };
        // Walks up the parent chain and stops at the first pointer met again, so a parent cycle is
        // reported once instead of looping forever.
        for (auto ancestor = section->parent(); ancestor; ancestor = ancestor->parent()) {
            if (!chain.insert(ancestor.get()).second) {
                ADD_FAILURE() << identifier << " is its own ancestor";
                break;
            }
        }
        if (const auto& components = section->components()) {
            for (const auto& component : *components)
                EXPECT_EQ(component->section().get(), section.get())
                    << component->identifier().rawValue << " does not name its holder " << identifier;
        }
        if (const auto& variant = section->variant()) {
            for (const auto& property : variant->properties())
                EXPECT_EQ(property->variant().get(), variant.get()) << property->identifier().rawValue;
        }
        if (const auto& subs = section->sections()) {
            for (const auto& sub : *subs) {
                EXPECT_EQ(sub->parent().get(), section.get())
                    << sub->identifier().rawValue << " does not name its holder " << identifier;
                expectSoundSection(sub, seen);
            }
        }
    }

    // Each insertion's "index" is where its child stands; each removal's lies within the list as
    // it was.
    void watchIndexes()
    {
        // count is the list's size after the change. An insertion passes for index 0 to count-1,
        // and when the notification carries a child, the list must hold that child at index. Any
        // other change type passes for index 0 to count: removing the last of three items leaves
        // two, and index 2 passes.
        const auto check = [this](const Notification& notification, std::size_t count,
                               const std::function<const void*(std::size_t)>& at) {
            const auto type = ModelChangeNotification::changeType(notification);
            const auto& info = notification.userInfo;
            // Notifications without a change type or an index are not checked.
            if (!type || !info.contains(ModelChangeNotification::indexKey))
                return;
            const qint64 index = info.value(ModelChangeNotification::indexKey).toLongLong();
            const void* child = info.value(ModelChangeNotification::childKey).value<const void*>();
            const bool inside = *type == ChangeType::insert
                ? index >= 0 && std::size_t(index) < count && (!child || at(std::size_t(index)) == child)
                : index >= 0 && std::size_t(index) <= count;
            if (!inside)
                misplacedIndexes.push_back(notification.name.toStdString() + " @" + std::to_string(index)
                    + " in a list of " + std::to_string(count));
        };
        const auto observe = [this](const QString& name, auto list) {
            center.addObserver(name, nullptr, nullptr, [list](const Notification& notification) { list(notification); });
        };
        // Maps the sender to the project or the styleguide. Any other sender gives null, and the
        // observer then skips the check.
        const auto barrelOf = [this](const void* object) -> Quendle::Barrel* {
            if (project && object == project.get())
                return project.get();
            if (styleguide && object == styleguide.get())
                return styleguide.get();
            return nullptr;
        };
        // Searches every section of both barrels by pointer, so a sender that is no longer in a
        // tree yields null and is not checked.
        const auto sectionOf = [this](const void* object) -> std::shared_ptr<Quendle::ComponentSection> {
            for (const auto* barrel : { static_cast<Quendle::Barrel*>(project.get()),
                     static_cast<Quendle::Barrel*>(styleguide.get()) }) {
                if (!barrel)
                    continue;
                for (const auto& section : BarrelComponentSections::allComponentSections(*barrel)) {
                    if (section.get() == object)
                        return section;
                }
            }
            return nullptr;
        };
        // Adapts any list of shared pointers to check by giving its size and a lookup of the raw
        // pointer at an index.
        const auto listCheck = [check](const Notification& notification, const auto& list) {
            check(notification, list.size(), [&list](std::size_t index) -> const void* { return list[index].get(); });
        };
        observe(BarrelNotification::componentSectionsDidChange, [=](const Notification& n) {
            if (auto* barrel = barrelOf(n.object); barrel && barrel->componentSections())
                listCheck(n, *barrel->componentSections());
        });
        observe(BarrelNotification::colorsDidChange, [=](const Notification& n) {
            if (auto* barrel = barrelOf(n.object); barrel && barrel->colors)
                listCheck(n, *barrel->colors);
        });
        observe(BarrelNotification::textStylesDidChange, [=](const Notification& n) {
            if (auto* barrel = barrelOf(n.object); barrel && barrel->textStyles)
                listCheck(n, *barrel->textStyles);
        });
        observe(ComponentNotification::componentSectionSectionsDidChange, [=](const Notification& n) {
            if (const auto section = sectionOf(n.object); section && section->sections())
                listCheck(n, *section->sections());
        });
        observe(ComponentNotification::componentSectionComponentsDidChange, [=](const Notification& n) {
            if (const auto section = sectionOf(n.object); section && section->components())
                listCheck(n, *section->components());
        });
        observe(ComponentNotification::variantPropertiesDidChange, [=](const Notification& n) {
            // The sender is cast directly to a variant without any lookup, unlike the barrel and
            // section observers.
            const auto* variant = static_cast<const Quendle::ComponentSection::Variant*>(n.object);
            listCheck(n, variant->properties());
        });
    }

    // Members are initialized in declaration order, so the center comes first, and the environment
    // follows the controllers it holds.
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    PushEnvironment environment { barrels, organizations, center };
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::Styleguide> styleguide;
    // Filled by the observers from watchIndexes and read by push.
    std::vector<std::string> misplacedIndexes;
};

} // namespace Moxary::Testing::ComponentPush
