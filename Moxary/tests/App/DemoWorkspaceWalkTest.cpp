// The application as a user meets it: signed in to the demo workspace of the stand-in through the
// login window, the real main window is driven through its routes (projects list, project page,
// screen window with a layer, the assets tab and the versions list) and its menus. Each stop is
// checked for what it must show; with MOXARY_GRAB_DIR set, pictures of every stop are saved there.
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/AppServices.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainMenuController.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/SessionWiring.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/App/WorkspaceWiring.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Screen/Assets/InspectorAssetExportView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Versions/ScreenVersionsViewController.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/Screen/Window/VersionSummaryStackView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/DateCoding.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <tools/standin/StandinServer.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

const QString checkoutProject = QStringLiteral("5f1a00000000000000000t01");
const QString checkoutSummary = QStringLiteral("5f1a00000000000000000t11");
const QString demoWorkspace = QStringLiteral("5f1a00000000000000000b01");

void grabFor(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR");
    if (folder.isEmpty() || !widget)
        return;
    Testing::drainEvents();
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

std::string alertsOf(const Testing::RecordingDialogs& dialogs)
{
    std::string text;
    for (const auto& shown : dialogs.shown)
        text += shown.alert.messageText.toStdString() + ": " + shown.alert.informativeText.toStdString() + "\n";
    return text.empty() ? std::string("no alert") : text;
}

// One signed-in application for the whole walk: the stand-in with the demo workspace, the shell
// wired as the program wires it, and Ada signed in through the login window.
class DemoWorkspaceWalkTest : public ::testing::Test
{
protected:
    // The demo workspace with one more project of Ada's whose screens, versions, layers and assets
    // are all seeded (the demo's own projects carry no screens in their details). Kept apart from
    // the demo so that the tests counting its barrels stay as they are.
    static QString walkSeed()
    {
        seedFolder = new QTemporaryDir;
        const QString demo = QStringLiteral(MOXARY_FIXTURES_DIR "/../../../tools/standin/seed/demo");
        const QString extra = QStringLiteral(MOXARY_FIXTURES_DIR "/demo-walk");
        // The walk's own files (its version's asset list and images) join the demo's.
        for (const QString& folder : { demo, extra }) {
            QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString source = files.next();
                const QString target = seedFolder->filePath(QDir(folder).relativeFilePath(source));
                QDir().mkpath(QFileInfo(target).path());
                QFile::copy(source, target);
            }
        }
        return seedFolder->path();
    }

    static void SetUpTestSuite()
    {
        Standin::StandinSettings settings;
        settings.seedDirectory = walkSeed();
        server = new Standin::StandinServer(settings);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        qputenv("MOXARY_API_URL", server->apiBase().toUtf8());
        qputenv("MOXARY_WEB_APP_URL", server->origin().toUtf8());
        qputenv("MOXARY_LOGIN_HANDLE", "ada");
        KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
        dialogs = new Testing::RecordingDialogs;

        AppServices::install(qApp);
        SessionWiring::configureNetwork();
        AppDelegate::Seams seams;
        SessionWiring::fillSeams(seams);
        delegate = new AppDelegate(UserDefaults::standard(), std::move(seams));
        SessionWiring::observe(*delegate);
        delegate->finishLaunching({}, QDir::currentPath());

        auto* login = qobject_cast<LoginWindow*>(delegate->loginWindow());
        ASSERT_TRUE(login);
        QTest::keyClicks(login->loginView()->passwordField(), QStringLiteral("demo-password"));
        QTest::mouseClick(login->loginView()->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(Testing::waitUntil([] { return delegate->activeMainWindowController(); })) << alertsOf(*dialogs);
        MainWindowController* main = delegate->activeMainWindowController();
        main->window()->resize(1440, 900);
        // The workspace has loaded once the checkout project is known.
        ASSERT_TRUE(Testing::waitUntil([] { return BarrelController::shared().loadedProject(checkoutProject) != nullptr; }))
            << alertsOf(*dialogs);
        Testing::drainEvents();
    }

    static void TearDownTestSuite()
    {
        if (UserController::shared().user())
            UserController::shared().logout(std::nullopt);
        Testing::drainEvents();
        delete delegate;
        delegate = nullptr;
        delete dialogs;
        dialogs = nullptr;
        KeychainController::setStore(nullptr);
        delete server;
        server = nullptr;
        delete seedFolder;
        seedFolder = nullptr;
    }

    void SetUp() override
    {
        if (!delegate || !delegate->activeMainWindowController())
            GTEST_SKIP() << "the demo user could not sign in";
        window = delegate->activeMainWindowController();
    }

    // Orders the route as a link would and waits for the page on top to take it.
    template <class Page> Page* open(const std::shared_ptr<Route>& route)
    {
        window->orderRoute(route, true);
        Page* page = nullptr;
        Testing::waitUntil([&] {
            page = dynamic_cast<Page*>(window->navigationController()->topViewController());
            return page != nullptr;
        }, 5000);
        return page;
    }

    ScreenSplitViewController* openScreen()
    {
        auto* screen = open<ScreenSplitViewController>(Route::screen(checkoutProject, checkoutSummary));
        if (!screen) {
            grabFor(window->window(), QStringLiteral("walk-screen-route-failed"));
            return nullptr;
        }
        ScreenViewController* view = screen->screenViewController();
        // The snapshot's layers arrive with its details.
        Testing::waitUntil([&] {
            return view && view->canvas()->snapshot() && view->canvas()->snapshot()->layers() && !view->isLoadingSnapshot();
        });
        Testing::drainEvents();
        return screen;
    }

    inline static QTemporaryDir* seedFolder = nullptr;
    inline static Standin::StandinServer* server = nullptr;
    inline static AppDelegate* delegate = nullptr;
    inline static Testing::RecordingDialogs* dialogs = nullptr;
    MainWindowController* window = nullptr;
};

TEST_F(DemoWorkspaceWalkTest, TheWorkspaceListsTheDemoProjects)
{
    window->orderRoute(Route::projects(demoWorkspace), true);
    WorkspaceViewController* workspace = WorkspaceWiring::workspace(*window);
    ASSERT_TRUE(workspace);
    EXPECT_EQ(window->navigationController()->topViewController(), workspace);
    EXPECT_EQ(workspace->selectedTab(), WorkspaceViewController::Tab::projects);
    auto* projects = dynamic_cast<ProjectsViewController*>(workspace->projects().controller);
    ASSERT_TRUE(projects);
    QStringList names;
    // The route waits for the workspace's projects before it switches to them.
    Testing::waitUntil([&] {
        names.clear();
        for (const auto& project : projects->displayedProjects())
            names << QString::fromStdString(project->name);
        return names.contains(QStringLiteral("Checkout Flow"));
    }, 5000);
    EXPECT_EQ(workspace->source(), BarrelSource::organization(Quendle::Identifier(demoWorkspace.toStdString())));
    EXPECT_TRUE(names.contains(QStringLiteral("Checkout Flow"))) << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(dialogs->shown.empty()) << alertsOf(*dialogs);
    grabFor(window->window(), QStringLiteral("walk-projects-list"));
    // The whole list, below the fold too.
    window->window()->resize(1440, 2000);
    grabFor(window->window(), QStringLiteral("walk-projects-list-whole"));
    window->window()->resize(1440, 900);
}

TEST_F(DemoWorkspaceWalkTest, AScreenLinkOpensTheScreenWindowWithItsThreePanes)
{
    // Nobody opened the project yet: the link alone brings its window up.
    const auto project = BarrelController::shared().loadedProject(checkoutProject);
    ASSERT_TRUE(project);
    ASSERT_FALSE(BarrelController::shared().isDetailed(project->identifier));
    ScreenSplitViewController* screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->displayedScreen());
    EXPECT_EQ(screen->displayedScreen()->name(), "Checkout Summary");
    QSplitter* splitter = screen->splitter();
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->count(), 3);
    EXPECT_TRUE(screen->screenViewController()->view()->isVisible());
    EXPECT_TRUE(screen->inspectorColumn()->paneWidget()->isVisible());

    // A click on the title's text selects its layer and opens the layer inspector.
    ScreenCanvasView* canvas = screen->screenViewController()->canvas();
    const QPoint title = canvas->mapFromDocument(QPointF(24 + 160, 96 + 20)
        + QPointF(ScreenCanvasView::documentMargin, ScreenCanvasView::documentMargin)).toPoint();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, title);
    Testing::drainEvents();
    const auto selected = canvas->layersView()->selectedLayer();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->name, "Title");
    auto* column = dynamic_cast<ScreenInspectorColumn*>(screen->inspectorColumn());
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->layerInspectorViewController());
    grabFor(window->window(), QStringLiteral("walk-screen-layer"));
}

