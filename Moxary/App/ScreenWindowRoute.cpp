/*
 * Builds the factory that turns a screen route into a screen window. It checks that the route
 * names a screen of a loaded project, orders that project's screens by name, connects the window's
 * services to the shared preference controllers, and wires its signals and notifications to the
 * navigation stack and the preferences. The versions pane is made before the window and is told
 * afterwards which window shows a chosen version. When the window closes, it pops itself from its
 * navigation controller on a later pass of the event loop.
 */
#include "ScreenWindowRoute.h"

#include "MainWindowController.h"
#include "NavigationController.h"
#include "PreferencesController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Sections/ManageScreenVariantsViewController.h>
#include <Moxary/Screen/FlowLinks/ScreenFlowLinksController.h>
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/SettingsScreenHints.h>
#include <Moxary/Views/Kit/Popover.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace Moxary {

namespace {

// The dashboard's order is its own; a route arrives without one, so the screens go by name.
ScreenList screenOrder(const Quendle::Project& project)
{
    ScreenList screens;
    // A project without a screen map gives an empty list.
    if (const auto& map = project.screensByIdentifier()) {
        for (const auto& [identifier, screen] : *map)
            screens.push_back(screen);
    }
    // localeAwareCompare orders names the way the user's locale does, not by code point; std::sort
    // is not stable, so screens with equal names have no fixed order.
    std::sort(screens.begin(), screens.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a->name()).localeAwareCompare(QString::fromStdString(b->name()))
            < 0;
    });
    return screens;
}

// The variants navigator's management popover: the rows ask the screen view to move, rename and
// remove variants, and the popover follows the group as the changes come back.
void showManageVariants(ScreenSplitViewController* window, QWidget* anchor)
{
    auto* navigator = window->variantsNavigator();
    // Nothing opens without a navigator, an anchor and at least one variant.
    if (!navigator || !anchor || navigator->variants().empty())
        return;
    auto* manage = new ManageScreenVariantsViewController(navigator->variants());
    // The list may grow as tall as the anchor's window; with no window, no limit is passed.
    manage->setHeightLimit(anchor->window() ? std::optional(anchor->window()->height()) : std::nullopt);
    auto* popover = new Popover(anchor->window());
    popover->setObjectName(QStringLiteral("manageVariantsPopover"));
    // The popover is freed when it closes, and the connections made with it as their context are
    // removed along with it.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(manage);
    // The rows reach the window's screen view through a guard, so an edit made after the window is
    // gone does nothing.
    const QPointer<ScreenSplitViewController> guard(window);
    // screenView looks up the screen view on every request, so it always gets the current one and
    // gets null once the window is gone.
    const auto screenView = [guard]() -> ScreenViewController* {
        return guard ? guard->screenViewController() : nullptr;
    };
    QObject::connect(manage, &ManageScreenVariantsViewController::moveVariant, popover,
        [screenView](int from, int to) {
            if (auto* view = screenView())
                view->moveVariant(from, to);
        });
    QObject::connect(manage, &ManageScreenVariantsViewController::renameVariant, popover,
        [screenView](int row, const QString& name) {
            if (auto* view = screenView())
                view->renameVariant(row, name);
        });
    QObject::connect(manage, &ManageScreenVariantsViewController::removeVariant, popover,
        [screenView](int row) {
            if (auto* view = screenView())
                view->removeVariant(row);
        });
    QObject::connect(manage, &ManageScreenVariantsViewController::closeRequested, popover, &QWidget::close);
    // The navigator is brought up to date first; the list takes the group from it.
    QObject::connect(navigator, &QObject::destroyed, popover, &QWidget::close);
    // The update is queued to run after the current notification ends, and it reads the
    // navigator's variants only if the navigator still exists at that point.
    NotificationCenter::defaultCenter().addObserver(VariantGroupNotification::variantGroupDidChange, nullptr,
        popover, [manage, navigator = QPointer<ScreenVariantsNavigatorView>(navigator)](const Notification&) {
            if (!navigator)
                return;
            QMetaObject::invokeMethod(
                manage,
                [manage, navigator] {
                    if (navigator)
                        manage->setVariants(navigator->variants());
                },
                Qt::QueuedConnection);
        });
    // The popover opens against the anchor's bottom edge.
    popover->showFor(anchor, Qt::BottomEdge);
}

} // namespace

