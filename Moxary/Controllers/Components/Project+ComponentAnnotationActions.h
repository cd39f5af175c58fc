#pragma once

#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {
class ComponentAnnotation;
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

// The component annotations of a project through the service. Each changes the loaded project
// first, sends one request and, when the service refuses it, puts back its own change (while the
// project, and for an unlink the screen, is still loaded) before the block gets the error. The
// block runs once for every sent request, also when the project went away meanwhile. Nothing is
// sent, nothing changes and the block is not called when an action returns nothing: a project,
// screen or annotation the service does not know yet (except for a creation), an annotation the
// project does not list, an unchanged value, or a position that is not a finite number.
namespace ComponentAnnotationActions {

// An annotation made here whose screen and text are set. The reply's identifier replaces the
// local one; a refusal, or a reply without one, takes the annotation out of the project again.
ActionTask createComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask moveComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation, double x, double y,
    const ModelActionEnvironment& environment, ActionCompletion block);
// A stored text also takes the time it was stored as the annotation's update date.
ActionTask editComponentAnnotationText(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation, const std::string& text,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask setComponentAnnotationKind(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation,
    const Quendle::Identifier& kindIdentifier, const ModelActionEnvironment& environment,
    ActionCompletion block);
ActionTask removeComponentAnnotationKind(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation,
    const ModelActionEnvironment& environment, ActionCompletion block);
// Turns the annotation into an annotation of the one screen, at x and y. A refusal takes the
// screen's annotation away and puts the component annotation back at its place.
ActionTask unlinkComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation,
    const std::shared_ptr<Quendle::Screen>& screen, double x, double y,
    const ModelActionEnvironment& environment, ActionCompletion block);
// A refusal puts the annotation back at its place, or at the end when the list got shorter.
ActionTask deleteComponentAnnotation(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation,
    const ModelActionEnvironment& environment, ActionCompletion block);

} // namespace ComponentAnnotationActions

} // namespace Moxary
