/*
 * Checks SettingsScreenHints against what the QSettings file held before. Dismissals live as true
 * entries in a "Hints" map, and names in an older "HiddenHints" list also count as dismissed. A
 * value under "Hints" that is no map is read as nothing dismissed. Hiding a hint writes it into
 * the map while keeping entries that were already there.
 */
#include <Moxary/Screen/Window/SettingsScreenHints.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Moxary;

namespace {

TEST(ScreenHintsDismissalTest, AHintWithoutLimitIsDueUntilDismissedInTheSharedMap)
{
    struct Case
    {
        const char* name;
        // What the settings held before.
        std::function<void(QSettings&)> stored;
        bool resolvedDotsDue;
    };
    const std::vector<Case> cases {
        { "nothing stored", [](QSettings&) { }, true },
        { "dismissed in the map", [](QSettings& s) { s.setValue("Hints", QVariantMap { { "ResolvedDots", true } }); },
            false },
        { "another hint dismissed", [](QSettings& s) { s.setValue("Hints", QVariantMap { { "AddConnector", true } }); },
            true },
        { "listed by an earlier version", [](QSettings& s) { s.setValue("HiddenHints", QStringList { "ResolvedDots" }); },
            false },
        { "a damaged map", [](QSettings& s) { s.setValue("Hints", QStringLiteral("ResolvedDots")); }, true },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets a fresh INI file in its own temporary folder, so no case sees another's
        // settings.
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        each.stored(settings);
        SettingsScreenHints::Options options;
        options.settings = &settings;
        // No hint store is given in the options, which is why counted hints such as
        // "UnseenVersions" are never due below.
        SettingsScreenHints hints(options);
        EXPECT_EQ(hints.shouldShowHint("ResolvedDots"), each.resolvedDotsDue);
        // Hints counted by a hint store are never due without one.
        EXPECT_FALSE(hints.shouldShowHint("UnseenVersions"));

        // Hiding must work from every starting state, including the damaged one, which it replaces
        // with a proper map.
        hints.hideHint("ResolvedDots");
        EXPECT_FALSE(hints.shouldShowHint("ResolvedDots"));
        // What was dismissed before stays dismissed.
        const QVariantMap map = settings.value("Hints").toMap();
        EXPECT_TRUE(map.value("ResolvedDots").toBool());
        // Only this case stored another dismissal, and hiding "ResolvedDots" must not drop it.
        if (std::string(each.name) == "another hint dismissed") {
            EXPECT_TRUE(map.value("AddConnector").toBool());
        }
    }
}

} // namespace
