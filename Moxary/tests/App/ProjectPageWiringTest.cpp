/*
 * Drives the project page inside a real MainWindowController to check how its dashboard is wired
 * to the rest of the window. Edit-menu screen commands are enabled and titled from the dashboard's
 * selection and the member's role. The hint card and the onboarding tips keep their state in
 * QSettings, and the inspector's share button or the back button ends a tip. An empty project
 * shows the export guide, and a demo project decoded from a seed JSON file loads beside its
 * inspector. The fixture builds, registers and opens projects through projectPageMaker, and
 * TearDown undoes its shared registrations. Setting MOXARY_GRAB_DIR saves pictures of the page
 * along the way.
 */
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectPageRoute.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Analytics/ExperimentClient.h>
#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardHintView.h>
#include <Moxary/Project/Dashboard/DashboardHintViewController.h>
#include <Moxary/Project/Dashboard/DashboardOnboardingTooltipView.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Project/Dashboard/SettingsDashboardHints.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSplitter>

#include <gtest/gtest.h>

#include <set>

namespace Moxary {
namespace {

using namespace Testing;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

// makeProject gives this snapshot address to screen 0, and the thumbnail check sets the project's
// thumbnailURL to the same text to turn the command off.
const std::string firstSnapshot = "https://cdn.example.test/screen-0.png";

// The experiment service switching onboarding on with the dashboard's steps the test names.
class OnboardingExperiment final : public ExperimentClient
{
public:
    // Holds the variables returned with each onboarding decision.
    explicit OnboardingExperiment(QJsonObject variables)
        : m_variables(std::move(variables))
    {
    }

    // Only the onboarding-guidance flag gets an answer: always on, with the stored variables. Any
    // other flag gets no decision.
    std::optional<Decision> decide(const QString& flag, const QString&, const QVariantMap&, bool) override
    {
        if (flag != ExperimentsManager::key(ExperimentsManager::Flag::onboardingGuidance))
            return std::nullopt;
        return Decision { true, m_variables };
    }
    // Tracking records nothing and returns no value.
    std::optional<QString> track(const QString&, const QString&, const QVariantMap&, const QVariantMap&) override
    {
        return std::nullopt;
    }

private:
    QJsonObject m_variables;
};

// Saves a picture of the widget into MOXARY_GRAB_DIR when it is set, for looking at the page.
void grabFor(QWidget* widget, const QString& name)
{
    // Without the variable, or without a widget, nothing is saved, so ordinary runs write no
    // files.
    const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR");
    if (folder.isEmpty() || !widget)
        return;
    // Pending events run first so the picture shows the widget after its latest layout and paint.
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + name);
}

// The demo seed's snapshot addresses name its image files (`{origin}` is the seed folder here, an
// address the image manager does not fetch): the shown items get those images directly, so that
// pictures of the page show real thumbnails.
void showSeedThumbnails(DashboardViewController* dashboard)
{
    // Pending events run first so the visible cells reflect the current layout.
    QCoreApplication::processEvents();
    for (auto* cell : dashboard->collectionView()->visibleCells()) {
        auto* item = qobject_cast<ScreenCollectionViewItem*>(cell);
        const auto& version = item && item->screen() ? item->screen()->latestVersion() : nullptr;
        // Cells that are not screen items are skipped, as are screens without a latest version and
        // versions without a snapshot address. The address is turned into a local file path for
        // QImage to read.
        if (version && version->snapshot() && version->snapshot()->url)
            item->itemView()->imageView()->setImage(
                QImage(QUrl(QString::fromStdString(*version->snapshot()->url)).toLocalFile()));
    }
}

// A loaded project of `count` screens in one section, its first with a snapshot, opened from its
// route in a main window whose signed-in user is the project's only member.
class ProjectPageWiringTest : public ::testing::Test
{
protected:
    // Clears settings so hint and tip state from other runs cannot change what the page shows.
    // Also makes the window's signed-in user the fixture's user, the same object that makeProject
    // adds as the only member.
    void SetUp() override
    {
        QSettings().clear();
        services.signedInUser = [this] { return std::shared_ptr<const Quendle::User>(user); };
    }

