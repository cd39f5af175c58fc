/*
 * Applies the pushed event that creates a new component version, for project and styleguide
 * barrels alike. The handler decodes the body and lets the shared barrel helper pick the barrel.
 * It then finds the component by identifier and inserts the version. If asked, it moves the
 * component into a named top-level section and replaces its variant, posting a change notification
 * for the variant.
 */
#include "PusherController+ComponentVersionEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Components/ComponentSection+ModelUpdates.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Decoder.h>
#include <Quendle/Version.h>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

// Decoded event body. The version and name are read unconditionally; the source identifier and
// variant only when present.
struct CreateComponentVersionBody
{
    std::shared_ptr<Quendle::Version> version;
    std::string name;
    std::optional<Quendle::Identifier> sourceIdentifier;
    std::shared_ptr<Quendle::Component::Variant> variant;

    static CreateComponentVersionBody decode(const Quendle::Decoder& decoder)
    {
        CreateComponentVersionBody body;
        body.version = decoder.decode<std::shared_ptr<Quendle::Version>>("latestVersion");
        body.name = decoder.decode<std::string>("name");
        body.sourceIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("sourceId");
        // A present variant is moved in; an absent one leaves the field null, and apply then skips
        // the variant step.
        if (auto variant = decoder.decodeIfPresent<std::shared_ptr<Quendle::Component::Variant>>("variant"))
            body.variant = std::move(*variant);
        return body;
    }
};

// Climbs parent links to the section that has no parent, e.g. C under B under A yields A. The set
// of visited sections stops a parent cycle, which yields null, as does a null start.
std::shared_ptr<Quendle::ComponentSection> topOf(std::shared_ptr<Quendle::ComponentSection> section)
{
    std::unordered_set<const Quendle::ComponentSection*> passed;
    while (section && passed.insert(section.get()).second) {
        auto parent = section->parent();
        if (!parent)
            return section;
        section = std::move(parent);
    }
    return nullptr;
}

void apply(const PusherEventData<CreateComponentVersionBody>& data, Quendle::Barrel& barrel,
    NotificationCenter& center)
{
    const auto& identifier = data.parameters.componentIdentifier;
    // Without a component identifier or a decoded version there is nothing to insert, so the event
    // changes nothing.
    if (!identifier || !data.body.version)
        return;
    // The component is searched among all components of the barrel; an unknown identifier drops
    // the event.
    const auto components = BarrelComponentSections::allComponents(barrel);
    const auto found = std::find_if(components.cbegin(), components.cend(),
        [&identifier](const auto& component) { return component && component->identifier() == *identifier; });
    if (found == components.cend())
        return;
    const auto component = *found;
    insertVersion(*component, data.body.version, data.body.name, data.body.sourceIdentifier, 0, center);

    // Only the barrel's direct sections are compared with the path component, and nested sections
    // are not searched. With no match the component stays where it is.
    if (const auto& path = data.parameters.targetComponentSectionIdentifierPathComponent) {
        if (const auto& top = barrel.componentSections()) {
            const auto target = std::find_if(top->cbegin(), top->cend(),
                [&path](const auto& section) { return section && section->identifierPathComponent() == *path; });
            if (target != top->cend())
                BarrelComponentSections::moveComponents(barrel, { { component, 0 } }, **target, center);
        }
    }

    if (!data.body.variant)
        return;
    const auto top = topOf(component->section());
    if (!top)
        return;
    // The variant is set only if the component is still listed below its own root section. A
    // component detached from the tree, or one whose section chain loops, keeps its old variant.
    const auto below = ComponentSections::allComponents(*top);
    if (std::find(below.cbegin(), below.cend(), component) == below.cend())
        return;
    component->setVariant(data.body.variant);
    ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
        QStringList { ComponentKeyPath::variant }, component.get());
}

} // namespace

std::optional<ComponentVersionEventKind> componentVersionEventKind(std::string_view name)
{
    return lookUpEventName<ComponentVersionEventKind>(componentVersionEventNames, name);
}

void handleComponentVersionEvent(ComponentVersionEventKind /*kind*/, const PusherEvent& event, const PushEnvironment& environment)
{
    // Both names run the same steps; the parameters say which barrel changes.
    PushedChanges::withBarrel<CreateComponentVersionBody>(event, environment, false,
        [&](const PusherEventData<CreateComponentVersionBody>& data, Quendle::Barrel& barrel) {
            // Notifications from the insert, move and variant steps all go to the environment's
            // center.
            apply(data, barrel, environment.center);
        });
}

} // namespace Moxary
