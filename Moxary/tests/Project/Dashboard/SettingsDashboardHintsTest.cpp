/*
 * Tests a store for dashboard hint dismissals and onboarding progress kept in a QSettings file.
 * The fixture builds the store on the first hints() call and hands it lambdas that read the
 * fixture's clock, service decision, registration date, threshold and day limit each time they are
 * called, so a test can change those fields between calls without a new store. Hints live under
 * hintsKey as a map, steps under stepsKey beside entries the screen window writes, and the
 * onboarding order and tip delay come from the decision's variables, with defaults when these are
 * missing or malformed.
 */
#include <Moxary/Project/Dashboard/SettingsDashboardHints.h>

#include <Quendle/User.h>

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;
using Step = DashboardOnboardingStep;

namespace {

// A fixed clock gives ages and delays exact values.
const QDateTime fixedNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Fractional days are allowed, so 13.9 lands just under a 14-day limit.
Quendle::Date daysBefore(double days)
{
    const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(fixedNow.toMSecsSinceEpoch()));
    return now - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::hours(24) * days);
}

QJsonObject variables(const char* json)
{
    // Malformed JSON gives a null document, whose object() is empty.
    return QJsonDocument::fromJson(json).object();
}

// A store on its own settings file, with a fixed clock and the service's answer the test sets.
class SettingsDashboardHintsTest : public ::testing::Test
{
protected:
    SettingsDashboardHints& hints()
    {
        // Built once per test, so what one call records is seen by the next, while the lambdas
        // still follow later field changes.
        if (!store) {
            SettingsDashboardHints::Options options;
            options.settings = &settings;
            options.now = [this] { return now; };
            options.decision = [this] { return decision; };
            options.registrationDate = [this] { return registered; };
            options.onboardingThreshold = [this] { return threshold; };
            options.screenVariantDayLimit = [this] { return dayLimit; };
            store = std::make_unique<SettingsDashboardHints>(std::move(options));
        }
        return *store;
    }

    QStringList stored(const QString& key)
    {
        // Reads a list inside the steps map as written to the file; a missing key gives an empty
        // list.
        return settings.value(SettingsDashboardHints::stepsKey).toMap().value(key).toStringList();
    }

    QTemporaryDir folder;
    // settings must follow folder, because members are initialised in declaration order and it
    // needs the folder's path.
    QSettings settings { folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat };
    QDateTime now = fixedNow;
    std::optional<SettingsDashboardHints::OnboardingDecision> decision;
    std::optional<Quendle::Date> registered;
    std::optional<Quendle::Date> threshold;
    int dayLimit = SettingsDashboardHints::defaultScreenVariantDayLimit;
    std::unique_ptr<SettingsDashboardHints> store;
};

} // namespace

TEST_F(SettingsDashboardHintsTest, HiddenHintsStayHiddenAndADamagedRecordIsReplaced)
{
    // A record that is not a map must not stop reading or writing; the store starts from no hidden
    // hints and writes a proper map.
    settings.setValue(SettingsDashboardHints::hintsKey, QStringLiteral("not a map"));
    EXPECT_TRUE(hints().shouldShowHint(QStringLiteral("TagGroups")));
    hints().hideHint(QStringLiteral("TagGroups"));
    EXPECT_FALSE(hints().shouldShowHint(QStringLiteral("TagGroups")));
    EXPECT_TRUE(hints().shouldShowHint(QStringLiteral("NestedSections")));
    hints().hideHint(QStringLiteral("NestedSections"));

    // Both are kept, for the next store too.
    SettingsDashboardHints::Options options;
    options.settings = &settings;
    // A second store given only the settings reads the same file, proving the hides were written
    // out.
    SettingsDashboardHints later(std::move(options));
    EXPECT_FALSE(later.shouldShowHint(QStringLiteral("TagGroups")));
    EXPECT_FALSE(later.shouldShowHint(QStringLiteral("NestedSections")));
    // The keys come back sorted, because a QVariantMap orders its keys.
    EXPECT_EQ(settings.value(SettingsDashboardHints::hintsKey).toMap().keys(),
        (QStringList { QStringLiteral("NestedSections"), QStringLiteral("TagGroups") }));
}