    void TearDown() override
    {
        // The window and its page are destroyed before the shared controller and experiment
        // manager are emptied. Settings are cleared last, so no state reaches the next test.
        controller.reset();
        BarrelController::shared().applyFetchedProjects(BarrelSource::personal(), {});
        ExperimentsManager::shared().setClient(nullptr);
        ExperimentsManager::shared().setUserProvider({});
        QSettings().clear();
    }

    // The experiment service puts these dashboard tips first for the signed-in user.
    void offerDashboardTips(const QStringList& steps)
    {
        // The variables have the shape {priorities: {dashboard: steps, screen: []}}. In the tests
        // below the first listed dashboard step is the first tip offered; for example, inviteUser
        // then viewFlow opens on the invitation.
        const QJsonObject priorities { { QStringLiteral("dashboard"), QJsonArray::fromStringList(steps) },
            { QStringLiteral("screen"), QJsonArray() } };
        ExperimentsManager::shared().setClient(
            std::make_shared<OnboardingExperiment>(QJsonObject { { QStringLiteral("priorities"), priorities } }));
        // The experiment user's identifier is the same as the fixture's signed-in user.
        ExperimentsManager::shared().setUserProvider(
            [] { return std::optional(ExperimentsManager::User { QStringLiteral("5f1a0000000000000000ad99"), std::nullopt, false }); });
    }

    void makeProject(int count)
    {
        project = std::make_shared<Quendle::Project>();
        project->identifier = Identifier("5f1a0000000000000000ad01");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        std::vector<Identifier> order;
        for (int index = 0; index < count; ++index) {
            // Identifiers are a fixed prefix plus 10+index, so screen 0 ends in 10 and screen 9 in
            // 19; screen(index) rebuilds them the same way.
            const Identifier identifier("5f1a0000000000000000ad" + std::to_string(10 + index));
            auto screen = Quendle::Screen::make(identifier, "Screen " + std::to_string(index), "", nullptr,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            screen->setBarrel(project);
            screens.emplace(identifier, screen);
            order.push_back(identifier);
        }
        // Only the first screen gets a version with a snapshot, so at most one screen can supply a
        // thumbnail; with count 0 no snapshot is made.
        if (!order.empty()) {
            auto snapshot = Quendle::Snapshot::make(Identifier("snap-0"), {}, firstSnapshot, std::nullopt, std::nullopt,
                {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
            screens.at(order.front())
                ->setLatestVersion(Quendle::Version::make(Identifier("v-0"), snapshot, std::chrono::system_clock::now()));
        }
        project->setScreensByIdentifier(std::move(screens));
        // All screens go, in creation order, into one root section named Flows.
        auto section = std::make_shared<Quendle::Section>(
            Identifier("5f1a0000000000000000ad02"), "Flows", std::nullopt, order, std::nullopt, std::nullopt);
        project->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> { { section->identifier, section } });
        project->rootSectionIdentifiers = std::vector { section->identifier };
        // The signed-in user becomes the only member with the user role; tests call member again
        // to change the role.
        member(Role::user);
        BarrelController::shared().applyFetchedProjects(BarrelSource::personal(), { project });
        // Its details are there: the dashboard needs no request.
        BarrelController::shared().detailedIdentifiers().insert(project->identifier);
    }

    void member(Role role)
    {
        // Replaces the whole member list, so afterwards the user holds exactly this role.
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt) });
    }

