/*
 * Builds the main window's File, Edit, View, Project and Extensions commands and the operations
 * they run. Each command is a CommandAction made by addCommand with an enabled rule and an action,
 * plus optional title, state and visibility rules; the rules look at the navigation stack's acting
 * view controller when they run, through role interfaces for barrels, screens, components and
 * versions. Editing commands take their enabled state and title from EditingCommandRules, given a
 * context built afresh each time. The Project and Extensions menus also have a tail, rebuilt on
 * every opening after a separator kept across rebuilds, for the barrel in front (m_presentBarrel).
 */
#include "AppConfiguration.h"
#include "CommandAction.h"
#include "EditingCommandRules.h"
#include "MainWindowController.h"
#include "NavigationController.h"
#include "PreferencesController.h"
#include "ProjectTabController.h"
#include "SecondaryWindows.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Assets/AssetSettingsMenu.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/Views/Roles/BarrelRepresenting.h>
#include <Moxary/Views/Roles/ComponentRepresenting.h>
#include <Moxary/Views/Roles/ScreenRepresenting.h>
#include <Moxary/Views/Roles/VersionRepresenting.h>
#include <Quendle/Component.h>
#include <Quendle/Extension.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Moxary {
namespace {

using Rules = EditingCommandRules;

std::optional<QString> snapshotURL(const std::shared_ptr<Quendle::Version>& version)
{
    // No version, no snapshot or no URL on the snapshot all give no URL.
    if (!version || !version->snapshot() || !version->snapshot()->url)
        return std::nullopt;
    return QString::fromStdString(*version->snapshot()->url);
}

std::optional<QString> identifierText(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    if (!barrel)
        return std::nullopt;
    // The identifier's raw value is the text the search scope and other services use.
    return QString::fromStdString(barrel->identifier.rawValue);
}

// Removes the boundary of a rebuilt menu and everything after it (with the submenus made for it).
void removeTail(QMenu* menu, QAction* boundary)
{
    // Before the first rebuild there is no boundary and nothing to remove.
    if (!boundary)
        return;
    // A copy of the action list, so indexes stay valid while actions are removed from the menu.
    const auto actions = menu->actions();
    for (qsizetype index = actions.indexOf(boundary); index >= 0 && index < actions.size();
         ++index) {
        QAction* action = actions[index];
        menu->removeAction(action);
        // The boundary separator is reused by the next rebuild, so it is only detached, not
        // deleted.
        if (action == boundary)
            continue;
        // A submenu owns its item.
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
        else
            action->deleteLater();
    }
}

// The separator that starts a rebuilt tail, made once.
QAction* boundary(QAction*& separator, QObject* owner)
{
    if (!separator) {
        // Owned by the given owner and stored back through the reference, so later rebuilds get
        // the same separator.
        separator = new QAction(owner);
        separator->setSeparator(true);
    }
    return separator;
}

bool isEditingText(QWidget* window)
{
    // Only a focused, writable line edit, text edit or plain text edit counts; read-only fields
    // and other widgets do not.
    QWidget* focus = window ? window->focusWidget() : nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    return false;
}

} // namespace

bool MainWindowController::isStyleguideContext() const
{
    // With a barrel in front its type decides; otherwise the current route does: the styleguides
    // destination, or a barrel identifier that is not a project.
    if (m_presentBarrel)
        return dynamic_cast<const Quendle::Styleguide*>(m_presentBarrel.get()) != nullptr;
    const auto route = currentRoute();
    return route
        && (route->destination() == Route::Destination::styleguides
            || (route->barrelIdentifier && !route->barrelIdentifier->isProject()));
}

ViewController* MainWindowController::activeViewController() const
{
    return m_navigation->activeViewController();
}

template <class Role> Role* MainWindowController::activeRole() const
{
    // Null when there is no active view or it does not play the role.
    return dynamic_cast<Role*>(activeViewController());
}

std::shared_ptr<Quendle::Barrel> MainWindowController::representedBarrel() const
{
    // A view that plays the barrel role speaks for its own barrel first.
    if (const auto* role = activeRole<BarrelRepresenting>())
        return role->representedBarrel();
    // The project page's own views (grid, inspector) do not speak for the project: the page does,
    // so that the commands the window runs itself (leave, archive, pin) reach it.
    if (const ProjectTabController* project = projectTabController())
        return project->project();
    return nullptr;
}

bool MainWindowController::hasBarrelView() const
{
    return activeRole<BarrelRepresenting>() != nullptr;
}

bool MainWindowController::isSignedIn() const
{
    // Signed in means the service exists and returns a user.
    return m_services.signedInUser && m_services.signedInUser();
}