TEST_F(SettingsDashboardHintsTest, TheScreenVariantsCardWaitsUntilTheAccountIsOldEnough)
{
    const struct
    {
        std::optional<double> registeredDaysAgo;
        int dayLimit;
        bool shows;
    } cases[] = {
        { 13.9, 14, false },
        { 14, 14, true },
        { 30, 14, true },
        { std::nullopt, 14, true }, // signed out, or no date: the dismissal alone decides
        { 4, 3, true },
        { 2, 3, false },
    };
    // The account's age is compared with the day limit: 13.9 days against 14 hides the card,
    // exactly 14 shows it, and with limit 3 an age of 2 hides it while 4 shows it.
    for (const auto& row : cases) {
        registered = row.registeredDaysAgo ? std::optional(daysBefore(*row.registeredDaysAgo)) : std::nullopt;
        dayLimit = row.dayLimit;
        EXPECT_EQ(hints().shouldShowHint(QStringLiteral("screenVariants")), row.shows)
            << row.registeredDaysAgo.value_or(-1) << " days, limit " << row.dayLimit;
        // Other hints have no age limit.
        EXPECT_TRUE(hints().shouldShowHint(QStringLiteral("TagGroups")));
    }
    // A dismissal hides the card even for an account well past the limit.
    registered = daysBefore(30);
    hints().hideHint(QStringLiteral("screenVariants"));
    EXPECT_FALSE(hints().shouldShowHint(QStringLiteral("screenVariants")));
}

TEST_F(SettingsDashboardHintsTest, OnboardingFollowsTheServicesDecision)
{
    using Sequence = std::vector<Step>;
    const struct
    {
        const char* name;
        std::optional<SettingsDashboardHints::OnboardingDecision> decision;
        bool enabled;
        Sequence sequence;
        qint64 latency;
    } cases[] = {
        { "no decision", std::nullopt, false, {}, 43200 },
        { "switched off", SettingsDashboardHints::OnboardingDecision { false, variables(R"({"delay": 5})") }, false, {},
            43200 },
        { "no variables", SettingsDashboardHints::OnboardingDecision { true, {} }, true,
            SettingsDashboardHints::defaultSequence(), 43200 },
        { "own order", SettingsDashboardHints::OnboardingDecision { true,
              variables(R"({"delay": 60, "priorities": {"dashboard": ["viewFlow", "nope", "viewScreen"], "screen": []}})") },
            true, Sequence { Step::viewFlow, Step::viewScreen }, 60 },
        { "only the dashboard's list", SettingsDashboardHints::OnboardingDecision { true,
              variables(R"({"delay": "soon", "priorities": {"dashboard": ["viewFlow"]}})") },
            true, SettingsDashboardHints::defaultSequence(), 43200 },
        { "a name that is no text", SettingsDashboardHints::OnboardingDecision { true,
              variables(R"({"priorities": {"dashboard": ["viewFlow"], "screen": [3]}})") },
            true, SettingsDashboardHints::defaultSequence(), 43200 },
        { "an empty order", SettingsDashboardHints::OnboardingDecision { true,
              variables(R"({"priorities": {"dashboard": [], "screen": ["inspectLayer"]}})") },
            true, {}, 43200 },
    };
    // Without a decision, or when switched off, onboarding is off with no sequence. An accepted
    // priorities object needs both a dashboard and a screen list of text names; names it does not
    // know, such as "nope", are dropped and the order kept, while an empty dashboard list gives an
    // empty sequence. Any other shape gives the default order, and a delay that is not a number
    // gives 43200 seconds, twelve hours.
    for (const auto& row : cases) {
        decision = row.decision;
        EXPECT_EQ(hints().isOnboardingEnabled(), row.enabled) << row.name;
        EXPECT_EQ(hints().dashboardOnboardingSequence(), row.sequence) << row.name;
        EXPECT_EQ(hints().latencySeconds(), row.latency) << row.name;
    }
    EXPECT_EQ(SettingsDashboardHints::defaultSequence(),
        (Sequence { Step::viewScreen, Step::inviteUser, Step::createFlow, Step::viewFlow, Step::viewOrganizationWorkspace,
            Step::integrateStorybook, Step::createSubsection }));
}

