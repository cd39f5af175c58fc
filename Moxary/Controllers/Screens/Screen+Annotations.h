#pragma once

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Annotation;
class Screen;
} // namespace Quendle

namespace Moxary {

// The annotations of a loaded screen. An annotation belongs to the screen when this very object
// is in its list; a screen whose annotations were never loaded is left alone by all of them.

// At its place in y order: before the first annotation at the same height or lower down.
void insertAnnotation(Quendle::Screen& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// At `position`, or at the end when past it; an annotation already listed stays where it is.
void insertAnnotation(Quendle::Screen& screen,
    const std::shared_ptr<Quendle::Annotation>& annotation, std::size_t position,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Stores the given coordinates even when unchanged; false when neither is given or the annotation
// is not the screen's. A move of a note that is not on the service yet goes unannounced.
bool updateAnnotation(Quendle::Screen& screen, Quendle::Annotation& annotation,
    std::optional<double> x, std::optional<double> y, ChangeSource source, bool postsNotification,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// True when the value changed and was announced.
bool updateAnnotationText(Quendle::Screen& screen, Quendle::Annotation& annotation,
    const std::string& text, NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateAnnotationKind(Quendle::Screen& screen, Quendle::Annotation& annotation,
    const std::optional<Quendle::Identifier>& kind,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateAnnotationUpdateDate(Quendle::Screen& screen, Quendle::Annotation& annotation,
    Quendle::Date date, NotificationCenter& center = NotificationCenter::defaultCenter());
// The position it had, or nothing when it was not listed.
std::optional<std::size_t> removeAnnotation(Quendle::Screen& screen,
    const Quendle::Annotation& annotation,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