void MainWindowController::buildContentCommands(QMenu* file, QMenu* edit, QMenu* view)
{
    const auto signedInUser = [this]() -> std::shared_ptr<const Quendle::User> {
        return m_services.signedInUser ? m_services.signedInUser() : nullptr;
    };
    // What the editing rules need, read afresh every time a command is validated or fired.
    const auto context = [this, signedInUser] {
        Rules::Context context;
        const auto user = signedInUser();
        context.isSignedIn = user != nullptr;
        // The user is captured by value, so the rules can ask about any barrel during the same
        // validation.
        context.permits = [user](const Quendle::Barrel& barrel, MemberAction action) {
            return isActionPermitted(action, user.get(), barrel);
        };
        // A screen selection takes precedence; components are read only when the active view gives
        // no screen selection.
        if (const auto* screens = activeRole<ScreenRepresenting>()) {
            if (const auto selected = screens->selectedScreens()) {
                Rules::Selection selection;
                // Barrel and snapshot URL come from the first selected item only, while anyTagged
                // looks at all: three screens with only the second tagged give count 3 and
                // anyTagged true.
                selection.count = int(selected->size());
                if (!selected->empty() && selected->front()) {
                    selection.barrel = selected->front()->barrel();
                    selection.firstSnapshotURL = snapshotURL(selected->front()->latestVersion());
                }
                for (const auto& screen : *selected)
                    selection.anyTagged = selection.anyTagged
                        || (screen && screen->tagIdentifiers()
                            && !screen->tagIdentifiers()->empty());
                context.screens = selection;
            }
        }
        if (!context.screens) {
            if (const auto* components = activeRole<ComponentRepresenting>()) {
                const auto selected = components->selectedComponents();
                Rules::Selection selection;
                selection.count = int(selected.size());
                if (!selected.empty() && selected.front()) {
                    selection.barrel = selected.front()->barrel();
                    selection.firstSnapshotURL = snapshotURL(selected.front()->latestVersion());
                }
                context.components = selection;
            }
        }
        context.barrel = representedBarrel();
        context.isStyleguideContext = isStyleguideContext();
        context.searchWindowVisible = m_searchWindow && m_searchWindow->isVisible();
        context.editingText = isEditingText(m_window);
        context.hasWindow = m_window != nullptr;
        context.tagWindowOpen = m_services.isTagWindowOpen && m_services.isTagWindowOpen(m_window);
        context.isDetailed = m_services.isDetailed;
        context.hasColors = m_services.hasColors;
        return context;
    };
    // `needsView`: the command is the acting view's own operation, so without a view that shows a
    // barrel there is nobody to run it.
    const auto editing
        = [this, context](const QString& name, const QString& text, const QKeySequence& shortcut,
              Rules::Command command, std::function<void()> perform, bool needsView = false) {
              // needsView is checked before the rules, so such a command is disabled without a
              // barrel view whatever the rules say.
              CommandAction* action = addCommand(
                  name, text, shortcut,
                  [this, context, command, needsView] {
                      return (!needsView || hasBarrelView()) && Rules::validate(command, context()).enabled;
                  },
                  std::move(perform));
              // The title also comes from the rules, from the same fresh context.
              action->setTitleRule(
                  [context, command] { return Rules::validate(command, context()).title; });
              return action;
          };

    // File: creating in the workspace, importing, the Photoshop plug-in.
    CommandAction* newBarrel = addCommand(
        QStringLiteral("newBarrel"), tr("New Project…"), QKeySequence(tr("Ctrl+Alt+N")),
        [this] {
            // Creation is allowed unless the current workspace is a known organization whose
            // status is not active; no workspace, no organization list or no match all leave it
            // enabled.
            const auto source
                = m_services.workspaceSource ? m_services.workspaceSource() : std::nullopt;
            if (!source)
                return true;
            const auto organizations
                = m_services.organizations ? m_services.organizations() : std::nullopt;
            if (!organizations)
                return true;
            for (const auto& organization : *organizations) {
                if (organization
                    && QString::fromStdString(organization->identifier.rawValue) == *source)
                    return organization->status == Quendle::Organization::Status::active;
            }
            return true;
        },
        [this] {
            // The create sheet opens from the stack's root: everything above the first controller
            // is popped first.
            const auto stack = m_navigation->viewControllers();
            if (!stack.isEmpty())
                m_navigation->popToViewController(stack.first());
            if (m_services.showCreateBarrelSheet)
                m_services.showCreateBarrelSheet(isStyleguideContext());
        });
    newBarrel->setTitleRule([this]() -> std::optional<QString> {
        return isStyleguideContext() ? tr("New Styleguide…") : tr("New Project…");
    });
    // value(0) is null for an empty menu and insertAction then appends, so New ends up first in
    // both cases.
    file->insertAction(file->actions().value(0), newBarrel);
    file->addSeparator();
    file->addAction(editing(
        QStringLiteral("importPNGs"), tr("Import PNGs…"), {}, Rules::Command::importPNGs, [this] {
            if (auto* barrel = activeRole<BarrelRepresenting>(); barrel && m_window)
                barrel->importPNGs(m_window);
        },
        true));
    CommandAction* photoshop = addCommand(
        QStringLiteral("photoshopIntegrationInstallPlugin"), tr("Install Photoshop Plugin…"), {},
        [this] {
            // Enabled when a plugin window exists or can be made and no install is running; the
            // title shows "Installing…" during an install.
            return (m_photoshopPluginWindow || m_services.makePhotoshopPluginWindow)
                && !(m_services.isInstallingPhotoshopPlugin && m_services.isInstallingPhotoshopPlugin());
        },
        [this] { showPhotoshopPluginWindow(); });
    photoshop->setTitleRule([this]() -> std::optional<QString> {
        const bool installing
            = m_services.isInstallingPhotoshopPlugin && m_services.isInstallingPhotoshopPlugin();
        return installing ? tr("Installing…") : tr("Install Photoshop Plugin…");
    });
    file->addAction(photoshop);

    // Edit: the selection's and the shown barrel's commands.
    edit->addSeparator();
    edit->addAction(editing(QStringLiteral("deleteVersionCollection"), tr("Delete Screen"),
        QKeySequence::Delete, Rules::Command::deleteVersionCollection, [this] {
            if (auto* screens = activeRole<ScreenRepresenting>())
                screens->deleteSelectedScreens();
            else if (auto* components = activeRole<ComponentRepresenting>())
                deleteSelectedComponents(*components);
        }));
    edit->addAction(editing(QStringLiteral("renameVersionCollection"), tr("Rename Screen"),
        QKeySequence(Qt::Key_F2), Rules::Command::renameVersionCollection, [this] {
            ViewController* active = activeViewController();
            if (!active)
                return;
            // The active controller is passed on to present the rename sheet from.
            if (auto* screens = dynamic_cast<ScreenRepresenting*>(active))
                screens->renameSelectedScreen(active);
            else if (auto* components = dynamic_cast<ComponentRepresenting*>(active))
                renameSelectedComponent(*components, active);
        }));
    edit->addAction(editing(QStringLiteral("setAsThumbnail"), tr("Set as Thumbnail"), {},
        Rules::Command::setAsThumbnail, [this] {
            if (auto* screens = activeRole<ScreenRepresenting>())
                screens->setFirstSelectedScreenAsThumbnail();
            else if (auto* components = activeRole<ComponentRepresenting>())
                setSelectedComponentAsThumbnail(*components);
        }));
    edit->addAction(editing(QStringLiteral("manageTags"), tr("Add Tag…"),
        QKeySequence(tr("Ctrl+T")), Rules::Command::manageTags, [this] {
            if (auto* screens = activeRole<ScreenRepresenting>(); screens && m_window)
                screens->manageTags(m_window);
        }));
    edit->addSeparator();
    // No needsView here: the represented barrel may come from the project page rather than a
    // barrel view.
    edit->addAction(editing(QStringLiteral("leaveBarrel"), tr("Leave Project"), {},
        Rules::Command::leaveBarrel, [this] { leaveRepresentedBarrel(); }));
    edit->addAction(editing(QStringLiteral("deleteBarrel"), tr("Delete Project…"), {},
        Rules::Command::deleteBarrel, [this] {
            // Deleting is the barrel view's own operation, run from the acting view only.
            ViewController* active = activeViewController();
            if (auto* barrel = dynamic_cast<BarrelRepresenting*>(active))
                barrel->deleteBarrel(active);
        },
        true));

    // View: search, overlays, the connected components' local configuration.
    view->addSeparator();
    const auto search = [this] { showSearch(); };
    // Without a search window to show the commands would do nothing.
    const auto canSearch = [this] { return m_searchWindow || m_services.makeSearchWindow; };
    // Search and Quick Search share one enabled rule and one action.
    view->addAction(
        addCommand(QStringLiteral("search"), tr("Search…"), QKeySequence::Find, canSearch, search));
    // A second shortcut of its own, so that each can be remapped alone.
    view->addAction(addCommand(QStringLiteral("searchWithHotKeyK"), tr("Quick Search…"),
        QKeySequence(tr("Ctrl+K")), canSearch, search));
    view->addAction(addCommand(
        QStringLiteral("showOverlay"), tr("Show Overlay"), QKeySequence(tr("Ctrl+Alt+O")),
        [this] {
            // A shown version, or exactly one selected screen; no selection or two selected
            // screens disable it.
            if (activeRole<VersionRepresenting>())
                return true;
            const auto* screens = activeRole<ScreenRepresenting>();
            const auto selected = screens ? screens->selectedScreens() : std::nullopt;
            return selected && selected->size() == 1;
        },
        [this] { showOverlayOfSelection(); }));
    CommandAction* local = addCommand(
        QStringLiteral("localConfiguration"), tr("Use Local Connected Components Configuration"),
        {},
        [this] {
            const auto barrel = representedBarrel();
            // Requires a represented barrel and developer access to it.
            if (!barrel || !m_services.hasDeveloperAccess
                || !m_services.hasDeveloperAccess(*barrel))
                return false;
            // A styleguide on screen, a version on screen, or the project's styleguide tab.
            // One copy of the stack: two calls would give two lists, and iterators of different
            // lists never meet.
            const auto stack = m_navigation->viewControllers();
            // True if any controller on the stack represents a styleguide, not just the top one.
            const bool styleguide = std::any_of(stack.cbegin(), stack.cend(), [](ViewController* controller) {
                    return dynamic_cast<BarrelRepresenting*>(controller)
                        && dynamic_cast<const Quendle::Styleguide*>(
                            dynamic_cast<BarrelRepresenting*>(controller)
                                ->representedBarrel()
                                .get());
                });
            const ProjectTabController* project = projectTabController();
            // Alternatively a version on screen or the project page with its styleguide tab
            // selected.
            return styleguide || activeRole<VersionRepresenting>()
                || (project && project->index() == ProjectTabController::styleguide);
        },
        [] {
            // Writes the opposite of the stored value; the state rule below puts the check mark on
            // the stored value.
            PreferencesController& preferences = PreferencesController::shared();
            preferences.setUseConnectedComponentsLocalConfiguration(
                !preferences.useConnectedComponentsLocalConfiguration());
        });
    local->setStateRule(
        [] { return PreferencesController::shared().useConnectedComponentsLocalConfiguration(); });
    view->addAction(local);

    // The screen window's commands, for the window on top of this main window's stack.
    view->addSeparator();
    using ScreenCommand = ScreenSplitViewController::Command;
    const auto screenWindow = [this]() -> ScreenSplitViewController* {
        // Null when the top controller is not a screen split view; the commands are then disabled
        // and do nothing.
        return qobject_cast<ScreenSplitViewController*>(m_navigation->topViewController());
    };
    // Titles are marked with QT_TR_NOOP and translated with tr when each command is made.
    const struct
    {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        ScreenCommand command;
    } screenCommands[] = {
        { "screenZoomIn", QT_TR_NOOP("Zoom In"), QKeySequence(QStringLiteral("Ctrl++")), ScreenCommand::zoomIn },
        { "screenZoomOut", QT_TR_NOOP("Zoom Out"), QKeySequence(QStringLiteral("Ctrl+-")), ScreenCommand::zoomOut },
        { "screenActualSize", QT_TR_NOOP("Actual Size"), QKeySequence(QStringLiteral("Ctrl+0")),
            ScreenCommand::actualSize },
        { "screenZoomToSelection", QT_TR_NOOP("Zoom to Selection"), QKeySequence(QStringLiteral("Ctrl+2")),
            ScreenCommand::zoomToSelection },
        { "screenZoomToFit", QT_TR_NOOP("Zoom to Fit"), QKeySequence(QStringLiteral("Ctrl+1")),
            ScreenCommand::zoomToFit },
        { "screenVersions", QT_TR_NOOP("Show Versions"), QKeySequence(QStringLiteral("Ctrl+Alt+V")),
            ScreenCommand::versions },
        { "screenGrid", QT_TR_NOOP("Show Layout Grid"), QKeySequence(QStringLiteral("Ctrl+Alt+G")),
            ScreenCommand::screenGrid },
    };
    for (const auto& entry : screenCommands) {
        const ScreenCommand command = entry.command;
        CommandAction* action = addCommand(
            QString::fromLatin1(entry.name), tr(entry.text), entry.shortcut,
            [screenWindow, command] {
                auto* window = screenWindow();
                return window && window->validateCommand(command);
            },
            [screenWindow, command] {
                if (auto* window = screenWindow())
                    window->performCommand(command);
            });
        // Zoom In also takes Ctrl+=, with Ctrl++ kept as its first shortcut.
        if (command == ScreenCommand::zoomIn)
            action->setShortcuts({ entry.shortcut, QKeySequence(QStringLiteral("Ctrl+=")) });
        if (command == ScreenCommand::versions) {
            // Only Show Versions takes its title from the screen window; without one the rule
            // gives no title.
            action->setTitleRule([screenWindow, command]() -> std::optional<QString> {
                if (auto* window = screenWindow())
                    return window->commandTitle(command);
                return std::nullopt;
            });
        }
        if (command == ScreenCommand::screenGrid) {
            // Only the layout grid carries a check mark, read from the screen window.
            action->setStateRule([screenWindow, command] {
                auto* window = screenWindow();
                return window && window->commandState(command);
            });
        }
        view->addAction(action);
        // Separates the zoom group from Show Versions and Show Layout Grid.
        if (command == ScreenCommand::zoomToFit)
            view->addSeparator();
    }
}