    // Opens the project's page in a new main window and answers its dashboard once it has loaded.
    DashboardViewController* open()
    {
        // Each call makes a new main window; assigning the pointer destroys the previous window
        // together with its page, which is how tests open the project a second time.
        controller = std::make_unique<MainWindowController>(services);
        // An empty route callback is passed, so routes the page asks to open are not collected
        // here.
        const auto make = projectPageMaker([this] { return &preferences; }, {});
        auto* page = make(Route::project(QString::fromStdString(project->identifier.rawValue)));
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        controller->navigationController()->push(page);
        controller->showWindow();
        // The split view is the page's first child controller; null fails the expectation below.
        split = dynamic_cast<DashboardSplitViewController*>(page->childViewControllers().value(0));
        EXPECT_TRUE(split);
        auto* dashboard = split ? split->dashboardViewController() : nullptr;
        // With screens, waits until screen 0 has an index path, meaning the grid has loaded. An
        // empty project has no item to wait for.
        if (dashboard && !project->screensByIdentifier()->empty()) {
            EXPECT_TRUE(waitUntil([&] { return dashboard->indexPaths({ screen(0) }).size() == 1; }));
        }
        return dashboard;
    }

    std::shared_ptr<Quendle::Screen> screen(int index) const
    {
        // at throws when the screen does not exist, so an index past the count that was made fails
        // loudly.
        return project->screensByIdentifier()->at(Identifier("5f1a0000000000000000ad" + std::to_string(10 + index)));
    }

    void select(DashboardViewController* dashboard, const std::vector<int>& indexes)
    {
        std::vector<std::shared_ptr<Quendle::Screen>> screens;
        for (const int index : indexes)
            screens.push_back(screen(index));
        // Index paths are looked up by screen and then set as the collection view's selection in
        // one call.
        const auto paths = dashboard->indexPaths(screens);
        dashboard->collectionView()->setSelectedIndexPaths(std::set<IndexPath>(paths.cbegin(), paths.cend()));
    }

    // The command as the menu bar shows it when the menu opens.
    CommandAction* command(const char* name)
    {
        // refresh recomputes the enabled state and title as an opening menu does; an unknown name
        // returns null without a refresh.
        CommandAction* action = controller->command(QString::fromLatin1(name));
        if (action)
            action->refresh();
        return action;
    }

    UserDefaults defaults;
    PreferencesController preferences { defaults };
    // Same identifier as the experiment user in offerDashboardTips.
    std::shared_ptr<Quendle::User> user = std::make_shared<Quendle::User>(Identifier("5f1a0000000000000000ad99"));
    WindowServices services;
    std::shared_ptr<Quendle::Project> project;
    std::unique_ptr<MainWindowController> controller;
    // Set by open and by the demo test; it points into the page owned by the current window.
    DashboardSplitViewController* split = nullptr;
};

