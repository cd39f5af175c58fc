/*
 * Applies pushed dot events on flow boards through the same PushedDots templates that screens use,
 * with OnFlowBoard as the policy. flowDotEventKind maps a name to a kind, and handleFlowDotEvent
 * picks the operation. OnFlowBoard finds the board among the project's flows by the event's flow
 * identifier and forwards each change to FlowDots. It differs from the screen policy in two ways:
 * both flags are true, and a position update carries the node that the dot is pinned to.
 */
#include "PushEventNameTable.h"
#include "PushedDotEvents.h"
#include "PusherController+FlowDotEvents.h"

#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Quendle/Flow.h>

namespace Moxary {

namespace {

// A stateless policy; its static members are the hooks that the PushedDots templates call for a
// board's dots.
struct OnFlowBoard
{
    using Owner = Quendle::Flow;
    static constexpr auto place = MentionNotification::Place::flow;
    // A comment is checked for mentions only once it stands on a loaded dot.
    static constexpr bool createsNeedOwner = true;
    // Set to true here, where the screen policy sets it to false, so PushedDots can treat board
    // comments differently when checking for mentions.
    static constexpr bool mentionsOnlyAddedComments = true;

    static std::shared_ptr<Owner> owner(
        const Quendle::Project& project, const PusherEventParameters& parameters)
    {
        // The first of the project's flows whose identifier matches the event's flow identifier.
        return ScreenFlowPush::firstWithIdentifier(project.flows(), parameters.flowIdentifier);
    }
    static void insert(Owner& flow, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
        NotificationCenter& center)
    {
        FlowDots::insert(flow, dot, at, center);
    }
    static void remove(
        Owner& flow, const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
    {
        FlowDots::remove(flow, dot, center);
    }
    static void updatePosition(
        Owner& flow, Quendle::Dot& dot, const PushedDotUpdate& update, NotificationCenter& center)
    {
        // Moving a dot without naming its node leaves it pinned where it was.
        const auto node = update.hasNode ? update.partial.nodeIdentifier : dot.nodeIdentifier();
        FlowDots::updatePosition(flow, dot, update.partial.x, update.partial.y, node, true, center);
    }
    static void updateColor(Owner& flow, Quendle::Dot& dot,
        const std::shared_ptr<Quendle::Color>& color, NotificationCenter& center)
    {
        FlowDots::updateColor(flow, dot, color, center);
    }
    static void updateStatus(
        Owner& flow, Quendle::Dot& dot, Quendle::Dot::Status status, NotificationCenter& center)
    {
        // Only resolved maps to true; any other status passes false.
        FlowDots::updateStatus(flow, dot, status == Quendle::Dot::Status::resolved, center);
    }
};

} // namespace

std::optional<FlowDotEventKind> flowDotEventKind(std::string_view name)
{
    return lookUpEventName<FlowDotEventKind>(flowDotEventNames, name);
}

void handleFlowDotEvent(
    FlowDotEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // Has one case for each of the six kinds and no default; every case returns the void result of
    // its PushedDots call.
    switch (kind) {
    case FlowDotEventKind::createFlowDot:
        return PushedDots::create<OnFlowBoard>(event, environment);
    case FlowDotEventKind::updateFlowDot:
        return PushedDots::update<OnFlowBoard>(event, environment);
    case FlowDotEventKind::deleteFlowDot:
        return PushedDots::remove<OnFlowBoard>(event, environment);
    case FlowDotEventKind::createFlowDotComment:
        return PushedDots::createComment<OnFlowBoard>(event, environment);
    case FlowDotEventKind::updateFlowDotCommentNote:
        return PushedDots::updateCommentNote<OnFlowBoard>(event, environment);
    case FlowDotEventKind::deleteFlowDotComment:
        return PushedDots::removeComment<OnFlowBoard>(event, environment);
    }
}

} // namespace Moxary
