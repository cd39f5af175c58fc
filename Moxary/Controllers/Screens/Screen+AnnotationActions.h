#pragma once

#include "ModelActionContext.h"

#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {
class Annotation;
class Screen;
} // namespace Quendle

namespace Moxary {

// The annotations of a project screen through the service. Each changes the screen at once and
// undoes the change when the request fails, while the screen (held weakly) still exists; the
// completion is called either way. Nothing is sent, and the completion never called, when an
// operation returns nothing: a note or screen not on the service yet, a screen whose project is
// gone, an unchanged value, an annotation the screen does not list, or a non-finite position.

ActionRequest createAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context = {});
ActionRequest moveAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, double x, double y,
    ActionCompletion completion, const ModelActionContext& context = {});
ActionRequest changeAnnotationText(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, const std::string& text,
    ActionCompletion completion, const ModelActionContext& context = {});
ActionRequest setAnnotationKind(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, const Quendle::Identifier& kind,
    ActionCompletion completion, const ModelActionContext& context = {});
ActionRequest removeAnnotationKind(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context = {});
ActionRequest deleteAnnotation(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, ActionCompletion completion,
    const ModelActionContext& context = {});

} // namespace Moxary
