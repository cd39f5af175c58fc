/*
 * Applies pushed variant-group events to loaded projects. handleVariantGroupEvent picks a body
 * type for each kind and hands a lambda to withProject or withGroup. These decode the event
 * through PushedChanges::withBarrel, keep only barrels that are projects and, for withGroup, only
 * a group the project lists under the event's "vgid". The lambdas then check the body's optional
 * fields and call the project model-update functions with the environment's notification center.
 * An event whose data, project, group or needed field is missing changes nothing.
 */
#include "PusherController+VariantGroupEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Project+VariantGroupModelUpdates.h>
#include <Moxary/Controllers/Screens/Project+ScreenModelUpdates.h>

#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::VariantGroup;
using GroupPointer = std::shared_ptr<VariantGroup>;

// Both keys are required. Only the first screen identifier is read, and it names the screen to
// move to index.
struct UpdateVariantGroupScreensOrderBody
{
    std::vector<Quendle::Identifier> screenIdentifiers;
    std::int64_t index = 0;

    static UpdateVariantGroupScreensOrderBody decode(const Quendle::Decoder& decoder)
    {
        auto identifiers = decoder.decode<std::vector<Quendle::Identifier>>("screenIds");
        return { std::move(identifiers), decoder.decode<std::int64_t>("index") };
    }
};

// Returns none when the project has no loaded group list or no identifier was given; null entries
// in the list are skipped.
GroupPointer findGroup(const Quendle::Project& project, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& groups = project.variantGroups();
    if (!groups || !identifier)
        return nullptr;
    const auto found = std::find_if(groups->cbegin(), groups->cend(),
        [&identifier](const auto& group) { return group && group->identifier == *identifier; });
    return found == groups->cend() ? nullptr : *found;
}

// Looks only among the screens loaded into the project's map; a screen that is not loaded gives
// null.
std::shared_ptr<Quendle::Screen> loadedScreen(
    const Quendle::Project& project, const Quendle::Identifier& identifier)
{
    const auto& screens = project.screensByIdentifier();
    if (!screens)
        return nullptr;
    const auto found = screens->find(identifier);
    return found == screens->end() ? nullptr : found->second;
}

// Decodes with the body type and finds the project; variant groups belong to projects only.
template <class Body, class Apply>
void withProject(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    PushedChanges::withBarrel<Body>(event, environment, false,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            // Styleguides get through withBarrel but fail this cast and are skipped.
            auto* project = dynamic_cast<Quendle::Project*>(&barrel);
            if (project)
                apply(data, *project);
        });
}

// The same for the events about the group "vgid" names.
template <class Body, class Apply>
void withGroup(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    withProject<Body>(event, environment, [&](const PusherEventData<Body>& data, Quendle::Project& project) {
        if (const auto group = findGroup(project, data.parameters.variantGroupIdentifier))
            apply(data, project, group);
    });
}

} // namespace

std::optional<VariantGroupEventKind> variantGroupEventKind(std::string_view name)
{
    return lookUpEventName<VariantGroupEventKind>(variantGroupEventNames, name);
}

void handleVariantGroupEvent(VariantGroupEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    switch (kind) {
    case VariantGroupEventKind::createVariantGroup:
        return withProject<GroupPointer>(event, environment,
            [&](const PusherEventData<GroupPointer>& data, Quendle::Project& project) {
                // A group the project lists already is the echo of its creation.
                if (!data.body || findGroup(project, data.body->identifier))
                    return;
                addVariantGroup(project, data.body, center);
            });
    case VariantGroupEventKind::addScreensToVariantGroup:
        return withGroup<VariantGroup::Partial>(event, environment,
            [&](const PusherEventData<VariantGroup::Partial>& data, Quendle::Project& project,
                const GroupPointer& group) {
                // Nothing happens when the body lists no screens.
                if (data.body.screens)
                    insertVariantGroupScreens(project, *data.body.screens, group, 0, true, center);
            });
    case VariantGroupEventKind::updateVariantGroupName:
        return withGroup<VariantGroup::Partial>(event, environment,
            [&](const PusherEventData<VariantGroup::Partial>& data, Quendle::Project&,
                const GroupPointer& group) {
                if (data.body.name)
                    updateVariantGroupName(*group, *data.body.name, center);
            });
    case VariantGroupEventKind::removeScreenFromVariantGroup:
        return withGroup<EmptyDataBody>(event, environment,
            [&](const PusherEventData<EmptyDataBody>& data, Quendle::Project& project,
                const GroupPointer& group) {
                const auto& screen = data.parameters.screenIdentifier;
                if (!screen)
                    return;
                // Only the first group entry with that screen identifier is removed; a screen that
                // is not in the group leaves the event without effect.
                const auto member = std::find_if(group->screens.cbegin(), group->screens.cend(),
                    [&screen](const auto& listed) { return listed && listed->identifier == *screen; });
                if (member != group->screens.cend())
                    removeVariantGroupScreens(project, { *member }, group, center);
            });
    case VariantGroupEventKind::updateVariantGroupScreenVariantName:
        return withGroup<VariantGroup::Screen::Partial>(event, environment,
            [&](const PusherEventData<VariantGroup::Screen::Partial>& data, Quendle::Project& project,
                const GroupPointer& group) {
                const auto& identifier = data.parameters.screenIdentifier;
                if (!identifier || !data.body.variantName)
                    return;
                // The new variant name is applied only to a screen loaded into the project; the
                // group is passed along to updateVariantName.
                if (const auto screen = loadedScreen(project, *identifier))
                    updateVariantName(*screen, *data.body.variantName, *group, center);
            });
    case VariantGroupEventKind::updateVariantGroupScreensOrder:
        return withGroup<UpdateVariantGroupScreensOrderBody>(event, environment,
            [&](const PusherEventData<UpdateVariantGroupScreensOrderBody>& data,
                Quendle::Project& project, const GroupPointer& group) {
                if (data.body.screenIdentifiers.empty())
                    return;
                const auto& first = data.body.screenIdentifiers.front();
                // The source offset is where the first listed screen sits in the group. For
                // example, screenIds [C] in a group [A, B, C] gives offset 2, and the target is
                // index after PushedChanges::clampedPosition has clamped it against the group's
                // size of 3.
                const auto member = std::find_if(group->screens.cbegin(), group->screens.cend(),
                    [&first](const auto& listed) { return listed && listed->identifier == first; });
                if (member == group->screens.cend())
                    return;
                moveVariantGroupScreen(project, qsizetype(member - group->screens.cbegin()),
                    qsizetype(PushedChanges::clampedPosition(data.body.index, group->screens.size())),
                    group, center);
            });
    case VariantGroupEventKind::deleteVariantGroup:
        return withGroup<VariantGroup::Partial>(event, environment,
            [&](const PusherEventData<VariantGroup::Partial>& data, Quendle::Project& project,
                const GroupPointer& group) {
                if (!data.body.screens)
                    return;
                // The screens are looked up before the group is removed. Only listed screens that
                // are loaded into the project are collected, and null or unknown entries are
                // skipped.
                std::vector<std::shared_ptr<Quendle::Screen>> screens;
                for (const auto& member : *data.body.screens) {
                    if (!member)
                        continue;
                    if (auto screen = loadedScreen(project, member->identifier))
                        screens.push_back(std::move(screen));
                }
                removeVariantGroups(project, { group }, center);
                // Deleting a group also deletes the screens the body listed, marked as coming from
                // a push.
                removeScreens(project, screens, ChangeSource::push, true, center);
            });
    }
}

} // namespace Moxary
