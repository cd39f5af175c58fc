/*
 * Routes a pushed event by its name to the handler of its family. All families' name tables are
 * merged once into one map from name to a route, which holds a family number and the name's index
 * in its table. Dispatch looks the name up, switches on the family number and casts the index back
 * to that family's kind enum. A family number in the table and its case in the switch must stay
 * equal, and each family's table must keep the order of its enum. The file also decides whether a
 * channel name is the signed-in user's private channel.
 */
#include "PusherController+Dispatch.h"

#include "PusherController+BarrelMemberEvents.h"
#include "PusherController+BarrelEvents.h"
#include "PusherController+ColorEvents.h"
#include "PusherController+AnnotationEvents.h"
#include "PusherController+ComponentAnnotationEvents.h"
#include "PusherController+DotEvents.h"
#include "PusherController+ScreenEvents.h"
#include "PusherController+ComponentEvents.h"
#include "PusherController+ComponentSectionEvents.h"
#include "PusherController+ComponentVersionEvents.h"
#include "PusherController+UserEvents.h"
#include "PusherController+TextStyleEvents.h"
#include "PusherController+ScreenVersionEvents.h"
#include "PusherController+IntegrationEvents.h"
#include "PusherController+OrganizationEvents.h"
#include "PusherController+OrganizationSectionEvents.h"
#include "PusherController+SectionEvents.h"
#include "PusherController+NotificationEvents.h"
#include "PusherController+ExtensionEvents.h"
#include "PusherController+SpacingTokenEvents.h"
#include "PusherController+SpacingSectionEvents.h"
#include "PusherController+REMPreferencesEvents.h"
#include "PusherController+AssetContentsEvents.h"
#include "PusherController+VariantGroupEvents.h"
#include "PusherController+FlowEvents.h"
#include "PusherController+FlowDotEvents.h"
#include "PusherController+TagEvents.h"
#include "PusherController+TagGroupEvents.h"

#include <string_view>
#include <unordered_map>