TEST_F(DemoWorkspaceWalkTest, TheScreensAssetsTabAndVersionsListShowTheirRows)
{
    ScreenSplitViewController* screen = openScreen();
    ASSERT_TRUE(screen);
    auto* column = dynamic_cast<ScreenInspectorColumn*>(screen->inspectorColumn());
    ASSERT_TRUE(column);
    column->showAssets();
    ASSERT_TRUE(column->assetsViewController());
    EXPECT_EQ(column->topPage(), column->assetsViewController());
    // Each row names its asset and, once its served image is read, the image's size in points.
    ScreenAssetsViewController* assets = column->assetsViewController();
    const std::vector<std::pair<QString, QString>> expected { { QStringLiteral("icon-back"), QStringLiteral("24pt × 24pt") },
        { QStringLiteral("button-pay"), QStringLiteral("327pt × 52pt") },
        { QStringLiteral("card-summary"), QStringLiteral("327pt × 200pt") } };
    const auto shownRows = [&] {
        std::vector<std::pair<QString, QString>> rows;
        for (int row = 0; row < int(assets->cellTypes().size()); ++row)
            if (InspectorAssetExportView* view = assets->assetExportView(row))
                rows.emplace_back(view->nameTextField()->fullText(), view->sizeTextField()->fullText());
        return rows;
    };
    Testing::waitUntil([&] { return shownRows() == expected; }, 5000);
    grabFor(window->window(), QStringLiteral("walk-assets-tab"));
    EXPECT_EQ(shownRows(), expected);

    screen->setVersionsPaneCollapsed(false);
    auto* versions = dynamic_cast<ScreenVersionsPane*>(screen->versionsPane());
    ASSERT_TRUE(versions);
    ScreenVersionsViewController* list = versions->controller();
    ASSERT_TRUE(Testing::waitUntil([&] { return list->rowWidget(0) != nullptr && list->selectedRow(); }));
    EXPECT_TRUE(list->view()->isVisible());
    grabFor(window->window(), QStringLiteral("walk-versions-list"));
}

