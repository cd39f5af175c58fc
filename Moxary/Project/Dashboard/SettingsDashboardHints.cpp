/*
 * Stores the dashboard's hint dismissals and onboarding progress in QSettings and decides which
 * hints and steps to offer. Options missing at construction get defaults that read the experiment
 * service, the signed-in user and the API configuration at each call. Onboarding counts as enabled
 * only when a decision exists and is enabled; its variables supply the step order and the tooltip
 * delay, with defaults for any malformed value. Completed and dismissed steps sit in one steps
 * map, which accepts both a list of raw names and a map by storage key and writes back the list.
 */
#include "SettingsDashboardHints.h"

#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Session/User+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>

#include <Quendle/APIConfiguration.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QJsonArray>
#include <QSettings>

#include <algorithm>
#include <chrono>

namespace Moxary {

namespace {

// Runs the action on the given settings or else on a default QSettings that lives only for this
// call. Both branches must return the same type, which is why the writers return a dummy 0.
template <class Action> auto withSettings(QSettings* given, Action action)
{
    if (given)
        return action(*given);
    QSettings settings;
    return action(settings);
}

const QString screenVariantsHint = QStringLiteral("screenVariants");

struct StepTexts
{
    DashboardOnboardingStep step;
    const char* title;
    const char* guidance;
};

// Only the dashboard's own steps are offered here; the others keep their names as titles.
constexpr StepTexts stepTexts[] = {
    { DashboardOnboardingStep::createFlow, "Add Screens To Flow",
        "Try adding these screens to a flow to show how they relate to each other." },
    { DashboardOnboardingStep::createSubsection, "Add Subsection",
        "Break down complex projects by organizing screens into subsections by sprint, task, or feature." },
    { DashboardOnboardingStep::integrateStorybook, "Storybook Integration",
        "Sync your reusable components with your Storybook instances." },
    { DashboardOnboardingStep::inviteUser, "Invite Team Member",
        "Invite your teammates to get the most out of Moxary!" },
    { DashboardOnboardingStep::viewFlow, "View Flow",
        "Click here to view user flows for this project  and see how the screens are connected to one another." },
    { DashboardOnboardingStep::viewOrganizationWorkspace, "Visit Workspace",
        "Click here to access other projects in your shared workspace." },
    { DashboardOnboardingStep::viewScreen, "Highlighted Screen", "Click on a screen to see more details." },
};

// Linear search for the first matching entry. A step without one gives null, which guidance turns
// into empty text and stepTitle into the raw name.
const StepTexts* texts(DashboardOnboardingStep step)
{
    for (const auto& entry : stepTexts) {
        if (entry.step == step)
            return &entry;
    }
    return nullptr;
}

// The service's decision on onboarding for the signed-in user; none without an experiment client.
std::optional<SettingsDashboardHints::OnboardingDecision> experimentDecision()
{
    const auto decision = ExperimentsManager::shared().decide(ExperimentsManager::Flag::onboardingGuidance);
    if (!decision)
        return std::nullopt;
    return SettingsDashboardHints::OnboardingDecision { decision->enabled, decision->variables };
}

} // namespace

SettingsDashboardHints::SettingsDashboardHints()
    : SettingsDashboardHints(Options())
{
}

SettingsDashboardHints::SettingsDashboardHints(Options options)
    : m_options(std::move(options))
{
    // Each missing option becomes a lambda that queries shared singletons when called, so answers
    // follow later changes of user or configuration.
    if (!m_options.decision)
        m_options.decision = experimentDecision;
    if (!m_options.registrationDate) {
        m_options.registrationDate = []() -> std::optional<Quendle::Date> {
            const auto& user = UserController::shared().user();
            return user ? user->user.registrationDate : std::nullopt;
        };
    }
    if (!m_options.onboardingThreshold) {
        m_options.onboardingThreshold = []() -> std::optional<Quendle::Date> {
            const auto configuration = APIConfigurationController::shared().configuration();
            return configuration ? configuration->minRegistrationDateForOnboarding : std::nullopt;
        };
    }
    if (!m_options.screenVariantDayLimit) {
        m_options.screenVariantDayLimit = [] {
            const auto configuration = APIConfigurationController::shared().configuration();
            // The server's day limit is clamped to 0–36500 before narrowing to int, which keeps
            // the hours multiplication in shouldShowHint in range. Without a configuration or its
            // counts, the default applies.
            return configuration && configuration->quantityCount
                ? int(std::clamp<std::int64_t>(configuration->quantityCount->screenVariantOnboardingDayLimit, 0, 36500))
                : defaultScreenVariantDayLimit;
        };
    }
}

std::vector<DashboardOnboardingStep> SettingsDashboardHints::defaultSequence()
{
    using Step = DashboardOnboardingStep;
    return { Step::viewScreen, Step::inviteUser, Step::createFlow, Step::viewFlow, Step::viewOrganizationWorkspace,
        Step::integrateStorybook, Step::createSubsection };
}

QString SettingsDashboardHints::storageKey(DashboardOnboardingStep step)
{
    // The subsection step has a fixed key; every other step uses its raw value with the first
    // letter upper-cased, so "abc" becomes "Abc".
    if (step == DashboardOnboardingStep::createSubsection)
        return QStringLiteral("CreateNestedSection");
    QString key = rawValue(step);
    if (!key.isEmpty())
        key[0] = key[0].toUpper();
    return key;
}

QDateTime SettingsDashboardHints::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc();
}

