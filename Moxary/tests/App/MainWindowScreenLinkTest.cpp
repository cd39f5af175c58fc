#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/RoutePlaceholderViewController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// The dashboard at the bottom of the window: it takes list routes only.
class ListsOnlyWorkspace final : public ViewController, public Routing
{
public:
    bool canRoute(const Route& route) const override
    {
        return route.destination() == Route::Destination::projects;
    }
    void route(const std::shared_ptr<Route>& route) override { m_route = route; }
    std::shared_ptr<Route> currentRoute() const override { return m_route; }

private:
    std::shared_ptr<Route> m_route;
};

class ScreenPage final : public ViewController
{
};

struct Case
{
    const char* name;
    bool loaded;
    bool detailsMakeTheWindow;
    bool userWentBackFirst;
    bool opensTheScreenWindow;
};

class MainWindowScreenLinkTest : public ::testing::TestWithParam<Case>
{
};

// A screen link whose project has no details yet shows the route at first; the screen window
// replaces it once the details are there, unless the user left the page meanwhile.
TEST_P(MainWindowScreenLinkTest, AScreenLinkOpensItsWindowOnceTheProjectsDetailsArrive)
{
    const Case& param = GetParam();
    bool detailed = false;
    int made = 0;
    QString asked;
    QPointer<QObject> askedContext;
    std::function<void(bool)> answer;
    WindowServices services;
    services.makeWorkspace = [](MainWindowController&) {
        WindowServices::Workspace workspace;
        workspace.controller = new ListsOnlyWorkspace;
        return workspace;
    };
    services.makeScreenWindow = [&](const std::shared_ptr<Route>&) -> ViewController* {
        ++made;
        return detailed ? new ScreenPage : nullptr;
    };
    services.loadProjectDetails = [&](const QString& project, QObject* context, std::function<void(bool)> done) {
        asked = project;
        askedContext = context;
        answer = std::move(done);
    };
    MainWindowController window(services);
    NavigationController* navigation = window.navigationController();

    window.orderRoute(Route::screen(QStringLiteral("p1"), QStringLiteral("s1")), true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(asked, QStringLiteral("p1"));
    auto* placeholder = qobject_cast<RoutePlaceholderViewController*>(navigation->topViewController());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(askedContext, placeholder);

    if (param.userWentBackFirst)
        navigation->popViewController();
    detailed = param.detailsMakeTheWindow;
    answer(param.loaded);

    ViewController* top = navigation->topViewController();
    EXPECT_EQ(dynamic_cast<ScreenPage*>(top) != nullptr, param.opensTheScreenWindow);
    if (param.opensTheScreenWindow) {
        // The placeholder is gone, not left under the window for the back button.
        EXPECT_EQ(navigation->viewControllers().size(), 2);
    } else if (!param.userWentBackFirst) {
        EXPECT_EQ(top, placeholder);
    }
    // Only a loaded project is asked for its window a second time.
    EXPECT_EQ(made, param.loaded && !param.userWentBackFirst ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, MainWindowScreenLinkTest,
    ::testing::Values(Case { "loaded", true, true, false, true },
        Case { "failed", false, true, false, false },
        Case { "screenStillMissing", true, false, false, false },
        Case { "userLeftFirst", true, true, true, false }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Moxary
