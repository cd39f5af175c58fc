/*
 * Keeps a screen's annotation list and its annotations' properties in step with change
 * notifications. An annotation counts as the screen's only when this very object is in the list,
 * which belongs checks by address, so every insert, update and removal confirms that first and
 * otherwise changes and posts nothing. List edits take the screen's list, edit it, hand it back
 * with setAnnotations, then post screenAnnotationsDidChange with the index and the annotation's
 * address. Property edits post annotationDidChange naming the changed key paths.
 */
#include "Screen+Annotations.h"
#include "ScreenNotifications.h"

#include <Quendle/Annotation.h>
#include <Quendle/Screen.h>

#include <algorithm>

namespace Moxary {

namespace {

// Compares addresses, not identifiers, so an equal copy of a listed annotation does not count; an
// unloaded list counts as not containing it.
bool belongs(const Quendle::Screen& screen, const Quendle::Annotation& annotation)
{
    const auto& list = screen.annotations();
    return list && std::any_of(list->begin(), list->end(), [&](const auto& held) {
        return held.get() == &annotation;
    });
}

void postListChange(NotificationCenter& center, Quendle::Screen& screen, ChangeType type,
    std::size_t index, const Quendle::Annotation& annotation)
{
    // Observers get the position as qint64 and the annotation only as an untyped address, which
    // they can match against objects they hold.
    ModelChangeNotification::post(center, ScreenNotification::screenAnnotationsDidChange, type,
        static_cast<qint64>(index), QVariant::fromValue(static_cast<const void*>(&annotation)),
        &screen);
}

void postPropertyChange(NotificationCenter& center, const Quendle::Annotation& annotation,
    const QStringList& keyPaths, ChangeSource source = ChangeSource::unspecified)
{
    ModelChangeNotification::post(
        center, ScreenNotification::annotationDidChange, keyPaths, &annotation, source);
}

// A new value of a listed annotation is stored and announced; an equal one changes nothing.
template <class Value, class Getter, class Setter>
bool changeProperty(Quendle::Screen& screen, Quendle::Annotation& annotation, const Value& value,
    Getter get, Setter set, const QString& keyPath, NotificationCenter& center)
{
    // The equality test runs first, so an unchanged value returns false even for an unlisted
    // annotation; either way nothing is stored or posted.
    if ((annotation.*get)() == value || !belongs(screen, annotation))
        return false;
    (annotation.*set)(value);
    postPropertyChange(center, annotation, { keyPath });
    return true;
}

} // namespace

void insertAnnotation(Quendle::Screen& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, NotificationCenter& center)
{
    const auto& list = screen.annotations();
    if (!list)
        return;
    // The first annotation whose y is at least the new one's marks the slot. Example: ys 10, 30,
    // 30, 50 and a new 30 give index 1; a new 60 finds none and lands at the end, index 4.
    const auto below = std::find_if(
        list->begin(), list->end(), [&](const auto& held) { return held->y() >= annotation->y(); });
    insertAnnotation(screen, annotation, static_cast<std::size_t>(below - list->begin()), center);
}

void insertAnnotation(Quendle::Screen& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, std::size_t position,
    NotificationCenter& center)
{
    // This membership check also guards the y-ordered overload, which computes a position without
    // checking membership itself.
    if (!screen.annotations() || belongs(screen, *annotation))
        return;
    auto list = screen.annotations();
    // A position past the end is clamped, so the index posted is the one actually used.
    const std::size_t at = std::min(position, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), annotation);
    screen.setAnnotations(std::move(list));
    postListChange(center, screen, ChangeType::insert, at, *annotation);
}

bool updateAnnotation(Quendle::Screen& screen, Quendle::Annotation& annotation,
    std::optional<double> x, std::optional<double> y, ChangeSource source, bool postsNotification,
    NotificationCenter& center)
{
    if (!belongs(screen, annotation))
        return false;
    QStringList keyPaths;
    if (x) {
        annotation.setX(*x);
        keyPaths.append(ScreenKeyPath::x);
    }
    if (y) {
        annotation.setY(*y);
        keyPaths.append(ScreenKeyPath::y);
    }
    if (keyPaths.isEmpty())
        return false;
    // With postsNotification false the coordinates are still stored and true is returned, leaving
    // the announcement to the caller.
    if (postsNotification)
        postPropertyChange(center, annotation, keyPaths, source);
    return true;
}

bool updateAnnotationText(Quendle::Screen& screen, Quendle::Annotation& annotation,
    const std::string& text, NotificationCenter& center)
{
    return changeProperty(screen, annotation, text, &Quendle::Annotation::text,
        &Quendle::Annotation::setText, ScreenKeyPath::text, center);
}

bool updateAnnotationKind(Quendle::Screen& screen, Quendle::Annotation& annotation,
    const std::optional<Quendle::Identifier>& kind, NotificationCenter& center)
{
    return changeProperty(screen, annotation, kind, &Quendle::Annotation::kindIdentifier,
        &Quendle::Annotation::setKindIdentifier, ScreenKeyPath::kindIdentifier, center);
}

bool updateAnnotationUpdateDate(Quendle::Screen& screen, Quendle::Annotation& annotation,
    Quendle::Date date, NotificationCenter& center)
{
    return changeProperty(screen, annotation, date, &Quendle::Annotation::updateDate,
        &Quendle::Annotation::setUpdateDate, ScreenKeyPath::updateDate, center);
}

std::optional<std::size_t> removeAnnotation(
    Quendle::Screen& screen, const Quendle::Annotation& annotation, NotificationCenter& center)
{
    if (!screen.annotations())
        return std::nullopt;
    auto list = screen.annotations();
    const auto found = std::find_if(
        list->begin(), list->end(), [&](const auto& held) { return held.get() == &annotation; });
    if (found == list->end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(found - list->begin());
    // Holds a reference to the annotation while its list entry is erased and the change is posted
    // with its address.
    const auto keep = *found;
    list->erase(found);
    screen.setAnnotations(std::move(list));
    postListChange(center, screen, ChangeType::remove, index, annotation);
    // The index fits the position parameter of insertAnnotation, which puts the annotation back
    // where it was.
    return index;
}

} // namespace Moxary
