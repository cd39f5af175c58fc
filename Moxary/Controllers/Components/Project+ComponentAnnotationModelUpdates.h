#pragma once

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Annotation;
class ComponentAnnotation;
class Project;
class Screen;
class User;
} // namespace Quendle

namespace Moxary {

// The component annotations of a loaded project: notes pinned to a component, shown on every
// screen that uses it. An annotation belongs to the project when this very object is in its list
// (another object with the same identifier does not); a project whose list was never loaded is
// left alone by all of them. Each change is announced on the given center: the list's under
// "ProjectComponentAnnotationsDidChangeNotification" with the project as object, a member's own
// under "AnnotationDidChangeNotification" with the annotation as object.
namespace ProjectComponentAnnotations {

// The signed-in person as a record without the session's token, or nothing when nobody is.
std::shared_ptr<Quendle::User> signedInCreator();

// At `index`, kept within the list (a push event or an old position may be out of range); an
// annotation already listed stays where it is and nothing is announced.
void insertComponentAnnotation(Quendle::Project& project,
    const std::shared_ptr<Quendle::ComponentAnnotation>& annotation, qsizetype index,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The position it had, which puts it back at the same place, or nothing when it was not listed.
std::optional<std::size_t> removeComponentAnnotation(Quendle::Project& project,
    const Quendle::ComponentAnnotation& annotation,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// A new annotation made here (local identifier, empty text, created and updated now), appended
// when the project has a list; returned also when it has none.
std::shared_ptr<Quendle::ComponentAnnotation> addComponentAnnotation(Quendle::Project& project,
    const Quendle::Identifier& componentSourceIdentifier,
    const std::optional<Quendle::Identifier>& kindIdentifier, double x, double y,
    NotificationCenter& center = NotificationCenter::defaultCenter(),
    std::shared_ptr<Quendle::User> creator = signedInCreator());
// Stores the given coordinates even when unchanged; false when neither is given or the annotation
// is not the project's. The caller says who moved it and whether the move is announced.
bool updateComponentAnnotation(Quendle::Project& project, Quendle::ComponentAnnotation& annotation,
    std::optional<double> x, std::optional<double> y, ChangeSource source, bool postsNotification,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// True when the value changed and was announced. Clearing a kind is a change.
bool updateComponentAnnotationText(Quendle::Project& project,
    Quendle::ComponentAnnotation& annotation, const std::string& text,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateComponentAnnotationKind(Quendle::Project& project,
    Quendle::ComponentAnnotation& annotation, const std::optional<Quendle::Identifier>& kind,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateComponentAnnotationUpdateDate(Quendle::Project& project,
    Quendle::ComponentAnnotation& annotation, Quendle::Date date,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The local half of unlinking: the component annotation leaves the project and the screen
// annotation joins the screen in y order (when the screen has a list). The position the component
// annotation had, or nothing (and the screen untouched) when it was not the project's.
std::optional<std::size_t> replaceComponentAnnotation(Quendle::Project& project,
    const Quendle::ComponentAnnotation& annotation,
    const std::shared_ptr<Quendle::Annotation>& screenAnnotation, Quendle::Screen& screen,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace ProjectComponentAnnotations

} // namespace Moxary
