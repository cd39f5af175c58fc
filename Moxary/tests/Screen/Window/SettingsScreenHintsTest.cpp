/*
 * Checks SettingsScreenHints, which keeps onboarding step state in a QSettings store and spaces
 * tips out by a latency measured against an injected clock. Each store in the fixture points at a
 * temporary INI file and reads a clock the test can move. Two stores built on the same settings
 * therefore share whatever the first one wrote.
 */
#include <Moxary/Screen/Window/SettingsScreenHints.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Moxary;

namespace {

class SettingsScreenHintsTest : public ::testing::Test
{
protected:
    // The `now` callback reads the fixture's clock through `this`, so changes made after the store
    // is built are still seen.
    SettingsScreenHints hints(int latencySeconds = 60)
    {
        SettingsScreenHints::Options options;
        options.settings = &settings;
        options.sequence = { "viewScreenVariant" };
        options.latencySeconds = latencySeconds;
        options.now = [this] { return clock; };
        return SettingsScreenHints(options);
    }

    QTemporaryDir folder;
    QSettings settings { folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat };
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(SettingsScreenHintsTest, StepsAreRememberedOnceAcrossStores)
{
    auto first = hints();
    // Marking a step completed twice leaves a single entry; dismissal is kept apart from
    // completion.
    first.markStepCompleted("inspectLayer", true);
    first.markStepCompleted("inspectLayer", false);
    first.markStepDismissed("viewOldVersion");
    const auto second = hints();
    EXPECT_TRUE(second.isStepCompleted("inspectLayer"));
    EXPECT_FALSE(second.isStepDismissed("inspectLayer"));
    EXPECT_TRUE(second.isStepDismissed("viewOldVersion"));
    EXPECT_EQ(settings.value(SettingsScreenHints::stepsKey).toMap().value(SettingsScreenHints::completedKey).toStringList(),
        QStringList({ "inspectLayer" }));
    EXPECT_EQ(second.screenOnboardingSequence(), QStringList({ "viewScreenVariant" }));
}

TEST_F(SettingsScreenHintsTest, ATipWaitsForTheLatencyAfterTheLastOne)
{
    auto store = hints(60);
    EXPECT_TRUE(store.canShowScreenTooltip());
    store.markScreenTooltipSeen();
    // After a tip is seen, 0 and 60 seconds later are both too soon and 61 is allowed, so the wait
    // must exceed the latency. The clock is reset after each case.
    for (const auto& [seconds, expected] : { std::pair { 0, false }, { 60, false }, { 61, true } }) {
        const QDateTime seen = clock;
        clock = seen.addSecs(seconds);
        EXPECT_EQ(store.canShowScreenTooltip(), expected) << seconds;
        clock = seen;
    }
}

TEST_F(SettingsScreenHintsTest, ADamagedStoreCountsAsEmpty)
{
    // A value under the steps key that is not a map is read as no stored steps, and later writes
    // still work.
    settings.setValue(SettingsScreenHints::stepsKey, QStringLiteral("not a map"));
    auto store = hints();
    EXPECT_FALSE(store.isStepCompleted("inspectLayer"));
    EXPECT_TRUE(store.canShowScreenTooltip());
    store.markStepDismissed("inspectLayer");
    EXPECT_TRUE(store.isStepDismissed("inspectLayer"));
    // Without a hint store no hint is ever due.
    EXPECT_FALSE(store.shouldShowHint("UnseenVersions"));
}

} // namespace