std::function<ViewController*(const std::shared_ptr<Route>&)> screenWindowMaker()
{
    return [](const std::shared_ptr<Route>& route) -> ViewController* {
        // Only a screen route that carries both a screen identifier and a project barrel
        // identifier gets a window; any other route returns null.
        if (!route || route->destination() != Route::Destination::screen || !route->screenIdentifier
            || !route->barrelIdentifier
            || route->barrelIdentifier->kind != BarrelIdentifier::Kind::project)
            return nullptr;
        const auto project = BarrelController::shared().loadedProject(route->barrelIdentifier->identifier);
        // A project that is not loaded also gives null.
        if (!project)
            return nullptr;
        ScreenList screens = screenOrder(*project);
        const Quendle::Identifier identifier(route->screenIdentifier->toStdString());
        // The identifier must resolve within the ordered list; a screen missing from the project
        // returns null before any service is built.
        if (!ScreenNavigation::resolve(screens, identifier))
            return nullptr;
        ScreenSplitViewController::Services services;
        // Each service reads the shared preference controllers when it is called, not when the
        // window is made, so later changes are picked up.
        services.screenView.lastSeenVersionDates
            = [] { return PreferencesController::shared().lastSeenVersionDateByScreenIdentifiers(); };
        // The onboarding controller that decides which tips exist is not here yet: the steps the
        // user completes are kept, and no tip is offered.
        services.screenView.hints = std::make_shared<SettingsScreenHints>();
        // The grid's preference is the user's, for every screen window.
        services.screenView.isGridHiddenPreference = [] { return PreferencesController::shared().screenGridHidden(); };
        services.screenView.setGridHiddenPreference
            = [](bool hidden) { PreferencesController::shared().setScreenGridHidden(hidden); };
        // Each project remembers the magnification its screens were last looked at.
        services.screenView.storedMagnification = [](const Quendle::Barrel& barrel) -> std::optional<double> {
            // The level is keyed by preferencesBarrel of the barrel, the same key
            // storeMagnification writes, so a level stored for a project is read back for every
            // screen in it.
            return BarrelPreferencesController::shared().magnificationLevel(preferencesBarrel(barrel));
        };
        services.screenView.storeMagnification = [](const Quendle::Barrel& barrel, double level) {
            auto& preferences = BarrelPreferencesController::shared();
            const auto key = preferencesBarrel(barrel);
            // The value is written only when it differs, so an unchanged level leaves the stored
            // value untouched.
            if (preferences.magnificationLevel(key) != level)
                preferences.setValue(level, QStringLiteral("MagnificationLevel"), key);
        };
        // The flows that show the screen, as links beside the canvas.
        services.screenView.attachFlowLinks
            = [](ScreenViewController& view, const ScreenViewController::Attachments& attachments) {
                  ScreenFlowLinksController::attach(view, attachments);
              };
        services.isProjectLoaded
            = [](const QString& projectIdentifier) { return BarrelController::shared().loadedProject(projectIdentifier) != nullptr; };
        ScreenVersionsViewController::Services versionServices;
        versionServices.recordLastSeenVersion = [](const QString& screen,
                                                    std::optional<QDateTime> date, bool onlyIfUnset) {
            auto& preferences = PreferencesController::shared();
            auto dates = preferences.lastSeenVersionDateByScreenIdentifiers();
            // With onlyIfUnset, a screen that already has a date keeps it; a null date removes the
            // screen's entry instead.
            if (onlyIfUnset && dates.contains(screen))
                return;
            if (date)
                dates.insert(screen, *date);
            else
                dates.remove(screen);
            // The whole map is read, changed and written back as one value.
            preferences.setLastSeenVersionDateByScreenIdentifiers(dates);
        };
        auto versionsPane = std::make_unique<ScreenVersionsPane>(std::move(versionServices));
        // The raw pointer is taken before ownership moves into the services, so the lambdas can
        // still reach the pane.
        auto* versions = versionsPane.get();
        services.versionsPane = std::move(versionsPane);
        services.showVersionRoute = [versions](const std::shared_ptr<Route>& named) { versions->showRoute(named); };
        // The inspector column and the window share one ScreenStack.
        auto stack = std::make_shared<ScreenStack>();
        ScreenInspectorColumn::Options column;
        column.screenStack = stack;
        // The desktop's alert sound stands for the finished-download sound, as the user's
        // preference allows.
        column.downloadFinishedSound = [] {
            // If the preference is off, a finished download makes no sound.
            if (PreferencesController::shared().playDownloadSoundEffect())
                QApplication::beep();
        };
        services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project, std::move(column));
        auto* window = new ScreenSplitViewController(
            project, std::move(screens), identifier, stack, std::move(services));
        // The handler needs the window, so it can only be set after the window is constructed.
        versions->setVersionSelectionHandler(
            [window](const std::shared_ptr<Quendle::Version>& version) { window->showVersion(version); });
        // A route naming a version opens the versions pane at it.
        window->route(route);
        QObject::connect(window, &ScreenSplitViewController::manageVariantsRequested, window,
            [window](QWidget* anchor) { showManageVariants(window, anchor); });
        // Downloaded assets may earn the satisfaction survey of the main window that shows the page.
        QObject::connect(window, &ScreenSplitViewController::satisfactionSurveyRequested, window,
            [window](const QString& barrelIdentifier, const QString& triggeringEvent) {
                // The main window is the navigation controller's parent; a window outside a
                // navigation stack, or under another parent, asks for no survey.
                auto* navigation = window->ancestor<NavigationController>();
                if (auto* main = navigation ? qobject_cast<MainWindowController*>(navigation->parent()) : nullptr)
                    main->survey().presentIfNeeded(barrelIdentifier, triggeringEvent);
            });
        // Stepping through the screen order calls clearPreviousRoutes on the enclosing navigation
        // controller; outside one, it does nothing.
        QObject::connect(window, &ScreenSplitViewController::movedThroughOrder, window, [window] {
            if (auto* navigation = window->ancestor<NavigationController>())
                navigation->clearPreviousRoutes();
        });
        // The column's routes (a tag's dashboard) go to the main window like the back button's.
        QObject::connect(window, &ScreenSplitViewController::routeRequested, window,
            [window](const std::shared_ptr<Route>& route) {
                if (auto* navigation = window->ancestor<NavigationController>())
                    Q_EMIT navigation->routeRequested(route, false);
            });
        // Any barrel change makes the window check again whether its project is still available.
        NotificationCenter::defaultCenter().addObserver(BarrelNotification::didChange, nullptr,
            window, [window](const Notification&) { window->checkProjectAvailability(); });
        // The user looked at the versions elsewhere: the badge may go out.
        NotificationCenter::defaultCenter().addObserver(PreferencesController::lastSeenVersionDateByScreenIdentifiersDidChange,
            nullptr, window, [window](const Notification&) {
                if (auto* view = window->screenViewController())
                    view->updateVersionsBadge();
            });
        // The grid hidden or shown in another window, or from the main menu.
        NotificationCenter::defaultCenter().addObserver(PreferencesController::screenGridHiddenDidChange, nullptr,
            window, [window](const Notification&) {
                // Only a value that differs from the stored preference is applied, so the window
                // that made the change does not set its grid a second time.
                if (auto* view = window->screenViewController();
                    view && view->isGridHidden() != PreferencesController::shared().screenGridHidden())
                    view->setGridHidden(PreferencesController::shared().screenGridHidden());
            });
        NotificationCenter::defaultCenter().addObserver(
            PreferencesController::useConnectedComponentsLocalConfigurationDidChange, nullptr, window,
            [window](const Notification&) {
                // The flag is read from the preferences when the notification arrives and passed
                // to the window.
                window->localConnectedComponentsConfigurationDidChange(
                    PreferencesController::shared().useConnectedComponentsLocalConfiguration());
            });
        QObject::connect(window, &ScreenSplitViewController::closed, window, [window] {
            QPointer<ScreenSplitViewController> guard(window);
            // Leaves the stack after the notice is up, outside the notification that found it.
            QMetaObject::invokeMethod(
                window,
                [guard] {
                    // The window may be deleted before the queued call runs; the guard turns that
                    // case into no call.
                    if (!guard)
                        return;
                    if (auto* navigation = guard->ancestor<NavigationController>()) {
                        // The window pops only if it is still on top; a window already covered or
                        // removed is left as it is.
                        if (navigation->topViewController() == guard)
                            navigation->popViewController();
                    }
                },
                Qt::QueuedConnection);
        });
        return window;
    };
}

} // namespace Moxary
