/*
 * Template steps for the screen-dot and flow-dot events, parameterised by a `Place` type that
 * supplies the dots' owner and the model updates. Each step first calls `target`, which decodes
 * the body, finds the project and the owner, and gives up at the first missing piece. It then
 * finds the dot, and for comment events the comment, by the identifiers in the event's parameters.
 * Creates are skipped when the identifier is already listed, so a repeated event changes nothing.
 * New and edited comments are passed to MentionNotification::deliverIfMentioned.
 */
#pragma once

// The steps the screen-dot and flow-dot events share. `Place` says where the dots live:
//   Owner: Quendle::Screen or Quendle::Flow;
//   static std::shared_ptr<Owner> owner(const Quendle::Project&, const PusherEventParameters&);
//   static constexpr MentionNotification::Place place;
//   static void insert(Owner&, const std::shared_ptr<Quendle::Dot>&, std::size_t,
//   NotificationCenter&); static void remove(Owner&, const std::shared_ptr<Quendle::Dot>&,
//   NotificationCenter&); static void updatePosition(Owner&, Quendle::Dot&, const PushedDotUpdate&,
//   NotificationCenter&); static void updateColor / updateStatus (Owner&, Quendle::Dot&, value,
//   NotificationCenter&); static constexpr bool createsNeedOwner, mentionsOnlyAddedComments;

#include "MentionNotification.h"
#include "PushEnvironment.h"
#include "PusherEventDecoding.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Notes/Dot+CommentModelUpdates.h>
#include <Quendle/Comment.h>
#include <Quendle/Decoder.h>
#include <Quendle/Dot.h>
#include <Quendle/Project.h>

#include <chrono>
#include <memory>

namespace Moxary {

// A dot's partial update, and whether it names the node the dot is pinned to: a missing "node"
// keeps the pin, a null one clears it.
struct PushedDotUpdate
{
    Quendle::Dot::Partial partial;
    // Set from the key's presence alone, so a "node" given as null counts as present; that is how
    // a clear is told apart from a keep.
    bool hasNode = false;

