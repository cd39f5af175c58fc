#pragma once

#include "DashboardHints.h"

#include <Quendle/DateCoding.h>

#include <QDateTime>
#include <QJsonObject>

#include <functional>
#include <optional>

class QSettings;

namespace Moxary {

// The dashboard's hints and onboarding steps kept in the user's settings, shared with the rest of
// the application: dismissed hints under "Hints" (hint name to true), the steps completed and
// dismissed and the time the last dashboard tip was closed under "OnboardingSteps". The steps
// are written as lists of their names, the shape the screen window's store writes, so that
// neither store drops what the other recorded; a map of storage keys to true reads as well.
//
// Whether onboarding is on, its sequence and the time between two tips come from the experiment
// service's "onboarding_guidance" decision; without a decision onboarding is off and no step is
// due, while the hint cards and the introduction box still follow the hints.
class SettingsDashboardHints : public DashboardHints
{
public:
    struct OnboardingDecision
    {
        bool enabled = false;
        // "delay" (seconds between two tips) and "priorities" ({"dashboard": [...], "screen": [...]}).
        QJsonObject variables;
    };

    struct Options
    {
        // The settings written to; the application's own when null.
        QSettings* settings = nullptr;
        // The experiment service's answer; none: onboarding is off. Asked every time.
        std::function<std::optional<OnboardingDecision>()> decision;
        std::function<QDateTime()> now;
        // The signed-in user's registration date (none: no user, or none known), and the
        // configured bounds: the registration threshold of onboarding and the days an account
        // must have before the screen-variants card. Not given: the fetched configuration's.
        std::function<std::optional<Quendle::Date>()> registrationDate;
        std::function<std::optional<Quendle::Date>()> onboardingThreshold;
        std::function<int()> screenVariantDayLimit;
    };

    static inline const QString hintsKey = QStringLiteral("Hints");
    static inline const QString stepsKey = QStringLiteral("OnboardingSteps");
    static inline const QString completedKey = QStringLiteral("CompletedSteps");
    static inline const QString dismissedKey = QStringLiteral("DismissedSteps");
    static inline const QString lastSeenKey = QStringLiteral("LastSeenDashboardTooltipTime");
    static constexpr qint64 defaultLatencySeconds = 43200;
    static constexpr int defaultScreenVariantDayLimit = 14;

    SettingsDashboardHints();
    explicit SettingsDashboardHints(Options options);

    // The dashboard's steps when the service names no order of its own.
    static std::vector<DashboardOnboardingStep> defaultSequence();
    // The name a step is recorded under by the other platforms' stores ("CreateNestedSection").
    static QString storageKey(DashboardOnboardingStep step);

    bool shouldShowHint(const QString& name) const override;
    void hideHint(const QString& name) override;
    bool isEligibleForOnboarding(const Quendle::User& user) const override;
    bool isOnboardingEnabled() const override;
    std::vector<DashboardOnboardingStep> dashboardOnboardingSequence() const override;
    bool isStepDone(DashboardOnboardingStep step) const override;
    bool mayShowDashboardTooltip() const override;
    void markStepDismissed(DashboardOnboardingStep step) override;
    void markStepCompleted(DashboardOnboardingStep step) override;
    void recordDashboardTooltipSeen() override;
    QString guidance(DashboardOnboardingStep step) const override;
    QString stepTitle(DashboardOnboardingStep step) const override;

    bool isStepCompleted(DashboardOnboardingStep step) const;
    bool isStepDismissed(DashboardOnboardingStep step) const;
    qint64 latencySeconds() const;

private:
    std::optional<OnboardingDecision> decision() const;
    QDateTime now() const;
    bool isRecorded(const QString& key, DashboardOnboardingStep step) const;
    void record(const QString& key, DashboardOnboardingStep step);

    Options m_options;
};

} // namespace Moxary
