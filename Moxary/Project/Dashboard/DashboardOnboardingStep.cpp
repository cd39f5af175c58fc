/*
 * Turns onboarding steps into their stored names by indexing an array kept in enumeration order,
 * and back by searching it; also gives each step's tooltip edge and width.
 */
#include "DashboardOnboardingStep.h"

#include <array>

namespace Moxary {

namespace {

// The order must match the enumeration exactly: a step's underlying value is its index here, and
// there are 21 of each.
constexpr std::array<const char*, 21> rawValues {
    "createAnnotation", "createComment", "createFlow", "createSection", "createSubsection",
    "downloadAssets", "filteredByTag", "inspectLayer", "integrateStorybook", "inviteUser",
    "taggedScreen", "toggleNoteKind", "viewAnnotation", "viewComment", "viewConnectedComponents",
    "viewFlow", "viewOldVersion", "viewOrganizationWorkspace", "viewScreen", "viewScreenVariant",
    "viewVersionDiff",
};

} // namespace

QString rawValue(DashboardOnboardingStep step)
{
    // at() throws std::out_of_range for a value past the last step instead of reading beyond the
    // array.
    return QString::fromLatin1(rawValues.at(std::size_t(step)));
}

std::optional<DashboardOnboardingStep> dashboardOnboardingStep(const QString& value)
{
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        // Exact, case-sensitive match: "createFlow" gives index 2, createFlow; "CreateFlow"
        // matches nothing and yields nullopt.
        if (value == QLatin1String(rawValues[index]))
            return DashboardOnboardingStep(index);
    }
    return std::nullopt;
}

DashboardOnboardingTooltipPlacement tooltipPlacement(DashboardOnboardingStep step)
{
    // Edges as the anchor sees them: "max y" is above it, "min y" below it.
    using Step = DashboardOnboardingStep;
    switch (step) {
    case Step::createComment:
    case Step::inspectLayer:
        return { Qt::TopEdge, 270 };
    case Step::toggleNoteKind:
    case Step::viewConnectedComponents:
        return { Qt::TopEdge, 250 };
    case Step::viewScreen:
        return { Qt::TopEdge, 190 };
    case Step::inviteUser:
        return { Qt::LeftEdge, 220 };
    case Step::viewFlow:
    case Step::viewOldVersion:
        return { Qt::RightEdge, 270 };
    case Step::viewOrganizationWorkspace:
    case Step::viewScreenVariant:
        return { Qt::BottomEdge, 270 };
    // Steps without their own case, such as createSection, open on the left edge at 270 pixels
    // wide.
    default:
        return { Qt::LeftEdge, 270 };
    }
}

} // namespace Moxary