// The demo's own Checkout Flow keeps its screens as records: the screen's latest version comes
// from its record, and the summary beside the versions button names its maker and its date.
TEST_F(DemoWorkspaceWalkTest, TheDemosScreenSummaryNamesWhoMadeTheVersionAndWhen)
{
    auto* screen = open<ScreenSplitViewController>(
        Route::screen(QStringLiteral("5f1a00000000000000000c02"), QStringLiteral("5f1a00000000000000000d41")));
    ASSERT_TRUE(screen);
    ScreenViewController* view = screen->screenViewController();
    ASSERT_TRUE(Testing::waitUntil([&] { return view->version() != nullptr; }, 5000));
    Testing::drainEvents();
    grabFor(window->window(), QStringLiteral("walk-demo-screen"));
    const auto& version = view->version();
    EXPECT_EQ(version->identifier().rawValue, "5f1a00000000000000000e42");
    ASSERT_TRUE(version->creator());
    EXPECT_EQ(version->creator()->username, std::optional<std::string>("ada"));
    EXPECT_EQ(version->createDate(), Quendle::parseApplicationDate("2024-03-04T09:30:00.000Z"));
    EXPECT_EQ(view->versionSummaryView()->nameLabel()->fullText(), QStringLiteral("Ada"));
}

TEST_F(DemoWorkspaceWalkTest, AProjectRouteOpensTheProjectPageWithItsScreens)
{
    auto* page = open<ProjectTabController>(Route::project(checkoutProject));
    ASSERT_TRUE(page);
    auto* split = page->findChild<DashboardSplitViewController*>();
    ASSERT_TRUE(split);
    DashboardViewController* dashboard = split->dashboardViewController();
    const bool loaded = Testing::waitUntil([&] { return !dashboard->sections().empty(); }, 5000);
    grabFor(window->window(), QStringLiteral("walk-project-page"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(window->presentBarrel() ? window->presentBarrel()->name : std::string(), "Mobile Checkout");
    EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("Mobile Checkout"));
    // The View menu's project tabs act on the page now.
    CommandAction* dashboardTab = window->command(QStringLiteral("dashboard"));
    dashboardTab->refresh();
    EXPECT_TRUE(dashboardTab->isEnabled());
}

TEST_F(DemoWorkspaceWalkTest, TheMenuBarsMenusOpen)
{
    ASSERT_TRUE(open<ProjectTabController>(Route::project(checkoutProject)));
    QStringList titles;
    for (QAction* action : window->menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        titles << action->text();
        menu->popup(window->window()->mapToGlobal(QPoint(20, 20)));
        Testing::drainEvents();
        EXPECT_FALSE(menu->actions().isEmpty()) << action->text().toStdString();
        QString name = action->text();
        name.remove(QLatin1Char('&'));
        grabFor(menu, QStringLiteral("walk-menu-") + name.toLower());
        menu->hide();
    }
    // Ada owns the project on screen: the window's own project commands reach it, and commands
    // of windows the application does not have are off.
    const auto enabled = [this](const char* name) {
        // As the menu bar asks before it shows a menu.
        CommandAction* command = window->command(QString::fromLatin1(name));
        command->refresh();
        return command->isEnabled();
    };
    EXPECT_TRUE(enabled("archiveBarrel"));
    EXPECT_TRUE(enabled("pinBarrel"));
    EXPECT_FALSE(enabled("search"));
    // The Settings menu's dark look, on the same page.
    delegate->mainMenu().command(QStringLiteral("darkAppearance"))->trigger();
    EXPECT_TRUE(Appearance::isDark());
    grabFor(window->window(), QStringLiteral("walk-project-page-dark"));
    delegate->mainMenu().command(QStringLiteral("lightAppearance"))->trigger();
    EXPECT_FALSE(Appearance::isDark());
    for (const QString& expected : { QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
             QStringLiteral("&Settings"), QStringLiteral("&Help") })
        EXPECT_TRUE(titles.contains(expected)) << titles.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace Moxary
