/*
 * Tests that the recent-items menu lists only the remembered identifiers the loader can resolve,
 * in the remembered order, and that its entries open a route or clear the list. The menu is
 * rebuilt by hand after each change to the preferences or to the state the three callbacks
 * capture, so nothing here depends on the menu updating itself.
 */
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/RecentBarrelsMenu.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <QMenu>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Flattens the menu into comparable strings: "-" for a separator, otherwise the action text with "
// (off)" appended when the action is disabled.
QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (QAction* action : menu.actions())
        result << (action->isSeparator() ? QString("-")
                                         : action->text() + (action->isEnabled() ? "" : " (off)"));
    return result;
}

} // namespace

TEST(RecentBarrelsMenuTest, ListsLoadedRecentBarrelsAndOpensOrClearsThem)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    bool styleguides = false;
    std::optional<QList<RecentBarrelsMenu::LoadedBarrel>> loaded;
    std::shared_ptr<Route> opened;
    QMenu menu;
    RecentBarrelsMenu recent(&menu, preferences,
        { [&] { return styleguides; }, [&](bool) { return loaded; },
            [&](const std::shared_ptr<Route>& route) { opened = route; } });

    preferences.setRecentProjectIdentifiers({ "b", "a", "gone" });
    recent.rebuild();
    // While the loader returns nothing, no remembered identifier resolves, so only a disabled
    // Clear Menu remains.
    EXPECT_EQ(titles(menu), QStringList { "Clear Menu (off)" });

    loaded = QList<RecentBarrelsMenu::LoadedBarrel> { { "a", "App", "Sketch" },
        { "b", "App", "XD" }, { "c", "Site", "Figma" }, { "d", "R&D", "XD" } };
    preferences.setRecentProjectIdentifiers({ "d", "b", "a" });
    recent.rebuild();
    // Order follows the remembered list d, b, a, not the loaded list. "c" is loaded but not
    // remembered, so it is skipped. The two entries named App get their second field appended to
    // tell them apart, and the single ampersand is doubled so Qt shows it instead of taking it as
    // a mnemonic.
    EXPECT_EQ(titles(menu), QStringList({ "App, Sketch", "App, XD", "R&&D", "-", "Clear Menu" }));
    // Index 1 is the "App, XD" entry, whose identifier is b, hence the route with pid=b.
    menu.actions().at(1)->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->url(), "mxr://project?pid=b");

    preferences.setRecentStyleguideIdentifiers({ "c" });
    styleguides = true;
    recent.rebuild();
    EXPECT_EQ(titles(menu), QStringList({ "Site", "-", "Clear Menu" }));
    menu.actions().last()->trigger();
    EXPECT_TRUE(preferences.recentStyleguideIdentifiers().isEmpty());
    // Clear Menu empties only the list being shown, here the style guides, and leaves the project
    // list as it was.
    EXPECT_EQ(preferences.recentProjectIdentifiers(), QStringList({ "d", "b", "a" }));
}