std::optional<SettingsDashboardHints::OnboardingDecision> SettingsDashboardHints::decision() const
{
    const auto answer = m_options.decision ? m_options.decision() : std::nullopt;
    // A decision that exists but is disabled is treated the same as none.
    if (!answer || !answer->enabled)
        return std::nullopt;
    return answer;
}

bool SettingsDashboardHints::shouldShowHint(const QString& name) const
{
    if (name == screenVariantsHint) {
        // Only for accounts old enough; without a user or a registration date the dismissal decides.
        const auto registered = m_options.registrationDate();
        if (registered) {
            const Quendle::Date current { std::chrono::milliseconds(now().toMSecsSinceEpoch()) };
            // With a 7-day limit and registration 3 days ago, 72 h < 168 h, so the hint stays
            // hidden whatever the dismissal says.
            if (current - *registered < std::chrono::hours(24) * m_options.screenVariantDayLimit())
                return false;
        }
    }
    return withSettings(m_options.settings, [&name](QSettings& settings) {
        // A value of another shape counts as no dismissal at all.
        return !settings.value(hintsKey).toMap().value(name).toBool();
    });
}

void SettingsDashboardHints::hideHint(const QString& name)
{
    withSettings(m_options.settings, [&name](QSettings& settings) {
        const QVariant stored = settings.value(hintsKey);
        // A stored value that is not a map is replaced by a fresh map holding only this hint.
        QVariantMap hints = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
        hints.insert(name, true);
        settings.setValue(hintsKey, hints);
        return 0;
    });
}

bool SettingsDashboardHints::isEligibleForOnboarding(const Quendle::User& user) const
{
    return UserAdditions::isEligibleForOnboarding(&user, m_options.onboardingThreshold());
}

bool SettingsDashboardHints::isOnboardingEnabled() const
{
    return decision().has_value();
}

std::vector<DashboardOnboardingStep> SettingsDashboardHints::dashboardOnboardingSequence() const
{
    const auto answer = decision();
    if (!answer)
        return {};
    // Both lists are needed; a missing one or a name that is not text falls back to the defaults.
    const QJsonValue priorities = answer->variables.value(QStringLiteral("priorities"));
    const QJsonObject lists = priorities.toObject();
    const QJsonValue dashboard = lists.value(QStringLiteral("dashboard"));
    const QJsonValue screen = lists.value(QStringLiteral("screen"));
    if (!dashboard.isArray() || !screen.isArray())
        return defaultSequence();
    for (const auto& list : { dashboard.toArray(), screen.toArray() }) {
        for (const auto& entry : list) {
            if (!entry.isString())
                return defaultSequence();
        }
    }
    std::vector<DashboardOnboardingStep> sequence;
    // Only the dashboard list sets the order; names that map to no step are dropped, so the result
    // can be empty even when onboarding is enabled.
    for (const auto& entry : dashboard.toArray()) {
        if (const auto step = dashboardOnboardingStep(entry.toString()))
            sequence.push_back(*step);
    }
    return sequence;
}