void MainWindowController::showSearch()
{
    WindowServices::SearchScope scope;
    // The scope collects the project page's project, the first styleguide found in stack order,
    // and the current workspace.
    if (const ProjectTabController* project = projectTabController())
        scope.projectIdentifier = identifierText(project->project());
    for (ViewController* controller : m_navigation->viewControllers()) {
        const auto* barrel = dynamic_cast<BarrelRepresenting*>(controller);
        const auto shown = barrel ? barrel->representedBarrel() : nullptr;
        if (dynamic_cast<const Quendle::Styleguide*>(shown.get())) {
            scope.styleguideIdentifier = identifierText(shown);
            break;
        }
    }
    scope.workspaceIdentifier
        = m_services.workspaceSource ? m_services.workspaceSource() : std::nullopt;
    // An existing search window is rescoped rather than remade; one is made only when none exists.
    if (m_searchWindow) {
        if (m_services.rescopeSearchWindow)
            m_services.rescopeSearchWindow(m_searchWindow, scope);
    } else if (m_services.makeSearchWindow) {
        m_searchWindow = m_services.makeSearchWindow(scope);
    }
    if (!m_searchWindow)
        return;
    m_searchWindow->show();
    m_searchWindow->raise();
    m_searchWindow->activateWindow();
    std::optional<Tracker::GroupSource> group;
    // The event is grouped under the organization only when a workspace is known.
    if (scope.workspaceIdentifier)
        group = Tracker::GroupSource { Tracker::GroupSource::Kind::organization,
            *scope.workspaceIdentifier, std::nullopt, std::nullopt };
    Tracker::track(QStringLiteral("Pressed global search hot key"), {}, group);
}

