#pragma once

#include <QString>
#include <QStringList>

namespace Moxary {

// The hints and onboarding steps the screen view asks about. The application's hint store fills
// it; without one no hint is due and nothing is recorded.
class ScreenHints
{
public:
    virtual ~ScreenHints() = default;

    // Hints in the global scope, by name ("LayerConnectedComponent", "HighlightChangesButtonBadge").
    virtual bool shouldShowHint(const QString& name) const = 0;
    virtual void incrementDisplayCount(const QString& name) = 0;
    virtual void hideHint(const QString& name) = 0;

    // Onboarding steps, by raw value ("viewConnectedComponents", "viewVersionDiff").
    virtual void markStepCompleted(const QString& step, bool tracksEvent) = 0;
    virtual void markStepDismissed(const QString& step) = 0;
    // The time the last screen tooltip was seen is now.
    virtual void markScreenTooltipSeen() = 0;
    // The title the analytics give a step.
    virtual QString stepTitle(const QString& step) const { return step; }

    // The onboarding tips. Until an onboarding controller answers, no tip is ever due.
    virtual bool isOnboardingEnabled() const { return false; }
    // The screen view's steps in the order they are offered.
    virtual QStringList screenOnboardingSequence() const { return {}; }
    // Whether enough time passed since the last tip was seen.
    virtual bool canShowScreenTooltip() const { return false; }
    virtual bool isStepCompleted(const QString& step) const
    {
        Q_UNUSED(step);
        return false;
    }
    virtual bool isStepDismissed(const QString& step) const
    {
        Q_UNUSED(step);
        return false;
    }
    // The sentence a step's tip shows.
    virtual QString stepMessage(const QString& step) const
    {
        Q_UNUSED(step);
        return {};
    }
};

} // namespace Moxary
