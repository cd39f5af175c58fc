/*
 * Applies pushed annotation events to loaded project screens. Each handler decodes the event data
 * and resolves the project barrel named by its parameters. It then finds the screen by identifier
 * and, for changes, the annotation by identifier in that screen's list. When any of these is not
 * loaded, the event is dropped without a word. Creation inserts the pushed record, first removing
 * a listed annotation with the same identifier; the other kinds hand the decoded partial to the
 * screen's annotation operations with the environment's notification center.
 */
#include "PusherController+AnnotationEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Screens/Screen+Annotations.h>

#include <Quendle/Annotation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <algorithm>

namespace Moxary {

namespace {

// The loaded project screen the parameters name; annotations live on project screens only.
std::shared_ptr<Quendle::Screen> targetScreen(const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    // The cast gives null for a barrel that is not a project, such as a styleguide, so such events
    // are ignored.
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(parameters.barrel(environment.barrels));
    // A project whose screen map is not loaded counts as having no screen.
    if (!project || !parameters.screenIdentifier || !project->screensByIdentifier())
        return nullptr;
    const auto& screens = *project->screensByIdentifier();
    const auto found = screens.find(*parameters.screenIdentifier);
    return found == screens.end() ? nullptr : found->second;
}

std::shared_ptr<Quendle::Annotation> listedAnnotation(const Quendle::Screen& screen, const Quendle::Identifier& identifier)
{
    if (!screen.annotations())
        return nullptr;
    const auto& list = *screen.annotations();
    // Null entries are skipped, and the first annotation with the identifier wins.
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const auto& annotation) { return annotation && annotation->identifier() == identifier; });
    return found == list.end() ? nullptr : *found;
}

struct Target
{
    std::shared_ptr<Quendle::Screen> screen;
    std::shared_ptr<Quendle::Annotation> annotation;
};

// The screen and the annotation "atid" names on it; none when either is not loaded.
std::optional<Target> targetAnnotation(const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    const auto screen = targetScreen(parameters, environment);
    if (!screen || !parameters.annotationIdentifier)
        return std::nullopt;
    auto annotation = listedAnnotation(*screen, *parameters.annotationIdentifier);
    if (!annotation)
        return std::nullopt;
    return Target { screen, std::move(annotation) };
}

void createAnnotation(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::Annotation>>(event);
    // A decoded event with an empty body is ignored.
    if (!data || !data->body)
        return;
    const auto screen = targetScreen(data->parameters, environment);
    // When the screen's annotation list is not loaded, nothing is inserted, so a creation never
    // starts a list on its own.
    if (!screen || !screen->annotations())
        return;
    // The creator's own client hears its creation again: the pushed record replaces the listed
    // one instead of standing beside it.
    if (const auto listed = listedAnnotation(*screen, data->body->identifier()))
        removeAnnotation(*screen, *listed, environment.center);
    insertAnnotation(*screen, data->body, environment.center);
}

// Body picks how the event data is decoded. apply runs only when both screen and annotation are
// found, and it gets the decoded body.
template <class Body, class Apply> void changeAnnotation(const PusherEvent& event, const PushEnvironment& environment, Apply apply)
{
    const auto data = decodeEventData<Body>(event);
    if (!data)
        return;
    if (const auto target = targetAnnotation(data->parameters, environment))
        apply(*target->screen, *target->annotation, data->body);
}

} // namespace

std::optional<AnnotationEventKind> annotationEventKind(std::string_view name)
{
    // The lookup relies on annotationEventNames listing the names in enumerator order.
    return lookUpEventName<AnnotationEventKind>(annotationEventNames, name);
}

void handleAnnotationEvent(AnnotationEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    using Partial = Quendle::Annotation::Partial;
    auto& center = environment.center;
    switch (kind) {
    case AnnotationEventKind::createAnnotation:
        createAnnotation(event, environment);
        return;
    case AnnotationEventKind::updateAnnotationCoordinate:
        changeAnnotation<Partial>(event, environment, [&](auto& screen, auto& annotation, const Partial& body) {
            // Both coordinates from the partial are passed as decoded, marked as coming from a
            // push.
            updateAnnotation(screen, annotation, body.x, body.y, ChangeSource::push, true, center);
        });
        return;
    case AnnotationEventKind::updateAnnotationText:
        changeAnnotation<Partial>(event, environment, [&](auto& screen, auto& annotation, const Partial& body) {
            // A missing "text" leaves the annotation unchanged, unlike a missing "type" below.
            if (body.text)
                updateAnnotationText(screen, annotation, *body.text, center);
        });
        return;
    case AnnotationEventKind::updateAnnotationType:
        // No "type" clears the kind.
        changeAnnotation<Partial>(event, environment, [&](auto& screen, auto& annotation, const Partial& body) {
            updateAnnotationKind(screen, annotation, body.kindIdentifier, center);
        });
        return;
    case AnnotationEventKind::deleteAnnotation:
        // Only the parameters matter for a deletion; the body is read as empty.
        changeAnnotation<EmptyDataBody>(event, environment,
            [&](auto& screen, auto& annotation, const EmptyDataBody&) { removeAnnotation(screen, annotation, center); });
        return;
    case AnnotationEventKind::deleteAnnotationType:
        changeAnnotation<EmptyDataBody>(event, environment, [&](auto& screen, auto& annotation, const EmptyDataBody&) {
            // Deleting the type clears the kind, the same result as an update without "type".
            updateAnnotationKind(screen, annotation, std::nullopt, center);
        });
        return;
    }
}

} // namespace Moxary
