#pragma once

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>

#include <optional>

namespace Moxary {

class BarrelSource;
class OrganizationController;

// One visit event ("Visited app") per appearance of a main view controller, and one when its
// window comes back after a long absence; the return marks the appearance it may cause as logged.
// Each of the five controllers that log visits keeps one.
class VisitLog
{
public:
    struct Visit
    {
        TrackerValues::VisitedAppLocation location;
        std::optional<Tracker::GroupSource> group;
    };

    // From the end of viewDidAppear. Returns whether a visit was logged.
    bool logOnAppearance(const Visit& visit);
    // From viewDidDisappear.
    void didDisappear() { m_skipsNextVisitLog = false; }
    // The window came back with this controller in front; `minutesAway` whole minutes after it
    // stopped being the key window. More than 29 logs the visit at once.
    void windowDidReturn(qint64 minutesAway, const Visit& visit);

    bool skipsNextVisitLog() const { return m_skipsNextVisitLog; }

    // The group of a visit to a workspace: the loaded organization it names, none for the personal
    // space or a workspace that is not loaded.
    static std::optional<Tracker::GroupSource> workspaceGroup(
        const BarrelSource& source, const OrganizationController& organizations);
    // The project tab controller's location by its tab.
    static TrackerValues::VisitedAppLocation projectTabLocation(int index);

private:
    bool m_skipsNextVisitLog = false;
};

} // namespace Moxary