qint64 SettingsDashboardHints::latencySeconds() const
{
    const auto answer = decision();
    if (!answer)
        return defaultLatencySeconds;
    const QJsonValue delay = answer->variables.value(QStringLiteral("delay"));
    const double seconds = delay.toDouble(-1);
    // The delay must be a non-negative whole number: 30 gives 30, while 2.5, -1 or the text "30"
    // give the default.
    if (!delay.isDouble() || seconds < 0 || seconds != double(qint64(seconds)))
        return defaultLatencySeconds;
    return qint64(seconds);
}

bool SettingsDashboardHints::isRecorded(const QString& key, DashboardOnboardingStep step) const
{
    return withSettings(m_options.settings, [&](QSettings& settings) {
        const QVariant value = settings.value(stepsKey).toMap().value(key);
        // A list of raw step names and a map from storage key to bool are both read; any other
        // shape counts as not recorded.
        switch (value.typeId()) {
        case QMetaType::QStringList:
        case QMetaType::QVariantList:
            return value.toStringList().contains(rawValue(step));
        case QMetaType::QVariantMap:
            return value.toMap().value(storageKey(step)).toBool();
        default:
            return false;
        }
    });
}

void SettingsDashboardHints::record(const QString& key, DashboardOnboardingStep step)
{
    withSettings(m_options.settings, [&](QSettings& settings) {
        QVariantMap steps = settings.value(stepsKey).toMap();
        const QVariant value = steps.value(key);
        QStringList names;
        if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
            names = value.toStringList();
        } else if (value.typeId() == QMetaType::QVariantMap) {
            // Steps recorded by storage key keep their record in the written list.
            const QVariantMap byKey = value.toMap();
            // The map form is turned into a list by checking every enum value from 0 through
            // viewVersionDiff.
            for (int index = 0; index <= int(DashboardOnboardingStep::viewVersionDiff); ++index) {
                const auto each = DashboardOnboardingStep(index);
                if (byKey.value(storageKey(each)).toBool())
                    names << rawValue(each);
            }
        }
        // A step already in a stored list is not written again. An entry in map form is always
        // rewritten as a list, even when the step was already recorded.
        if (names.contains(rawValue(step)) && value.typeId() != QMetaType::QVariantMap)
            return 0;
        if (!names.contains(rawValue(step)))
            names << rawValue(step);
        steps.insert(key, names);
        settings.setValue(stepsKey, steps);
        return 0;
    });
}

bool SettingsDashboardHints::isStepCompleted(DashboardOnboardingStep step) const
{
    return isRecorded(completedKey, step);
}

bool SettingsDashboardHints::isStepDismissed(DashboardOnboardingStep step) const
{
    return isRecorded(dismissedKey, step);
}

bool SettingsDashboardHints::isStepDone(DashboardOnboardingStep step) const
{
    return isStepCompleted(step) || isStepDismissed(step);
}

void SettingsDashboardHints::markStepCompleted(DashboardOnboardingStep step)
{
    record(completedKey, step);
}

void SettingsDashboardHints::markStepDismissed(DashboardOnboardingStep step)
{
    record(dismissedKey, step);
}

bool SettingsDashboardHints::mayShowDashboardTooltip() const
{
    const QVariant stored = withSettings(
        m_options.settings, [](QSettings& settings) { return settings.value(stepsKey).toMap().value(lastSeenKey); });
    // A missing last-seen value, or one that is not a date, allows the tooltip.
    const QDateTime seen = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime() : QDateTime();
    if (!seen.isValid())
        return true;
    // The comparison is strict: seen 100 s ago with a 60 s delay allows the tooltip, and exactly
    // 60 s does not.
    return seen.secsTo(now()) > latencySeconds();
}

void SettingsDashboardHints::recordDashboardTooltipSeen()
{
    withSettings(m_options.settings, [this](QSettings& settings) {
        QVariantMap steps = settings.value(stepsKey).toMap();
        // The last-seen time is stored inside the same steps map as the completed and dismissed
        // entries, under its own key.
        steps.insert(lastSeenKey, now());
        settings.setValue(stepsKey, steps);
        return 0;
    });
}

QString SettingsDashboardHints::guidance(DashboardOnboardingStep step) const
{
    const auto* entry = texts(step);
    return entry ? QString::fromUtf8(entry->guidance) : QString();
}

QString SettingsDashboardHints::stepTitle(DashboardOnboardingStep step) const
{
    const auto* entry = texts(step);
    // A step without an entry keeps its raw name as title, while its guidance is empty.
    return entry ? QString::fromUtf8(entry->title) : rawValue(step);
}

} // namespace Moxary