void MainWindowController::showOverlayOfSelection()
{
    std::shared_ptr<Quendle::Snapshot> snapshot;
    // A shown version gives its snapshot; otherwise exactly one selected screen gives its latest
    // version's snapshot.
    if (const auto* version = activeRole<VersionRepresenting>()) {
        if (const auto shown = version->representedVersion())
            snapshot = shown->snapshot();
    } else if (const auto* screens = activeRole<ScreenRepresenting>()) {
        const auto selected = screens->selectedScreens();
        if (selected && selected->size() == 1 && selected->front()
            && selected->front()->latestVersion())
            snapshot = selected->front()->latestVersion()->snapshot();
    }
    if (!snapshot || !m_services.makeOverlay)
        return;
    // The factory and snapshot are copied into the builder, so building does not go through the
    // controller's services.
    const auto make = m_services.makeOverlay;
    showOverlay(QString::fromStdString(snapshot->identifier.rawValue), false,
        [make, snapshot] { return make(snapshot); });
}

void MainWindowController::showPhotoshopPluginWindow()
{
    // Made on first use and kept; later calls show the same window.
    if (!m_photoshopPluginWindow && m_services.makePhotoshopPluginWindow)
        m_photoshopPluginWindow = m_services.makePhotoshopPluginWindow();
    if (!m_photoshopPluginWindow)
        return;
    m_photoshopPluginWindow->show();
    // Centred over the main window, also when shown again.
    m_photoshopPluginWindow->move(
        m_window->geometry().center() - m_photoshopPluginWindow->rect().center());
    m_photoshopPluginWindow->raise();
    m_photoshopPluginWindow->activateWindow();
}