TEST_F(SettingsDashboardHintsTest, ATipWaitsForTheDelayAfterTheLastOneWasClosed)
{
    decision = SettingsDashboardHints::OnboardingDecision { true, variables(R"({"delay": 60})") };
    // With a 60-second delay a tip is blocked at exactly 60 seconds after the last one was seen
    // and allowed at 61.
    EXPECT_TRUE(hints().mayShowDashboardTooltip());
    hints().recordDashboardTooltipSeen();
    EXPECT_FALSE(hints().mayShowDashboardTooltip());
    now = fixedNow.addSecs(60);
    EXPECT_FALSE(hints().mayShowDashboardTooltip());
    now = fixedNow.addSecs(61);
    EXPECT_TRUE(hints().mayShowDashboardTooltip());
    // The screen window's time is its own.
    EXPECT_FALSE(settings.value(SettingsDashboardHints::stepsKey).toMap().contains(QStringLiteral("LastSeenScreenTooltipTime")));
}

TEST_F(SettingsDashboardHintsTest, StepsAreRecordedBesideWhatTheScreenWindowRecorded)
{
    // The screen window's store keeps names in lists; an older record keeps storage keys.
    QVariantMap steps;
    // The screen window's lists hold step names; the older dismissed record is a map of storage
    // keys to true, and "CreateNestedSection" is the storage key of createSubsection.
    steps.insert(SettingsDashboardHints::completedKey, QStringList { QStringLiteral("viewOldVersion") });
    QVariantMap byKey;
    byKey.insert(QStringLiteral("CreateNestedSection"), true);
    steps.insert(SettingsDashboardHints::dismissedKey, byKey);
    steps.insert(QStringLiteral("LastSeenScreenTooltipTime"), fixedNow);
    settings.setValue(SettingsDashboardHints::stepsKey, steps);

    EXPECT_TRUE(hints().isStepDone(Step::createSubsection));
    EXPECT_TRUE(hints().isStepDismissed(Step::createSubsection));
    EXPECT_FALSE(hints().isStepDone(Step::inviteUser));

    // Completing twice adds the name once, and the old dismissed map is rewritten as a list of
    // names with createSubsection kept, while the screen window's tooltip time is left as it was.
    hints().markStepCompleted(Step::inviteUser);
    hints().markStepCompleted(Step::inviteUser);
    hints().markStepDismissed(Step::viewFlow);
    EXPECT_EQ(stored(SettingsDashboardHints::completedKey),
        (QStringList { QStringLiteral("viewOldVersion"), QStringLiteral("inviteUser") }));
    EXPECT_EQ(stored(SettingsDashboardHints::dismissedKey),
        (QStringList { QStringLiteral("createSubsection"), QStringLiteral("viewFlow") }));
    // A step counts as done when it is completed or dismissed.
    EXPECT_TRUE(hints().isStepDone(Step::inviteUser));
    EXPECT_TRUE(hints().isStepCompleted(Step::inviteUser));
    EXPECT_FALSE(hints().isStepDismissed(Step::inviteUser));
    EXPECT_TRUE(hints().isStepDone(Step::createSubsection));
    EXPECT_EQ(settings.value(SettingsDashboardHints::stepsKey).toMap().value(QStringLiteral("LastSeenScreenTooltipTime")),
        QVariant(fixedNow));
}

TEST_F(SettingsDashboardHintsTest, OnlyAccountsRegisteredAfterTheThresholdTakePartAndTipsHaveTheirTexts)
{
    Quendle::User user;
    // A default user has no registration date and no threshold is set, so the account is not
    // eligible; once a threshold is set, only an account registered after it takes part.
    EXPECT_FALSE(hints().isEligibleForOnboarding(user));
    threshold = daysBefore(100);
    user.registrationDate = daysBefore(101);
    EXPECT_FALSE(hints().isEligibleForOnboarding(user));
    user.registrationDate = daysBefore(99);
    EXPECT_TRUE(hints().isEligibleForOnboarding(user));

    EXPECT_EQ(hints().stepTitle(Step::createSubsection), QStringLiteral("Add Subsection"));
    EXPECT_EQ(hints().guidance(Step::inviteUser), QStringLiteral("Invite your teammates to get the most out of Moxary!"));
    // Storage keys can differ from the step names, as createSubsection shows.
    EXPECT_EQ(SettingsDashboardHints::storageKey(Step::createSubsection), QStringLiteral("CreateNestedSection"));
    EXPECT_EQ(SettingsDashboardHints::storageKey(Step::viewOrganizationWorkspace), QStringLiteral("ViewOrganizationWorkspace"));
}
