#pragma once

#include <QString>

#include <Qt>

#include <optional>

namespace Moxary {

// The steps of the guided onboarding, in their stored order.
enum class DashboardOnboardingStep {
    createAnnotation,
    createComment,
    createFlow,
    createSection,
    createSubsection,
    downloadAssets,
    filteredByTag,
    inspectLayer,
    integrateStorybook,
    inviteUser,
    taggedScreen,
    toggleNoteKind,
    viewAnnotation,
    viewComment,
    viewConnectedComponents,
    viewFlow,
    viewOldVersion,
    viewOrganizationWorkspace,
    viewScreen,
    viewScreenVariant,
    viewVersionDiff,
};

// The name a step is stored and posted under ("createFlow").
QString rawValue(DashboardOnboardingStep step);
std::optional<DashboardOnboardingStep> dashboardOnboardingStep(const QString& rawValue);

// Where a step's tooltip appears around the control it points at, and how wide it is.
struct DashboardOnboardingTooltipPlacement
{
    Qt::Edge preferredEdge;
    int width;
    bool operator==(const DashboardOnboardingTooltipPlacement&) const = default;
};
DashboardOnboardingTooltipPlacement tooltipPlacement(DashboardOnboardingStep step);

} // namespace Moxary
