/*
 * Model helpers that change a project's component annotation list and the fields of its
 * annotations, posting a notification for each change. An annotation counts as listed only when
 * its address appears in the project's list. List edits post projectComponentAnnotationsDidChange
 * with the change type, the index and the annotation's address, and field edits post
 * annotationDidChange with key paths. When the annotation is not listed or nothing changes, the
 * helpers return false or nullopt and post nothing, and the action layer relies on this to skip
 * sending.
 */
#include "Project+ComponentAnnotationModelUpdates.h"
#include "ComponentNotifications.h"

#include <Moxary/Controllers/Screens/Screen+Annotations.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>

#include <algorithm>
#include <chrono>

namespace Moxary::ProjectComponentAnnotations {

namespace {

using Quendle::ComponentAnnotation;

// Annotations are compared by address, so an equal copy is not found. The result is nullopt when
// the project has no list loaded.
std::optional<std::size_t> positionOf(
    const Quendle::Project& project, const ComponentAnnotation& annotation)
{
    const auto& list = project.componentAnnotations();
    if (!list)
        return std::nullopt;
    const auto found = std::find_if(list->begin(), list->end(),
        [&](const auto& held) { return held.get() == &annotation; });
    if (found == list->end())
        return std::nullopt;
    return static_cast<std::size_t>(found - list->begin());
}

void postListChange(NotificationCenter& center, const Quendle::Project& project, ChangeType type,
    std::size_t index, const ComponentAnnotation& annotation)
{
    // The annotation travels as an untyped const pointer in a QVariant, with the project as
    // sender, so receivers can only compare it by address.
    ModelChangeNotification::post(center,
        ComponentAnnotationNotification::projectComponentAnnotationsDidChange, type,
        static_cast<qint64>(index), QVariant::fromValue(static_cast<const void*>(&annotation)),
        &project);
}

// A new value of a listed annotation is stored and announced; an equal one changes nothing.
template <class Value, class Getter, class Setter>
bool changeProperty(const Quendle::Project& project, ComponentAnnotation& annotation,
    const Value& value, Getter get, Setter set, const QString& keyPath, NotificationCenter& center)
{
    // An equal value is checked before membership. Either case returns false without setting or
    // posting.
    if ((annotation.*get)() == value || !positionOf(project, annotation))
        return false;
    (annotation.*set)(value);
    ModelChangeNotification::post(center, ComponentAnnotationNotification::annotationDidChange,
        { keyPath }, &annotation);
    return true;
}

} // namespace

std::shared_ptr<Quendle::User> signedInCreator()
{
    const auto& signedIn = UserController::shared().user();
    // The result is nullptr when nobody is signed in.
    return signedIn ? signedIn->userRecord() : nullptr;
}

void insertComponentAnnotation(Quendle::Project& project,
    const std::shared_ptr<ComponentAnnotation>& annotation, qsizetype index,
    NotificationCenter& center)
{
    // This does nothing for a null annotation, an unloaded list or an annotation already listed,
    // so the list never holds it twice.
    if (!annotation || !project.componentAnnotations() || positionOf(project, *annotation))
        return;
    auto list = project.componentAnnotations();
    // For example, in a list of 4, index -3 becomes 0 and index 10 becomes 4, and the notification
    // reports the clamped index.
    const auto at = static_cast<std::size_t>(
        std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), annotation);
    project.setComponentAnnotations(std::move(list));
    postListChange(center, project, ChangeType::insert, at, *annotation);
}

std::optional<std::size_t> removeComponentAnnotation(
    Quendle::Project& project, const ComponentAnnotation& annotation, NotificationCenter& center)
{
    const auto index = positionOf(project, annotation);
    if (!index)
        return std::nullopt;
    auto list = project.componentAnnotations();
    // The caller may hold the annotation only through the list; it lives until it is announced.
    const auto keep = (*list)[*index];
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(*index));
    project.setComponentAnnotations(std::move(list));
    postListChange(center, project, ChangeType::remove, *index, annotation);
    return index;
}

std::shared_ptr<ComponentAnnotation> addComponentAnnotation(Quendle::Project& project,
    const Quendle::Identifier& componentSourceIdentifier,
    const std::optional<Quendle::Identifier>& kindIdentifier, double x, double y,
    NotificationCenter& center, std::shared_ptr<Quendle::User> creator)
{
    const Quendle::Date now = std::chrono::system_clock::now();
    // The new annotation has a local identifier, empty text and equal create and update dates. It
    // is returned even when the project has no list to hold it.
    auto annotation = ComponentAnnotation::create(Quendle::Identifier::local(), kindIdentifier,
        componentSourceIdentifier, std::string(), x, y, std::move(creator), now, now);
    if (const auto& list = project.componentAnnotations())
        insertComponentAnnotation(
            project, annotation, static_cast<qsizetype>(list->size()), center);
    return annotation;
}

bool updateComponentAnnotation(Quendle::Project& project, ComponentAnnotation& annotation,
    std::optional<double> x, std::optional<double> y, ChangeSource source, bool postsNotification,
    NotificationCenter& center)
{
    // No equality check is made: a given coordinate is always set. postsNotification set to false
    // lets callers apply a change silently.
    if (!positionOf(project, annotation))
        return false;
    QStringList keyPaths;
    if (x) {
        annotation.setX(*x);
        keyPaths.append(ComponentAnnotationKeyPath::x);
    }
    if (y) {
        annotation.setY(*y);
        keyPaths.append(ComponentAnnotationKeyPath::y);
    }
    // When neither coordinate is given, the result is false and no notification is posted.
    if (keyPaths.isEmpty())
        return false;
    if (postsNotification)
        ModelChangeNotification::post(center,
            ComponentAnnotationNotification::annotationDidChange, keyPaths, &annotation, source);
    return true;
}

bool updateComponentAnnotationText(Quendle::Project& project, ComponentAnnotation& annotation,
    const std::string& text, NotificationCenter& center)
{
    return changeProperty(project, annotation, text, &ComponentAnnotation::text,
        &ComponentAnnotation::setText, ComponentAnnotationKeyPath::text, center);
}

bool updateComponentAnnotationKind(Quendle::Project& project, ComponentAnnotation& annotation,
    const std::optional<Quendle::Identifier>& kind, NotificationCenter& center)
{
    return changeProperty(project, annotation, kind, &ComponentAnnotation::kindIdentifier,
        &ComponentAnnotation::setKindIdentifier, ComponentAnnotationKeyPath::kindIdentifier,
        center);
}

bool updateComponentAnnotationUpdateDate(Quendle::Project& project,
    ComponentAnnotation& annotation, Quendle::Date date, NotificationCenter& center)
{
    return changeProperty(project, annotation, date, &ComponentAnnotation::updateDate,
        &ComponentAnnotation::setUpdateDate, ComponentAnnotationKeyPath::updateDate, center);
}

std::optional<std::size_t> replaceComponentAnnotation(Quendle::Project& project,
    const ComponentAnnotation& annotation,
    const std::shared_ptr<Quendle::Annotation>& screenAnnotation, Quendle::Screen& screen,
    NotificationCenter& center)
{
    // The removal comes first. If screenAnnotation is null, the component annotation is still
    // removed and its index is returned.
    const auto index = removeComponentAnnotation(project, annotation, center);
    if (!index)
        return std::nullopt;
    // Placed in y order, before an annotation at the same height.
    if (screenAnnotation)
        insertAnnotation(screen, screenAnnotation, center);
    return index;
}

} // namespace Moxary::ProjectComponentAnnotations
