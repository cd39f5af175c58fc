/*
 * Checks how the stored appearance preference picks the light or dark look, and that the Settings
 * menu's Appearance commands switch the look at once. The table shows the rule: preference 0
 * follows whatever the system uses, 1 keeps the look light even on a dark system, and 2 makes it
 * dark even on a light one.
 */
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainMenuController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Views/Kit/Appearance.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

TEST(AppearanceSettingTest, ThePreferenceChoosesTheLookAndTheSystemDecidesForItsOwnSetting)
{
    const struct
    {
        int appearance;
        bool systemIsDark;
        bool dark;
    } cases[] = {
        { 0, false, false },
        { 0, true, true },
        { 1, true, false },
        { 2, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appearance);
        // Tracing the appearance value lets a failing row be told apart, since the preference
        // alone names each case here.
        EXPECT_EQ(PreferencesController::isDarkAppearance(c.appearance, c.systemIsDark), c.dark);
    }
}

// The Settings menu's Appearance items change the look at once, not only the stored preference.
TEST(AppearanceSettingTest, TheAppearanceItemsSwitchTheLook)
{
    UserDefaults defaults;
    AppDelegate delegate(defaults, {});
    // Restore's destructor runs when the test ends, failed checks included, and sets the shared
    // Appearance back to light so later tests do not start dark.
    struct Restore
    {
        ~Restore() { Appearance::shared().setMode(Appearance::Mode::light); }
    } restore;
    delegate.mainMenu().command(QStringLiteral("darkAppearance"))->trigger();
    EXPECT_TRUE(Appearance::isDark());
    // The dark item also stores preference 2, the same value that forces dark in the table above.
    EXPECT_EQ(delegate.preferences().appearance(), 2);
    delegate.mainMenu().command(QStringLiteral("lightAppearance"))->trigger();
    EXPECT_FALSE(Appearance::isDark());
}

} // namespace
} // namespace Moxary
