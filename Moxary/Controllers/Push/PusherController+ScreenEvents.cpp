/*
 * Applies pushed screen creation, deletion and updates to a loaded project. handleScreenEvent
 * sends each kind from the family's name table to one local function. That function decodes the
 * event and finds the project (and, for deletion and updates, the screen) through the screen-flow
 * helpers. It then calls the project's model updates with the environment's center. An event whose
 * data or target can't be found is ignored.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+ScreenEvents.h"
#include "PusherEventDecoding.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Components/Project+VariantGroupModelUpdates.h>
#include <Moxary/Controllers/Screens/Project+ScreenModelUpdates.h>
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

namespace Moxary {

namespace {

void createScreen(const PusherEvent& event, const PushEnvironment& environment)
{
    auto data = decodeEventData<std::shared_ptr<Quendle::Screen>>(event);
    if (!data || !data->body)
        return;
    const auto& parameters = data->parameters;
    const auto project = ScreenFlowPush::project(parameters, environment);
    if (!project)
        return;
    const auto& screen = data->body;
    // The screen gets request properties only when the request identifier and the index are both
    // present; if either is missing, it is added without them.
    if (parameters.requestIdentifier && parameters.index)
        screen->setRequestProperties(Quendle::VersionCollection::RequestProperties {
            *parameters.requestIdentifier, *parameters.index });
    addScreens(*project, { screen }, nullptr, std::nullopt, true, environment.center);

    // Only an event that names a variant group by index and identifier goes on to place the
    // screen's group; otherwise adding the screen is the whole change.
    if (!parameters.variantGroupIndex || !parameters.variantGroupIdentifier)
        return;
    const auto group = screen->variantGroup();
    if (!group)
        return;
    // Only the group's first member gets request properties, built from the event's request
    // identifier and its variant group index.
    if (!group->screens.empty() && group->screens.front())
        group->screens.front()->requestProperties
            = Quendle::VariantGroupScreen::RequestProperties { parameters.requestIdentifier,
                  *parameters.variantGroupIndex };
    // If the project already lists a group under the pushed identifier, the pushed group's screens
    // are inserted into it at position 0; an unknown group is added whole.
    if (const auto existing = ScreenFlowPush::firstWithIdentifier(
            project->variantGroups(), parameters.variantGroupIdentifier)) {
        insertVariantGroupScreens(*project, group->screens, existing, 0, true, environment.center);
    } else {
        addVariantGroup(*project, group, environment.center);
    }
}

void deleteScreen(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = ScreenFlowPush::screenTarget<EmptyDataBody>(event, environment);
    if (!target)
        return;
    const auto& [data, project, screen] = *target;
    removeScreens(*project, { screen }, ChangeSource::push, true, environment.center);
    const auto group = screen->variantGroup();
    if (!group)
        return;
    // After the screen is removed from the project, its entry in its variant group goes too, but
    // only the first member whose identifier matches is removed.
    for (const auto& member : group->screens) {
        if (member && member->identifier == screen->identifier()) {
            removeVariantGroupScreens(*project, { member }, group, environment.center);
            return;
        }
    }
}

void updateScreen(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = ScreenFlowPush::screenTarget<Quendle::Screen::Partial>(event, environment);
    if (!target)
        return;
    const auto& [data, project, screen] = *target;
    // Each field of the partial body is applied only when present, so an event that carries only a
    // name leaves the description as it is.
    if (data.body.name)
        setName(*project, *screen, *data.body.name, environment.center);
    if (data.body.description)
        setDescription(*project, *screen, *data.body.description, environment.center);
}

} // namespace

std::optional<ScreenEventKind> screenEventKind(std::string_view name)
{
    return lookUpEventName<ScreenEventKind>(screenEventNames, name);
}

void handleScreenEvent(
    ScreenEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case ScreenEventKind::createScreenV3:
        return createScreen(event, environment);
    case ScreenEventKind::deleteScreen:
        return deleteScreen(event, environment);
    case ScreenEventKind::updateScreen:
        return updateScreen(event, environment);
    }
}

} // namespace Moxary