TEST_F(ProjectPageWiringTest, TheEditMenusScreenCommandsFollowAndActOnTheDashboardsSelection)
{
    makeProject(3);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    // The split view is what the navigation controller reports as active, not the tab controller
    // around it.
    EXPECT_EQ(controller->navigationController()->activeViewController(), split);

    // Nothing selected: nothing to delete, rename or take the thumbnail from.
    EXPECT_FALSE(command("deleteVersionCollection")->isEnabled());
    EXPECT_FALSE(command("renameVersionCollection")->isEnabled());
    EXPECT_FALSE(command("setAsThumbnail")->isEnabled());

    // With two screens selected, delete is on with a plural title, rename stays off because it
    // needs exactly one screen, and tags can be managed.
    select(dashboard, { 0, 1 });
    EXPECT_TRUE(command("deleteVersionCollection")->isEnabled());
    // Opens each top-level menu's aboutToShow as a user would, so its commands refresh, and saves
    // a picture of each menu when grabbing is on.
    if (auto* bar = controller->window()->findChild<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) {
            if (menu->menu()) {
                Q_EMIT menu->menu()->aboutToShow();
                menu->menu()->adjustSize();
                grabFor(menu->menu(),
                    QStringLiteral("dashboardwiring2-menu-%1.png").arg(menu->text().remove(QLatin1Char('&')).toLower()));
            }
        }
    }
    EXPECT_EQ(command("deleteVersionCollection")->text(), QStringLiteral("Delete Screens"));
    EXPECT_FALSE(command("renameVersionCollection")->isEnabled());
    EXPECT_TRUE(command("manageTags")->isEnabled());

    // With one screen selected, delete takes the singular title and rename becomes available.
    select(dashboard, { 1 });
    EXPECT_EQ(command("deleteVersionCollection")->text(), QStringLiteral("Delete Screen"));
    ASSERT_TRUE(command("renameVersionCollection")->isEnabled());
    command("renameVersionCollection")->trigger();
    // Rename presents one RenameViewController over the dashboard, filled with the screen's name;
    // cancel closes it without renaming.
    ASSERT_EQ(dashboard->presentedViewControllers().size(), 1);
    auto* rename = qobject_cast<RenameViewController*>(dashboard->presentedViewControllers().front());
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->nameTextField()->text(), QStringLiteral("Screen 1"));
    rename->cancel();

    // The thumbnail comes from the one screen with a snapshot, unless it is the project's already.
    select(dashboard, { 0 });
    // Screen 0 is the one with a snapshot, so the command is on.
    EXPECT_TRUE(command("setAsThumbnail")->isEnabled());
    // Once the project's thumbnail address equals that snapshot's address, there is nothing to
    // change and the command turns off.
    project->thumbnailURL = firstSnapshot;
    EXPECT_FALSE(command("setAsThumbnail")->isEnabled());

    // A reviewer may look, not change.
    member(Role::pawn);
    // Demoting the only member to pawn turns off delete and tag management even though a screen is
    // still selected.
    EXPECT_FALSE(command("deleteVersionCollection")->isEnabled());
    EXPECT_FALSE(command("manageTags")->isEnabled());
}

TEST_F(ProjectPageWiringTest, TheHintCardIsDismissedForGoodInTheSettings)
{
    // Ten screens and no variant groups call for the screen-variants card.
    makeProject(10);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    // The card appears only after loading, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return dashboard->dashboardHintViewController() != nullptr; }));
    grabFor(controller->window(), QStringLiteral("dashboardwiring2-hint-card.png"));
    // Clicking hide stores screenVariants as true in the map under hintsKey. After pending events
    // the dashboard drops the card.
    dashboard->dashboardHintViewController()->hideButton()->click();
    EXPECT_TRUE(QSettings().value(SettingsDashboardHints::hintsKey).toMap().value(QStringLiteral("screenVariants")).toBool());
    drainEvents();
    EXPECT_EQ(dashboard->dashboardHintViewController(), nullptr);

    // Another page of the project no longer shows it.
    dashboard = open();
    ASSERT_TRUE(dashboard);
    drainEvents();
    EXPECT_EQ(dashboard->dashboardHintViewController(), nullptr);
}

TEST_F(ProjectPageWiringTest, TheInvitationTipPointsAtTheInspectorsShareButtonAndEndsWithItsClick)
{
    // Invitation first, viewing a flow second, so the invitation is the tip shown.
    offerDashboardTips({ QStringLiteral("inviteUser"), QStringLiteral("viewFlow") });
    makeProject(2);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() != nullptr; }));
    EXPECT_EQ(dashboard->activeOnboardingStep(), DashboardOnboardingStep::inviteUser);
    grabFor(controller->window(), QStringLiteral("dashboardwiring2-invite-tip.png"));
    grabFor(dashboard->onboardingPopover(), QStringLiteral("dashboardwiring2-invite-tip-popover.png"));
    // The share button belongs to the inspector inside the split view.
    auto* inspector = split->findChild<BarrelInspectorViewController*>();
    ASSERT_TRUE(inspector);
    auto* share = qobject_cast<Button*>(inspector->shareButton());
    ASSERT_TRUE(share);

    // Clicking share completes the inviteUser step: the popover goes away, no step stays active,
    // and the step is listed under completedKey in the map under stepsKey.
    share->click();
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() == nullptr; }));
    EXPECT_FALSE(dashboard->activeOnboardingStep().has_value());
    const auto steps = QSettings().value(SettingsDashboardHints::stepsKey).toMap();
    EXPECT_EQ(steps.value(SettingsDashboardHints::completedKey).toStringList(), QStringList { QStringLiteral("inviteUser") });
}