// Components of an inherited styleguide cannot be changed from here: the view says so instead.
bool MainWindowController::runsForeignBarrelGuard(ComponentRepresenting& view)
{
    // Walks the selection: components of the view's own barrel are skipped, the first one from
    // another barrel shows the hint and stops the command, and a null component or one without a
    // barrel ends the walk and lets it go on. Example: own then foreign gives the hint; null then
    // foreign does not.
    const auto selected = view.selectedComponents();
    const auto own = view.componentsBarrel();
    for (const auto& component : selected) {
        const auto barrel = component ? component->barrel() : nullptr;
        if (barrel && barrel == own)
            continue;
        if (barrel) {
            view.showForeignBarrelHint(barrel, selected);
            return true;
        }
        return false;
    }
    return false;
}

void MainWindowController::deleteSelectedComponents(ComponentRepresenting& view)
{
    if (runsForeignBarrelGuard(view))
        return;
    // The barrel of the first component is used for the whole selection.
    const auto selected = view.selectedComponents();
    const auto barrel
        = !selected.empty() && selected.front() ? selected.front()->barrel() : nullptr;
    if (!barrel)
        return;
    const bool single = selected.size() == 1;
    const QString name = QString::fromStdString(selected.front()->name());
    Dialogs::Alert alert;
    // Example: three selected give "Delete 3 components?"; one named "Card" gives "Delete
    // “Card”?".
    alert.messageText
        = single ? tr("Delete “%1”?").arg(name) : tr("Delete %1 components?").arg(selected.size());
    alert.informativeText = tr("Deleted components cannot be restored.");
    alert.buttonTitles
        = { single ? tr("Delete Component") : tr("Delete Components"), tr("Cancel") };
    // Held by QPointer so a late failure is shown without a parent once the window has closed.
    QPointer<Window> window = m_window;
    Dialogs::shared().showAlert(
        m_window, alert, this, [this, barrel, selected, single, name, window](int button) {
            if (button != 0 || !m_services.deleteComponents)
                return;
            m_services.deleteComponents(
                barrel, selected, [this, single, name, window](std::optional<Error> error) {
                    // Success shows nothing.
                    if (!error)
                        return;
                    showErrorAlert(window,
                        single ? tr("Deleting component “%1” failed").arg(name)
                               : tr("Deleting components failed"),
                        *error, this);
                });
        });
}

