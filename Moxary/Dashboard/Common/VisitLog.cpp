/*
 * Logs "Visited app" events through one flag carried between calls. windowDidReturn sets it, the
 * next logOnAppearance clears it without logging, and didDisappear clears it too. The static
 * helpers build a visit's group and its location.
 */
#include "VisitLog.h"

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>

namespace Moxary {

namespace {
constexpr qint64 longAbsenceMinutes = 29;
}

bool VisitLog::logOnAppearance(const Visit& visit)
{
    // A return that was just handled has already decided whether to log, so the appearance it
    // causes is skipped once.
    if (m_skipsNextVisitLog) {
        m_skipsNextVisitLog = false;
        return false;
    }
    TrackerEvents::trackVisitedApp(visit.location, visit.group);
    return true;
}

void VisitLog::windowDidReturn(qint64 minutesAway, const Visit& visit)
{
    // 30 minutes away logs and 29 does not. Either way, the next appearance is skipped.
    if (minutesAway > longAbsenceMinutes)
        TrackerEvents::trackVisitedApp(visit.location, visit.group);
    m_skipsNextVisitLog = true;
}

std::optional<Tracker::GroupSource> VisitLog::workspaceGroup(
    const BarrelSource& source, const OrganizationController& organizations)
{
    const auto& identifier = source.organizationIdentifier();
    // No organization identifier, or one the controller does not know, gives no group.
    if (!identifier || !organizations.organization(*identifier))
        return std::nullopt;
    return Tracker::GroupSource { Tracker::GroupSource::Kind::organization, QString::fromStdString(identifier->rawValue),
        std::nullopt, std::nullopt };
}

TrackerValues::VisitedAppLocation VisitLog::projectTabLocation(int index)
{
    switch (index) {
    // Tab 0 is the project, tab 1 the flow, and any other index the styleguide.
    case 0:
        return TrackerValues::VisitedAppLocation::project;
    case 1:
        return TrackerValues::VisitedAppLocation::flow;
    default:
        return TrackerValues::VisitedAppLocation::projectStyleguide;
    }
}

} // namespace Moxary
