/*
 * Applies pushed component-annotation events to a loaded project. Each event kind decodes its body
 * with its own type and reaches the barrel through PushedChanges::withBarrel; withProject drops
 * events whose barrel is not a Quendle::Project or whose annotation list is not loaded. Every kind
 * except creation goes on through withAnnotation, which also drops events naming an annotation the
 * list lacks. The model changes and their notifications go through ProjectComponentAnnotations
 * with the environment's NotificationCenter.
 */
#include "PusherController+ComponentAnnotationEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Project+ComponentAnnotationModelUpdates.h>

#include <Quendle/Annotation.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::ComponentAnnotation;
using AnnotationPointer = std::shared_ptr<ComponentAnnotation>;

// Linear search by identifier that skips null entries and returns the first match. It returns null
// when the list is not loaded, no identifier was sent, or nothing matches.
AnnotationPointer findAnnotation(
    const Quendle::Project& project, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& annotations = project.componentAnnotations();
    if (!annotations || !identifier)
        return nullptr;
    const auto found = std::find_if(annotations->cbegin(), annotations->cend(),
        [&identifier](const auto& annotation) { return annotation && annotation->identifier() == *identifier; });
    return found == annotations->cend() ? nullptr : *found;
}

// Decodes with the body type and finds the project with a loaded list of component annotations;
// they belong to projects only.
template <class Body, class Apply>
void withProject(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    PushedChanges::withBarrel<Body>(event, environment, false,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            // dynamic_cast yields null for barrels that are not projects, so events for those are
            // ignored without a change.
            auto* project = dynamic_cast<Quendle::Project*>(&barrel);
            if (project && project->componentAnnotations())
                apply(data, *project);
        });
}

// The same for the events about the annotation "catid" names.
template <class Body, class Apply>
void withAnnotation(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    // The body's PusherEventData must carry parameters.componentAnnotationIdentifier; an
    // identifier absent from the project's list ends the event with no change.
    withProject<Body>(event, environment, [&](const PusherEventData<Body>& data, Quendle::Project& project) {
        if (const auto annotation = findAnnotation(project, data.parameters.componentAnnotationIdentifier))
            apply(data, project, *annotation);
    });
}

} // namespace

// Relies on ComponentAnnotationEventKind and componentAnnotationEventNames keeping one order, so a
// new kind needs its name at the same position.
std::optional<ComponentAnnotationEventKind> componentAnnotationEventKind(std::string_view name)
{
    return lookUpEventName<ComponentAnnotationEventKind>(componentAnnotationEventNames, name);
}

void handleComponentAnnotationEvent(ComponentAnnotationEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    using Kind = ComponentAnnotationEventKind;
    using Partial = ComponentAnnotation::Partial;
    // Taken by reference once so every case's lambda posts to the same center.
    NotificationCenter& center = environment.center;
    switch (kind) {
    case Kind::createComponentAnnotation:
        // A null decoded annotation is ignored.
        return withProject<AnnotationPointer>(event, environment,
            [&](const PusherEventData<AnnotationPointer>& data, Quendle::Project& project) {
                // An annotation the project lists already is the echo of its creation.
                if (!data.body || findAnnotation(project, data.body->identifier()))
                    return;
                // The new annotation is appended: with 3 annotations loaded it goes in at position
                // 3.
                ProjectComponentAnnotations::insertComponentAnnotation(project, data.body,
                    qsizetype(project.componentAnnotations()->size()), center);
            });
    case Kind::updateComponentAnnotationCoordinate:
        return withAnnotation<Partial>(event, environment,
            [&](const PusherEventData<Partial>& data, Quendle::Project& project, ComponentAnnotation& annotation) {
                // Both coordinates go over as decoded, without a presence check, tagged
                // ChangeSource::push.
                ProjectComponentAnnotations::updateComponentAnnotation(
                    project, annotation, data.body.x, data.body.y, ChangeSource::push, true, center);
            });
    case Kind::updateComponentAnnotationText:
        return withAnnotation<Partial>(event, environment,
            [&](const PusherEventData<Partial>& data, Quendle::Project& project, ComponentAnnotation& annotation) {
                // A body without text leaves the text alone.
                if (data.body.text)
                    ProjectComponentAnnotations::updateComponentAnnotationText(
                        project, annotation, *data.body.text, center);
            });
    case Kind::updateComponentAnnotationType:
        return withAnnotation<Partial>(event, environment,
            [&](const PusherEventData<Partial>& data, Quendle::Project& project, ComponentAnnotation& annotation) {
                // The decoded kindIdentifier is passed as it stands.
                ProjectComponentAnnotations::updateComponentAnnotationKind(
                    project, annotation, data.body.kindIdentifier, center);
            });
    case Kind::unlinkComponentAnnotation:
        return withAnnotation<std::shared_ptr<Quendle::Annotation>>(event, environment,
            [&](const PusherEventData<std::shared_ptr<Quendle::Annotation>>& data, Quendle::Project& project,
                ComponentAnnotation& annotation) {
                // Unlinking needs the screen named by screenIdentifier, found in the project's
                // screensByIdentifier map, and a decoded plain annotation.
                const auto& identifier = data.parameters.screenIdentifier;
                const auto& screens = project.screensByIdentifier();
                if (!identifier || !screens || !data.body)
                    return;
                const auto screen = screens->find(*identifier);
                // A missing or null screen entry drops the event.
                if (screen == screens->end() || !screen->second)
                    return;
                ProjectComponentAnnotations::replaceComponentAnnotation(
                    project, annotation, data.body, *screen->second, center);
            });
    case Kind::deleteComponentAnnotation:
        // The body carries nothing; only the annotation identifier parameter matters.
        return withAnnotation<EmptyDataBody>(event, environment,
            [&](const auto&, Quendle::Project& project, ComponentAnnotation& annotation) {
                ProjectComponentAnnotations::removeComponentAnnotation(project, annotation, center);
            });
    case Kind::deleteComponentAnnotationType:
        return withAnnotation<EmptyDataBody>(event, environment,
            [&](const auto&, Quendle::Project& project, ComponentAnnotation& annotation) {
                // Clears the kind by passing std::nullopt through the same call the type update
                // uses with a decoded identifier.
                ProjectComponentAnnotations::updateComponentAnnotationKind(
                    project, annotation, std::nullopt, center);
            });
    }
}

} // namespace Moxary