    static PushedDotUpdate decode(const Quendle::Decoder& decoder)
    {
        return { Quendle::Dot::Partial::decode(decoder), decoder.contains("node") };
    }
};
template <> struct PushBodyLogName<PushedDotUpdate>
{
    // The name reported for this body is that of the Dot partial it wraps.
    static std::string value() { return "Partial"; }
};

namespace PushedDots {

template <class Place, class Body> struct Target
{
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Project> project;
    // Null only when `target` was called with `ownerRequired` off.
    std::shared_ptr<typename Place::Owner> owner;
};

// Decoded data, its project and the dots' owner, which may be missing when `ownerRequired` is off.
template <class Place, class Body>
std::optional<Target<Place, Body>> target(
    const PusherEvent& event, const PushEnvironment& environment, bool ownerRequired = true)
{
    auto data = decodeEventData<Body>(event);
    if (!data)
        return std::nullopt;
    // An event whose project is not found does nothing at all.
    auto project = ScreenFlowPush::project(data->parameters, environment);
    if (!project)
        return std::nullopt;
    auto owner = Place::owner(*project, data->parameters);
    // A missing owner still yields a target when it is not required, so a create can reach the
    // mention check without inserting anything.
    if (!owner && ownerRequired)
        return std::nullopt;
    return Target<Place, Body> { std::move(*data), std::move(project), std::move(owner) };
}

template <class Owner>
std::shared_ptr<Quendle::Dot> dot(const Owner& owner, const PusherEventParameters& parameters)
{
    // The first dot of the owner whose identifier equals the event's dot identifier; none when the
    // parameters carry none.
    return ScreenFlowPush::firstWithIdentifier(owner.dots(), parameters.dotIdentifier);
}

// A create that repeats an identifier already listed is the same create again.
template <class Element>
bool lists(const std::vector<std::shared_ptr<Element>>& list, const Quendle::Identifier& identifier)
{
    // The identifier is wrapped in an optional because firstWithIdentifier takes the optional form
    // that event parameters carry.
    return ScreenFlowPush::firstWithIdentifier(list, std::optional(identifier)) != nullptr;
}

template <class Place> void create(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, std::shared_ptr<Quendle::Dot>>(
        event, environment, Place::createsNeedOwner);
    if (!target || !target->data.body)
        return;
    const auto& newDot = target->data.body;
    // With no owner, or an owner whose dot list is not loaded, nothing is inserted, but the
    // mention check below still runs.
    if (target->owner && target->owner->dots()) {
        if (lists(*target->owner->dots(), newDot->identifier()))
            return;
        // The position is the current count, so the dot is appended: with 3 dots listed, it goes
        // in at index 3.
        Place::insert(*target->owner, newDot, target->owner->dots()->size(), environment.center);
    }
    // Only the new dot's last comment is checked, and only when it is not null. A duplicate create
    // returned above and is never checked.
    if (!newDot->comments().empty() && newDot->comments().back())
        MentionNotification::deliverIfMentioned(*newDot->comments().back(), Place::place,
            newDot->identifier(), target->data.parameters, *target->project, environment);
}

template <class Place> void update(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, PushedDotUpdate>(event, environment);
    // `update` keeps the default `ownerRequired`, so `*target->owner` is never null here.
    const auto found = target ? dot(*target->owner, target->data.parameters) : nullptr;
    if (!found)
        return;
    const auto& body = target->data.body;
    auto& center = environment.center;
    // Position is always passed on, with the whole body, so the place can act on `hasNode` and the
    // partial together. Colour and status are passed only when the partial carries them.
    Place::updatePosition(*target->owner, *found, body, center);
    if (body.partial.color)
        Place::updateColor(*target->owner, *found, body.partial.color, center);
    if (body.partial.status)
        Place::updateStatus(*target->owner, *found, *body.partial.status, center);
}

template <class Place> void remove(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, EmptyDataBody>(event, environment);
    // Nothing happens when the dot is not loaded.
    if (const auto found = target ? dot(*target->owner, target->data.parameters) : nullptr)
        Place::remove(*target->owner, found, environment.center);
}

template <class Place>
void createComment(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, std::shared_ptr<Quendle::Comment>>(
        event, environment, Place::createsNeedOwner);
    if (!target || !target->data.body)
        return;
    const auto& comment = target->data.body;
    const auto found = target->owner ? dot(*target->owner, target->data.parameters) : nullptr;
    // Without the dot, places that set `mentionsOnlyAddedComments` stop here; the others still
    // check the comment for mentions.
    if (found) {
        // The same comment created twice is inserted once and notifies once.
        if (lists(found->comments(), comment->identifier()))
            return;
        DotComments::insert(*found, comment, found->comments().size(), environment.center);
    } else if (Place::mentionsOnlyAddedComments) {
        return;
    }
    MentionNotification::deliverIfMentioned(*comment, Place::place, std::nullopt,
        target->data.parameters, *target->project, environment);
}

template <class Place>
void updateCommentNote(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, Quendle::Comment::Partial>(event, environment);
    const auto found = target ? dot(*target->owner, target->data.parameters) : nullptr;
    const auto comment = found ? ScreenFlowPush::firstWithIdentifier(
                             found->comments(), target->data.parameters.commentIdentifier)
                               : nullptr;
    // A partial without a note changes nothing, not even the edit date.
    if (!comment || !target->data.body.note)
        return;
    DotComments::updateNote(*found, *comment, *target->data.body.note, environment.center);
    // The edit date comes from the environment's clock, not from the event. Milliseconds since the
    // epoch become a system_clock time point, so tests can fix the date through `now`.
    const auto now = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(environment.now().toMSecsSinceEpoch()));
    DotComments::updateDate(*found, *comment, now, environment.center);
    // The edited note is checked for mentions again, with no dot identifier given.
    MentionNotification::deliverIfMentioned(*comment, Place::place, std::nullopt,
        target->data.parameters, *target->project, environment);
}

template <class Place>
void removeComment(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = PushedDots::target<Place, EmptyDataBody>(event, environment);
    const auto found = target ? dot(*target->owner, target->data.parameters) : nullptr;
    const auto comment = found ? ScreenFlowPush::firstWithIdentifier(
                             found->comments(), target->data.parameters.commentIdentifier)
                               : nullptr;
    // Nothing happens when the dot or the comment is not loaded.
    if (!comment)
        return;
    // A dot is never left without its thread.
    if (found->comments().size() == 1)
        Place::remove(*target->owner, found, environment.center);
    else
        DotComments::remove(*found, comment, environment.center);
}

} // namespace PushedDots

} // namespace Moxary
