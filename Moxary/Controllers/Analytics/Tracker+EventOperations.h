/*
 * Declares one function per common analytics event. Each takes the event's details as typed values
 * from TrackerValues and an optional group, which defaults to none, and returns nothing because
 * the event goes straight to the tracker.
 */
#pragma once

#include "Tracker.h"
#include "TrackerValues.h"

#include <optional>

namespace Moxary {

// The common analytics events, with the properties they always carry.
namespace TrackerEvents {

using GroupSource = std::optional<Tracker::GroupSource>;

// properties holds extra properties from the caller, which are sent alongside the target and
// source.
void trackCopiedLink(bool isAppURI, TrackerValues::CopiedLinkTarget target,
    std::optional<TrackerValues::CopiedLinkSource> source, Tracker::Properties properties,
    const GroupSource& group = {});
void trackSearchFilter(TrackerValues::SearchFilterSource source, const QString& searchTerm,
    bool hasResult, const std::optional<QString>& sortedBy, const GroupSource& group = {});
void trackInspectedLayer(TrackerValues::InspectedLayerSource source, bool hasAutoLayout,
    bool hasConstraints, const QString& layerIdentifier,
    const std::optional<QString>& componentIdentifier,
    const std::optional<QString>& screenIdentifier, const GroupSource& group = {});
void trackDownloadedAsset(TrackerValues::DownloadedAssetSource source,
    const std::optional<QString>& format, std::optional<qint64> count,
    std::optional<bool> isAutoExported, std::optional<bool> hasAutoExported,
    const GroupSource& group = {});
// Takes no group; the event is always tracked without one.
void trackProjectNotificationSetting(
    const QString& projectIdentifier, bool turnedOff, bool fromDashboardSidebar);
// The visited location is the event's only property.
void trackVisitedApp(TrackerValues::VisitedAppLocation location, const GroupSource& group = {});
void trackClickedUsedInScreen(
    TrackerValues::UsedInScreenSource from, const GroupSource& group = {});
void trackFailedExport(TrackerValues::FailedExportSource source, const std::optional<QString>& from,
    const GroupSource& group = {});
void trackChangedDescription(
    TrackerValues::DescriptionTarget target, const GroupSource& group = {});
void trackShowedInvitePopUp(
    std::optional<TrackerValues::InvitePopUpSource> source, const GroupSource& group = {});

} // namespace TrackerEvents

} // namespace Moxary