TEST_F(ProjectPageWiringTest, TheWorkspaceTipPointsAtTheBackButtonAndADismissedTipHoldsTheNextOneBack)
{
    // Workspace tip first, invitation second.
    offerDashboardTips({ QStringLiteral("viewOrganizationWorkspace"), QStringLiteral("inviteUser") });
    makeProject(2);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() != nullptr; }));
    EXPECT_EQ(dashboard->activeOnboardingStep(), DashboardOnboardingStep::viewOrganizationWorkspace);

    // Going back does what the tip asks; the tip goes with the page it belongs to.
    {
        // These guarded pointers become null once their objects are deleted, which lets the test
        // see the page and its popover go.
        const QPointer<QWidget> popover = dashboard->onboardingPopover();
        const QPointer<DashboardViewController> left = dashboard;
        auto* back = controller->navigationController()->navigationBar()->backButton();
        ASSERT_TRUE(back && back->isVisible());
        back->click();
        // Runs deferred deletions so objects scheduled with deleteLater are gone before the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(left.isNull());
        EXPECT_TRUE(popover.isNull());
    }
    // Going back counts as completing the workspace step.
    auto steps = QSettings().value(SettingsDashboardHints::stepsKey).toMap();
    EXPECT_EQ(steps.value(SettingsDashboardHints::completedKey).toStringList(),
        QStringList { QStringLiteral("viewOrganizationWorkspace") });

    // The next page offers the invitation; closing it holds further tips back.
    dashboard = open();
    ASSERT_TRUE(dashboard);
    // On a new page the next listed step, inviteUser, is offered.
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() != nullptr; }));
    EXPECT_EQ(dashboard->activeOnboardingStep(), DashboardOnboardingStep::inviteUser);
    auto* tip = dashboard->onboardingPopover()->findChild<DashboardOnboardingTooltipView*>();
    ASSERT_TRUE(tip);
    // Hiding the tip records it under dismissedKey and stamps lastSeenKey with a valid time.
    tip->hideButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() == nullptr; }));
    steps = QSettings().value(SettingsDashboardHints::stepsKey).toMap();
    EXPECT_EQ(steps.value(SettingsDashboardHints::dismissedKey).toStringList(), QStringList { QStringLiteral("inviteUser") });
    EXPECT_TRUE(steps.value(SettingsDashboardHints::lastSeenKey).toDateTime().isValid());

    // With the sequence open again, the delay still holds the workspace tip back.
    QSettings().setValue(SettingsDashboardHints::stepsKey, QVariantMap { { SettingsDashboardHints::lastSeenKey,
                                                                          steps.value(SettingsDashboardHints::lastSeenKey) } });
    // The steps map was rewritten with only lastSeenKey, which drops the completed and dismissed
    // lists. The recent lastSeen time alone still keeps every tip back on this page.
    dashboard = open();
    ASSERT_TRUE(dashboard);
    drainEvents();
    EXPECT_EQ(dashboard->onboardingPopover(), nullptr);
    EXPECT_FALSE(dashboard->activeOnboardingStep().has_value());
}