namespace Moxary {

namespace {

using Route = PusherEventRoute;

// Every family's names in one map, so that finding an event's handler is one look-up.
const std::unordered_map<std::string_view, Route>& routes()
{
    // Built on the first call by the lambda. C++ runs the initialization of a function-local
    // static once, even with concurrent callers, and later calls return the same map.
    static const auto table = [] {
        // Keys are views of the names, not copies. The family tables are constexpr arrays of
        // literals, so their views stay valid.
        std::unordered_map<std::string_view, Route> table;
        // Each name gets its family and its position in that family's table, e.g. the fourth
        // component-section name becomes route { 8, 3 }. emplace leaves an existing key alone, so
        // if a name appeared in two tables, the family added first would win.
        auto add = [&table](int family, const auto& names) {
            for (std::size_t index = 0; index < names.size(); ++index)
                table.emplace(names[index], Route { family, static_cast<int>(index) });
        };
        add(0, barrelMemberEventNames);
        add(1, barrelEventNames);
        add(2, colorEventNames);
        add(3, annotationEventNames);
        add(4, componentAnnotationEventNames);
        add(5, dotEventNames);
        add(6, screenEventNames);
        add(7, componentEventNames);
        add(8, componentSectionEventNames);
        add(9, componentVersionEventNames);
        add(10, userEventNames);
        add(11, textStyleEventNames);
        add(12, screenVersionEventNames);
        add(13, integrationEventNames);
        add(14, organizationEventNames);
        add(15, organizationSectionEventNames);
        add(16, sectionEventNames);
        add(17, notificationEventNames);
        add(18, extensionEventNames);
        add(19, spacingTokenEventNames);
        add(20, spacingSectionEventNames);
        add(21, rEMPreferencesEventNames);
        add(22, assetContentsEventNames);
        add(23, variantGroupEventNames);
        add(24, flowEventNames);
        add(25, flowDotEventNames);
        // This family has a single name rather than a table, so it is added directly with kind 0;
        // its handler takes no kind.
        table.emplace(emailNotificationSettingsEventName, Route { 26, 0 });
        add(27, tagEventNames);
        add(28, tagGroupEventNames);
        return table;
    }();
    return table;
}

} // namespace

// Returns none for any name absent from every table. Matching is exact, so letter case counts.
std::optional<PusherEventRoute> pusherEventRoute(std::string_view name)
{
    const auto& table = routes();
    const auto found = table.find(name);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

// True only when the channel is exactly the prefix followed by the user's identifier. For example,
// user "abc" matches "private-user@abc" (13 + 3 = 16 characters) but not "private-user@abcd". An
// empty identifier never matches.
bool isOwnPusherChannel(std::string_view channelName, std::string_view userIdentifier)
{
    constexpr std::string_view prefix = "private-user@";
    return !userIdentifier.empty() && channelName.size() == prefix.size() + userIdentifier.size()
        && channelName.starts_with(prefix) && channelName.substr(prefix.size()) == userIdentifier;
}

// Returns false when the name has no route or the route's family has no case. Otherwise it calls
// the handler and returns true, whatever the handler then does with the event.
bool dispatchPusherEvent(const PusherEvent& event, bool isOwnChannel, PusherController* controller,
    const PushEnvironment& environment)
{
    const auto found = pusherEventRoute(event.name);
    if (!found)
        return false;
    const Route route = *found;
    // The own-channel flag reaches only the barrel-member, user and organization handlers, and the
    // controller reaches only the barrel-member handler.
    switch (route.family) {
    case 0:
        handleBarrelMemberEvent(static_cast<BarrelMemberEventKind>(route.kind), event, isOwnChannel, controller, environment);
        return true;
    case 1:
        handleBarrelEvent(static_cast<BarrelEventName>(route.kind), event, environment);
        return true;
    case 2:
        handleColorEvent(static_cast<ColorEventKind>(route.kind), event, environment);
        return true;
    case 3:
        handleAnnotationEvent(static_cast<AnnotationEventKind>(route.kind), event, environment);
        return true;
    case 4:
        handleComponentAnnotationEvent(static_cast<ComponentAnnotationEventKind>(route.kind), event, environment);
        return true;
    case 5:
        handleDotEvent(static_cast<DotEventKind>(route.kind), event, environment);
        return true;
    case 6:
        handleScreenEvent(static_cast<ScreenEventKind>(route.kind), event, environment);
        return true;
    case 7:
        handleComponentEvent(static_cast<ComponentEventKind>(route.kind), event, environment);
        return true;
    case 8:
        handleComponentSectionEvent(static_cast<ComponentSectionEventKind>(route.kind), event, environment);
        return true;
    case 9:
        handleComponentVersionEvent(static_cast<ComponentVersionEventKind>(route.kind), event, environment);
        return true;
    case 10:
        handleUserEvent(static_cast<UserEvent>(route.kind), event, isOwnChannel, environment);
        return true;
    case 11:
        handleTextStyleEvent(static_cast<TextStyleEventKind>(route.kind), event, environment);
        return true;
    case 12:
        handleScreenVersionEvent(static_cast<ScreenVersionEventKind>(route.kind), event, environment);
        return true;
    case 13:
        handleIntegrationEvent(static_cast<IntegrationEventKind>(route.kind), event, environment);
        return true;
    case 14:
        handleOrganizationEvent(static_cast<OrganizationEventName>(route.kind), event, isOwnChannel, environment);
        return true;
    case 15:
        handleOrganizationSectionEvent(static_cast<OrganizationSectionEventKind>(route.kind), event, environment);
        return true;
    case 16:
        handleSectionEvent(static_cast<SectionEventKind>(route.kind), event, environment);
        return true;
    case 17:
        handleNotificationEvent(static_cast<NotificationEventKind>(route.kind), event, environment);
        return true;
    case 18:
        handleExtensionEvent(static_cast<ExtensionEventKind>(route.kind), event, environment);
        return true;
    case 19:
        handleSpacingTokenEvent(static_cast<SpacingTokenEventKind>(route.kind), event, environment);
        return true;
    case 20:
        handleSpacingSectionEvent(static_cast<SpacingSectionEventKind>(route.kind), event, environment);
        return true;
    case 21:
        handleREMPreferencesEvent(static_cast<REMPreferencesEventKind>(route.kind), event, environment);
        return true;
    case 22:
        handleAssetContentsEvent(static_cast<AssetContentsEventKind>(route.kind), event, environment);
        return true;
    case 23:
        handleVariantGroupEvent(static_cast<VariantGroupEventKind>(route.kind), event, environment);
        return true;
    case 24:
        handleFlowEvent(static_cast<FlowEventKind>(route.kind), event, environment);
        return true;
    case 25:
        handleFlowDotEvent(static_cast<FlowDotEventKind>(route.kind), event, environment);
        return true;
    // The route's kind is 0 and unused here, as added in the table.
    case 26:
        handleEmailNotificationSettingsEvent(event, environment);
        return true;
    case 27:
        handleTagEvent(static_cast<TagEventKind>(route.kind), event, environment);
        return true;
    case 28:
        handleTagGroupEvent(static_cast<TagGroupEventKind>(route.kind), event, environment);
        return true;
    // Reached only if a route carries a family number with no case, e.g. after a table is added to
    // the map without adding its case.
    default:
        return false;
    }
}

} // namespace Moxary
