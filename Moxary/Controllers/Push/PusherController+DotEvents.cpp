/*
 * Applies pushed dot events on screens. dotEventKind turns an event name into a kind through the
 * shared name-table lookup, and handleDotEvent sends that kind to the matching PushedDots
 * operation with OnScreen as its policy. OnScreen finds the owning screen and passes each model
 * change, together with the notification center, to ScreenDots. Its two flags are false here; the
 * board variant sets both to true.
 */
#include "PushEventNameTable.h"
#include "PushedDotEvents.h"
#include "PusherController+DotEvents.h"

#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Quendle/Screen.h>

namespace Moxary {

namespace {

// A stateless policy made only of static members and constants, which the PushedDots templates
// call to reach a screen's dots.
struct OnScreen
{
    using Owner = Quendle::Screen;
    static constexpr auto place = MentionNotification::Place::screen;
    static constexpr bool createsNeedOwner = false;
    static constexpr bool mentionsOnlyAddedComments = false;

    static std::shared_ptr<Owner> owner(
        const Quendle::Project& project, const PusherEventParameters& parameters)
    {
        // The owning screen comes from the project and the event parameters; a null result is
        // returned as it is.
        return ScreenFlowPush::screen(project, parameters);
    }
    static void insert(Owner& screen, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
        NotificationCenter& center)
    {
        ScreenDots::insert(screen, dot, at, center);
    }
    static void remove(
        Owner& screen, const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
    {
        ScreenDots::remove(screen, dot, center);
    }
    static void updatePosition(
        Owner& screen, Quendle::Dot& dot, const PushedDotUpdate& update, NotificationCenter& center)
    {
        // Only the pushed x and y are used; a screen dot has no node to pin it, so nothing else in
        // the update is read.
        ScreenDots::updatePosition(screen, dot, update.partial.x, update.partial.y, true, center);
    }
    static void updateColor(Owner& screen, Quendle::Dot& dot,
        const std::shared_ptr<Quendle::Color>& color, NotificationCenter& center)
    {
        ScreenDots::updateColor(screen, dot, color, center);
    }
    static void updateStatus(
        Owner& screen, Quendle::Dot& dot, Quendle::Dot::Status status, NotificationCenter& center)
    {
        // The status becomes a bool that is true only for resolved; every other status passes
        // false.
        ScreenDots::updateStatus(screen, dot, status == Quendle::Dot::Status::resolved, center);
    }
};

} // namespace

std::optional<DotEventKind> dotEventKind(std::string_view name)
{
    return lookUpEventName<DotEventKind>(dotEventNames, name);
}

void handleDotEvent(DotEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // The switch covers all six kinds and has no default, so a new enumerator needs its own case
    // here.
    switch (kind) {
    case DotEventKind::createDotV2:
        return PushedDots::create<OnScreen>(event, environment);
    case DotEventKind::updateDot:
        return PushedDots::update<OnScreen>(event, environment);
    case DotEventKind::deleteDot:
        return PushedDots::remove<OnScreen>(event, environment);
    case DotEventKind::createDotCommentV2:
        return PushedDots::createComment<OnScreen>(event, environment);
    case DotEventKind::updateDotCommentNote:
        return PushedDots::updateCommentNote<OnScreen>(event, environment);
    case DotEventKind::deleteDotComment:
        return PushedDots::removeComment<OnScreen>(event, environment);
    }
}

} // namespace Moxary
