#pragma once

#include "ScreenHints.h"

#include <QDateTime>

#include <functional>

class QSettings;

namespace Moxary {

// The screen window's hints and onboarding steps kept in the user's settings: the steps completed
// and dismissed and the time the last tip was seen go under "OnboardingSteps", the hints dismissed
// under "Hints" (hint name to true), the map the dashboard's store keeps too. A hint that shows
// until it is dismissed ("ResolvedDots", the layer inspector's "ShowAllComponentsButton" and
// "FlowLinks") is due while it is not dismissed; how often the others
// may show is the hint store's to say, and until one does they are never due. Only the tips of
// the sequence the store is given are offered.
class SettingsScreenHints : public ScreenHints
{
public:
    struct Options
    {
        // The settings written to; the application's own when null.
        QSettings* settings = nullptr;
        QStringList sequence;
        // Seconds between two tips.
        int latencySeconds = 0;
        std::function<QDateTime()> now;
        // Steps' titles and sentences, by step.
        std::function<QString(const QString&)> title;
        std::function<QString(const QString&)> message;
    };

    SettingsScreenHints();
    explicit SettingsScreenHints(Options options);

    static inline const QString stepsKey = QStringLiteral("OnboardingSteps");
    static inline const QString completedKey = QStringLiteral("CompletedSteps");
    static inline const QString dismissedKey = QStringLiteral("DismissedSteps");
    static inline const QString lastSeenKey = QStringLiteral("LastSeenScreenTooltipTime");
    static inline const QString hintsKey = QStringLiteral("Hints");
    // Where earlier versions listed the hints they hid; still read.
    static inline const QString hiddenHintsKey = QStringLiteral("HiddenHints");
    // Hints with no display limit: each shows until it is dismissed.
    static inline const QStringList dismissalOnlyHints = { QStringLiteral("ResolvedDots"),
        QStringLiteral("ShowAllComponentsButton"), QStringLiteral("FlowLinks") };

    bool shouldShowHint(const QString& name) const override;
    void incrementDisplayCount(const QString& name) override;
    void hideHint(const QString& name) override;
    void markStepCompleted(const QString& step, bool tracksEvent) override;
    void markStepDismissed(const QString& step) override;
    void markScreenTooltipSeen() override;
    QString stepTitle(const QString& step) const override;
    QStringList screenOnboardingSequence() const override { return m_options.sequence; }
    bool canShowScreenTooltip() const override;
    bool isStepCompleted(const QString& step) const override;
    bool isStepDismissed(const QString& step) const override;
    QString stepMessage(const QString& step) const override;

    bool isHintDismissed(const QString& name) const;

private:
    QVariantMap steps() const;
    void setSteps(const QVariantMap& steps);
    QStringList list(const QString& key) const;
    void append(const QString& key, const QString& step);
    QDateTime now() const;

    Options m_options;
};

} // namespace Moxary