void MainWindowController::renameSelectedComponent(
    ComponentRepresenting& view, ViewController* presentingFrom)
{
    if (runsForeignBarrelGuard(view))
        return;
    const auto selected = view.selectedComponents();
    // Renaming needs exactly one non-null component and a controller to present from.
    if (selected.size() != 1 || !selected.front() || !presentingFrom)
        return;
    const auto component = selected.front();
    QPointer<Window> window = m_window;
    auto* rename = new RenameViewController(QString::fromStdString(component->name()),
        tr("Enter the new component name:"),
        tr("☝️ Renaming the component will unlink it from its instances that use this name."),
        0, true, [this, component, window](const RenameViewController::Response& response) {
            // A cancel, a component without a section, or no rename service ends here.
            if (response.isCancel || !component->section() || !m_services.renameComponent)
                return;
            const QString name = response.name;
            m_services.renameComponent(
                component, name, [this, name, window](std::optional<Error> error) {
                    if (error)
                        showErrorAlert(window, tr("Renaming component to “%1” failed").arg(name),
                            *error, this);
                });
        });
    // The sheet's answer runs the callback above.
    presentingFrom->presentAsSheet(rename);
}

void MainWindowController::setSelectedComponentAsThumbnail(ComponentRepresenting& view)
{
    const auto selected = view.selectedComponents();
    // Exactly one component; several or none do nothing.
    if (selected.size() != 1 || !selected.front())
        return;
    const auto component = selected.front();
    const auto barrel = component->barrel();
    // The thumbnail is the latest version's snapshot URL; without one nothing happens.
    const auto url = snapshotURL(component->latestVersion());
    if (!barrel || !url || !m_services.updateThumbnail)
        return;
    const QString name = QString::fromStdString(component->name());
    QPointer<Window> window = m_window;
    m_services.updateThumbnail(barrel, *url, [this, name, window](std::optional<Error> error) {
        if (error)
            showErrorAlert(window, tr("Setting “%1” as thumbnail failed").arg(name), *error, this);
    });
}

void MainWindowController::buildBarrelMenu()
{
    m_barrelMenu = m_menuBar->addMenu(tr("Project"));
    m_barrelMenu->setObjectName(QStringLiteral("barrelMenu"));
    BarrelPreferencesController& preferences = BarrelPreferencesController::shared();
    // Reads m_presentBarrel each time it is called, so items act on the barrel in front when
    // chosen.
    const auto front = [this] { return m_presentBarrel; };

    QMenu* representation = m_barrelMenu->addMenu(tr("Color Representation"));
    representation->setObjectName(QStringLiteral("colorRepresentationMenu"));
    const std::pair<ColorRepresentation, QString> representations[] = {
        { ColorRepresentation::automatic, tr("Automatic") },
        { ColorRepresentation::rgba, tr("RGBA") },
        { ColorRepresentation::hexadecimalARGB, tr("Hexadecimal ARGB") },
        { ColorRepresentation::hexadecimalRGBA, tr("Hexadecimal RGBA") },
    };
    for (const auto& [value, title] : representations) {
        const ColorRepresentation chosen = value;
        // Object names differ by the enum's integer value.
        CommandAction* item = addCommand(
            QStringLiteral("colorRepresentation%1").arg(int(chosen)), title, {},
            [front] { return front() != nullptr; },
            [front, &preferences, chosen] {
                if (const auto barrel = front())
                    preferences.setColorRepresentation(chosen, preferencesBarrel(*barrel));
            });
        // The check mark shows the stored representation of the barrel in front; with none,
        // nothing is checked.
        item->setStateRule([front, &preferences, chosen] {
            const auto barrel = front();
            return barrel && preferences.colorRepresentation(preferencesBarrel(*barrel)) == chosen;
        });
        representation->addAction(item);
    }
    CommandAction::followMenu(representation);
    // The submenu's item itself is usable only with a barrel in front.
    connect(m_barrelMenu, &QMenu::aboutToShow, this, [this, representation] {
        representation->menuAction()->setEnabled(m_presentBarrel != nullptr);
    });

    m_barrelMenu->addAction(addCommand(
        QStringLiteral("resetSuggestedColors"), tr("Reset Suggested Colors"), {},
        [front] { return front() != nullptr; },
        [front, &preferences] {
            // Resetting stores an empty list under the key for the barrel in front.
            if (const auto barrel = front())
                preferences.setValue(
                    QVariantList {}, QStringLiteral("ProcessedColors"), preferencesBarrel(*barrel));
        }));
    m_barrelMenu->addAction(addCommand(
        QStringLiteral("resetSuggestedTextStyles"), tr("Reset Suggested Text Styles"), {},
        [front] { return front() != nullptr; },
        [front, &preferences] {
            if (const auto barrel = front())
                preferences.setValue(QVariantList {},
                    QStringLiteral("ProcessedTextStyleSourceIdentifiers"),
                    preferencesBarrel(*barrel));
        }));
    // The colour list of the barrel the acting view shows.
    CommandAction* exportColors = addCommand(
        QStringLiteral("exportColorList"), tr("Export Color List…"), {},
        [this] {
            if (!hasBarrelView())
                return false;
            // A context with only the barrel and the isDetailed and hasColors flags; its other
            // fields keep their defaults.
            Rules::Context context;
            context.barrel = representedBarrel();
            context.isDetailed = m_services.isDetailed;
            context.hasColors = m_services.hasColors;
            return Rules::validate(Rules::Command::exportColorList, context).enabled;
        },
        [this] {
            if (auto* barrel = activeRole<BarrelRepresenting>(); barrel && m_window)
                barrel->exportColorList();
        });
    m_barrelMenu->addAction(exportColors);
    buildBarrelStatusCommands(m_barrelMenu);
    // The tail is rebuilt on every opening, so it follows the barrel in front.
    connect(m_barrelMenu, &QMenu::aboutToShow, this, &MainWindowController::rebuildBarrelMenuTail);
    // The menu title follows the top view controller.
    connect(m_navigation, &NavigationController::topViewControllerChanged, this,
        &MainWindowController::updateBarrelMenuTitle);
    updateBarrelMenuTitle();
}