TEST_F(ProjectPageWiringTest, ACollapsedInspectorPassesTheInvitationOverForTheNextStep)
{
    offerDashboardTips({ QStringLiteral("inviteUser"), QStringLiteral("viewOrganizationWorkspace") });
    {
        // The divider was left with the inspector collapsed.
        QSplitter splitter;
        // A throwaway splitter with two panes sized 900 and 0 gives a saved state whose second
        // pane is collapsed. Stored under the split view's key, it makes the page restore its
        // inspector collapsed.
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.setSizes({ 900, 0 });
        QSettings().setValue(QLatin1String(DashboardSplitViewController::splitterStateKey), splitter.saveState());
    }
    makeProject(2);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(waitUntil([&] { return dashboard->onboardingPopover() != nullptr; }));
    // With the inspector collapsed, the invitation is passed over and the next listed step is the
    // active one.
    EXPECT_EQ(dashboard->activeOnboardingStep(), DashboardOnboardingStep::viewOrganizationWorkspace);
}

TEST_F(ProjectPageWiringTest, AProjectWithoutScreensShowsTheExportGuideInsteadOfTheGrid)
{
    // Zero screens means no snapshot and no grid item, so open does not wait for the grid.
    makeProject(0);
    auto* dashboard = open();
    ASSERT_TRUE(dashboard);
    // Waits until the export guide is visible; by then the grid is hidden.
    ASSERT_TRUE(waitUntil([&] { return dashboard->exportHintView() && dashboard->exportHintView()->isVisible(); }));
    EXPECT_FALSE(dashboard->collectionView()->isVisible());
    // Nothing to act on: the screen commands stay off.
    EXPECT_FALSE(command("deleteVersionCollection")->isEnabled());
    EXPECT_FALSE(command("setAsThumbnail")->isEnabled());
    grabFor(controller->window(), QStringLiteral("dashboardwiring2-export-guide.png"));
}

TEST_F(ProjectPageWiringTest, TheDemoProjectOpensBesideItsInspector)
{
    // The seed folder is found relative to the fixtures directory set at build time.
    const QDir seed(QStringLiteral(MOXARY_FIXTURES_DIR "/../../../tools/standin/seed/demo"));
    QFile file(seed.filePath(QStringLiteral("project.dashboard.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds a JSON array; the project is the record member of its first element.
    const QJsonObject record
        = QJsonDocument::fromJson(file.readAll()).array().first().toObject().value(QStringLiteral("record")).toObject();
    QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
    // Replaces the {origin} placeholder in the serialized record with the seed folder's file URL,
    // so snapshot addresses name local image files.
    json.replace("{origin}", QUrl::fromLocalFile(seed.absolutePath()).toString().toUtf8());
    project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(std::string_view(json.constData(), std::size_t(json.size())));
    ASSERT_TRUE(project);
    // The section tree is rebuilt on the decoded project before it is registered and shown.
    rebuildSectionTree(*project);
    BarrelController::shared().applyFetchedProjects(BarrelSource::personal(), { project });
    BarrelController::shared().detailedIdentifiers().insert(project->identifier);

    // The window gets a fixed size before the page is pushed, so any picture shows the page at
    // that size.
    controller = std::make_unique<MainWindowController>(services);
    controller->window()->resize(1400, 900);
    auto* page = projectPageMaker([this] { return &preferences; }, {})(
        Route::project(QString::fromStdString(project->identifier.rawValue)));
    ASSERT_TRUE(page);
    controller->navigationController()->push(page);
    controller->showWindow();
    split = dynamic_cast<DashboardSplitViewController*>(page->childViewControllers().value(0));
    ASSERT_TRUE(split);
    auto* dashboard = split->dashboardViewController();
    // The demo project is expected to load into six dashboard sections.
    ASSERT_TRUE(waitUntil([&] { return dashboard->sections().size() == 6; }));
    auto* inspector = split->findChild<BarrelInspectorViewController*>();
    ASSERT_TRUE(inspector);
    // The inspector beside the dashboard shows a visible share button.
    EXPECT_TRUE(inspector->shareButton() && inspector->shareButton()->isVisible());
    showSeedThumbnails(dashboard);
    grabFor(controller->window(), QStringLiteral("dashboardwiring2-demo.png"));
}

} // namespace
} // namespace Moxary
