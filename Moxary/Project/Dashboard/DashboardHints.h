#pragma once

#include "DashboardOnboardingStep.h"

#include <QString>

#include <vector>

namespace Quendle {
class User;
}

namespace Moxary {

// The hints and onboarding steps the project dashboard asks about and records. The application's
// hint store fills it in; this base is what the dashboard has without one: no hint or step is ever
// due, and nothing is recorded.
class DashboardHints
{
public:
    virtual ~DashboardHints() = default;

    // Hints in the application-wide scope, by name ("dashboardOnboarding", "TagGroups",
    // "NestedSections", "screenVariants"): not dismissed and not shown too often.
    virtual bool shouldShowHint(const QString& /*name*/) const { return false; }
    virtual void hideHint(const QString& /*name*/) { }

    // Whether the signed-in user takes part in onboarding (registered after the configured date).
    virtual bool isEligibleForOnboarding(const Quendle::User& /*user*/) const { return false; }
    virtual bool isOnboardingEnabled() const { return false; }

    // The dashboard's guided steps in the order they are offered; a step is done once completed
    // or dismissed.
    virtual std::vector<DashboardOnboardingStep> dashboardOnboardingSequence() const { return {}; }
    virtual bool isStepDone(DashboardOnboardingStep /*step*/) const { return true; }
    // False while the last dashboard tooltip was seen too recently for another one.
    virtual bool mayShowDashboardTooltip() const { return false; }
    virtual void markStepDismissed(DashboardOnboardingStep /*step*/) { }
    // The user did what a step asks for.
    virtual void markStepCompleted(DashboardOnboardingStep /*step*/) { }
    // The time the last dashboard tooltip was seen is now.
    virtual void recordDashboardTooltipSeen() { }
    // What a step's tooltip says, and the title the analytics give it.
    virtual QString guidance(DashboardOnboardingStep /*step*/) const { return {}; }
    virtual QString stepTitle(DashboardOnboardingStep step) const { return rawValue(step); }
};

} // namespace Moxary