void MainWindowController::updateBarrelMenuTitle()
{
    if (m_barrelMenu)
        m_barrelMenu->setTitle(isStyleguideContext() ? tr("Styleguide") : tr("Project"));
}

void MainWindowController::rebuildBarrelMenuTail()
{
    // Removed first, so with no barrel in front no stale tail remains.
    removeTail(m_barrelMenu, m_barrelMenuBoundary);
    const auto barrel = m_presentBarrel;
    if (!barrel)
        return;
    m_barrelMenu->addAction(boundary(m_barrelMenuBoundary, this));
    // A barrel without a kind or of the base kind gets only the separator, no Assets submenu.
    if (!barrel->kind || *barrel->kind == Quendle::Barrel::Kind::base)
        return;
    const Quendle::Barrel::Kind kind = *barrel->kind;
    BarrelPreferencesController& preferences = BarrelPreferencesController::shared();
    const PreferencesBarrel stored = preferencesBarrel(*barrel);
    auto* assets = new QMenu(tr("Assets"), m_barrelMenu);
    assets->setObjectName(QStringLiteral("assetsMenu"));
    // Items act on the barrel in front when chosen, not on the one the menu was built for.
    const auto front = [this] { return m_presentBarrel; };

    // Android barrels get no naming convention submenu.
    if (kind != Quendle::Barrel::Kind::android) {
        auto* naming = new QMenu(tr("Naming Convention"), assets);
        const QList<std::pair<AssetNamingConvention, QString>> conventions {
            { AssetNamingConvention::none, tr("Recommended") },
            { AssetNamingConvention::camelCase, QStringLiteral("camelCase") },
            { AssetNamingConvention::snakeCase, QStringLiteral("snake_case") },
            { AssetNamingConvention::kebabCase, QStringLiteral("kebab-case") },
            { AssetNamingConvention::original, tr("Original") },
        };
        const AssetNamingConvention current = preferences.assetNamingConvention(stored);
        for (const auto& [convention, title] : conventions) {
            QAction* item = naming->addAction(title);
            item->setCheckable(true);
            // Set from the stored value at build time; the rebuild on each opening keeps it
            // current.
            item->setChecked(convention == current);
            const AssetNamingConvention chosen = convention;
            connect(item, &QAction::triggered, this, [front, &preferences, chosen] {
                if (const auto barrel = front())
                    preferences.setAssetNamingConvention(chosen, preferencesBarrel(*barrel));
            });
        }
        // Remembers the last built naming submenu; an Android rebuild leaves it unchanged.
        m_namingConventionMenu = naming;
        assets->addMenu(naming);
    }

    auto* scales = new QMenu(tr("Bitmap Scales"), assets);
    const QList<double> chosenScales = preferences.bitmapDensityScales(stored);
    // The offered scales depend on the barrel's kind.
    for (const double scale : AssetSettingsMenu::candidateScales(kind)) {
        const auto name = densityName(scale, *barrel);
        // Every offered scale has a name on its platform.
        Q_ASSERT(name);
        QAction* item = scales->addAction(name.value_or(QString::number(scale)));
        item->setCheckable(true);
        // Checked when the stored list holds this exact value.
        item->setChecked(chosenScales.contains(scale));
        item->setData(scale);
        connect(item, &QAction::triggered, this, [front, &preferences, scale] {
            if (const auto barrel = front())
                preferences.toggleBitmapDensityScale(scale, preferencesBarrel(*barrel));
        });
    }
    assets->addMenu(scales);

    auto* optimized = new QMenu(tr("Optimize Assets"), assets);
    const AssetOptions options = preferences.assetOptions(stored);
    const std::pair<std::int64_t, QString> formats[] = {
        { AssetOptions::optimizedPNG, QStringLiteral("PNG") },
        { AssetOptions::optimizedJPG, QStringLiteral("JPG") },
        { AssetOptions::optimizedSVG, QStringLiteral("SVG") },
    };
    for (const auto& [format, title] : formats) {
        QAction* item = optimized->addAction(title);
        item->setCheckable(true);
        item->setChecked(options.contains(format));
        item->setData(qint64(format));
        const std::int64_t flag = format;
        connect(item, &QAction::triggered, this, [front, &preferences, flag] {
            const auto barrel = front();
            if (!barrel)
                return;
            const PreferencesBarrel target = preferencesBarrel(*barrel);
            // Options are read again when chosen, not taken from the build-time copy, so changes
            // made since are kept.
            AssetOptions current = preferences.assetOptions(target);
            // Flips one bit: with rawValue 5 and flag 4 it clears to 1; with rawValue 1 it sets to
            // 5.
            current.rawValue
                = current.contains(flag) ? current.rawValue & ~flag : current.rawValue | flag;
            preferences.setAssetOptions(current, target);
        });
    }
    optimized->addSeparator();
    connect(optimized->addAction(tr("About Optimized Assets")), &QAction::triggered, this, [] {
        QDesktopServices::openUrl(
            AppConfiguration::shortLinkURL(QStringLiteral("optimized-assets")));
    });
    assets->addMenu(optimized);
    m_barrelMenu->addMenu(assets);
}

void MainWindowController::buildExtensionsMenu()
{
    m_extensionsMenu = m_menuBar->addMenu(tr("E&xtensions"));
    m_extensionsMenu->setObjectName(QStringLiteral("extensionsMenu"));
    // True with the project page on the stack or any controller showing a styleguide.
    const auto barrelOnStack = [this] {
        if (projectTabController())
            return true;
        const auto stack = m_navigation->viewControllers();
        return std::any_of(stack.cbegin(), stack.cend(), [](ViewController* controller) {
                    const auto* barrel = dynamic_cast<BarrelRepresenting*>(controller);
                    return barrel
                        && dynamic_cast<const Quendle::Styleguide*>(
                            barrel->representedBarrel().get());
                });
    };
    m_extensionsMenu->addAction(addCommand(
        QStringLiteral("manageExtensions"), tr("Manage Extensions…"), {},
        [this, barrelOnStack] { return m_services.makeExtensionsWindow && barrelOnStack(); }, [this] {
            const auto barrel = representedBarrel();
            if (!barrel || !barrel->extensions || !m_services.makeExtensionsWindow)
                return;
            const auto make = m_services.makeExtensionsWindow;
            // The window is keyed by the barrel's identifier.
            m_secondaryWindows->showKeyed(SecondaryWindows::Keyed::extensions,
                QString::fromStdString(barrel->identifier.rawValue),
                [make, barrel] { return make(barrel); });
        }));
    const auto localExtensions = [this] {
        std::vector<std::shared_ptr<Quendle::Extension>> local;
        const auto barrel = representedBarrel();
        if (!barrel || !m_services.enabledExtensions)
            return local;
        // Only the enabled extensions with a local identifier are kept.
        for (const auto& extension : m_services.enabledExtensions(*barrel)) {
            if (extension && extension->identifier.isLocal())
                local.push_back(extension);
        }
        return local;
    };
    CommandAction* reload = addCommand(
        QStringLiteral("reloadLocalExtensions"), tr("Reload Local Extensions"), {},
        [barrelOnStack, localExtensions] { return barrelOnStack() && !localExtensions().empty(); },
        [this, localExtensions] {
            if (!m_services.fetchManifest)
                return;
            for (const auto& extension : localExtensions())
                m_services.fetchManifest(*extension);
        });
    // The same test hides the item rather than greying it out.
    reload->setVisibilityRule(
        [barrelOnStack, localExtensions] { return barrelOnStack() && !localExtensions().empty(); });
    m_extensionsMenu->addAction(reload);
    connect(m_extensionsMenu, &QMenu::aboutToShow, this,
        &MainWindowController::rebuildExtensionsMenuTail);
}

void MainWindowController::rebuildExtensionsMenuTail()
{
    removeTail(m_extensionsMenu, m_extensionsMenuBoundary);
    const auto barrel = m_presentBarrel;
    // No barrel, or no or empty extensions: no separator and no items.
    if (!barrel || !barrel->extensions || barrel->extensions->empty())
        return;
    m_extensionsMenu->addAction(boundary(m_extensionsMenuBoundary, this));
    for (const auto& extension : *barrel->extensions) {
        if (!extension)
            continue;
        const auto manifest
            = m_services.manifestName ? m_services.manifestName(*extension) : std::nullopt;
        // The manifest's name comes first, then the stored name; the item adds "…".
        const QString name = manifest.value_or(QString::fromStdString(extension->name));
        QAction* item = m_extensionsMenu->addAction(name + QStringLiteral("…"));
        // Only the identifier is captured; the route's barrel is whichever is in front when the
        // item is chosen.
        const Quendle::Identifier extensionIdentifier = extension->identifier;
        connect(item, &QAction::triggered, this, [this, extensionIdentifier] {
            const auto front = m_presentBarrel;
            if (!front)
                return;
            const bool styleguide
                = dynamic_cast<const Quendle::Styleguide*>(front.get()) != nullptr;
            const QString identifier = QString::fromStdString(front->identifier.rawValue);
            // The barrel identifier is built as styleguide or project according to the front
            // barrel's type.
            orderRoute(Route::extensionOptions(styleguide ? BarrelIdentifier::styleguide(identifier)
                                                          : BarrelIdentifier::project(identifier),
                           QString::fromStdString(extensionIdentifier.rawValue)),
                false);
        });
    }
}

} // namespace Moxary
