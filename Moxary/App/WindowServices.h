#pragma once

#include "AccessoryView.h"
#include "SurveyPresenter.h"

#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Foundation/Error.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Quendle {
class Barrel;
class Component;
class Extension;
class Organization;
class Snapshot;
class User;
} // namespace Quendle

namespace Moxary {

class MainWindowController;
class Route;
class ViewController;

// What a main window's commands need from the controllers and from the areas that show the
// workspace, search, overlays, extensions and the Photoshop plug-in. The application fills it
// where it creates the controllers; an empty entry means the feature is not there, and its
// command stays disabled or does nothing.
struct WindowServices
{
    using Completion = std::function<void(std::optional<Error>)>;

    // The signed-in user, none while nobody is signed in.
    std::function<std::shared_ptr<const Quendle::User>()> signedInUser;
    // The loaded workspaces; none before they are loaded.
    std::function<std::optional<std::vector<std::shared_ptr<Quendle::Organization>>>()>
        organizations;
    // Whether the barrel's details have been fetched.
    std::function<bool(const Quendle::Barrel&)> isDetailed;
    // Whether the signed-in user has a developer's access to the barrel.
    std::function<bool(const Quendle::Barrel&)> hasDeveloperAccess;
    // The barrel's extensions and local extensions that are enabled for it, in order.
    std::function<std::vector<std::shared_ptr<Quendle::Extension>>(const Quendle::Barrel&)>
        enabledExtensions;
    // Whether the barrel or one of its loaded ancestor styleguides has colours.
    std::function<bool(const Quendle::Barrel&)> hasColors;

    // The workspace shown at the bottom of the stack: its workspace identifier (none for the
    // personal space) and its create sheet for a project or styleguide.
    std::function<std::optional<QString>()> workspaceSource;
    std::function<void(bool styleguide)> showCreateBarrelSheet;

    // The search window of one main window, made on first use and then re-scoped.
    struct SearchScope
    {
        std::optional<QString> workspaceIdentifier;
        std::optional<QString> projectIdentifier;
        std::optional<QString> styleguideIdentifier;
        bool operator==(const SearchScope&) const = default;
    };
    std::function<QWidget*(const SearchScope&)> makeSearchWindow;
    // Re-scopes a search window made above and selects its search text.
    std::function<void(QWidget*, const SearchScope&)> rescopeSearchWindow;

    // The dashboard at the bottom of a main window's stack, made once per window: the controller
    // (which routes), the workspace it shows and its create sheet. None keeps the placeholder.
    struct Workspace
    {
        ViewController* controller = nullptr;
        std::function<std::optional<QString>()> source;
        std::function<void()> createNewBarrel;
    };
    std::function<Workspace(MainWindowController&)> makeWorkspace;

    // The screen window for a screen route, none when its project or screen is not loaded.
    std::function<ViewController*(const std::shared_ptr<Route>&)> makeScreenWindow;
    // Loads the details (screens and sections) of a listed project whose screens a route names;
    // answers false when the project is not listed or its details cannot be loaded. The answer
    // is dropped once `context` is gone.
    std::function<void(const QString& projectIdentifier, QObject* context, std::function<void(bool loaded)>)>
        loadProjectDetails;
    // The page of a project route (its tabs and dashboard), none when the project is not loaded.
    std::function<ViewController*(const std::shared_ptr<Route>&)> makeProjectPage;

    // The overlay window of a snapshot.
    std::function<QWidget*(const std::shared_ptr<Quendle::Snapshot>&)> makeOverlay;
    // The extensions window of a barrel.
    std::function<QWidget*(const std::shared_ptr<Quendle::Barrel>&)> makeExtensionsWindow;
    // Reloads the manifest of a local extension.
    std::function<void(const Quendle::Extension&)> fetchManifest;
    // The name of the extension's fetched manifest; none before it loaded or after it failed.
    std::function<std::optional<QString>(const Quendle::Extension&)> manifestName;
    // The Photoshop plug-in window, and whether the plug-in is being installed.
    std::function<QWidget*()> makePhotoshopPluginWindow;
    std::function<bool()> isInstallingPhotoshopPlugin;
    // The import queue's popover content, and the queue's state for the import button.
    std::function<QWidget*()> makeImportView;
    std::function<AccessoryView::ImportState()> importState;
    // The unread notifications' badge of a workspace (none: the personal space).
    std::function<std::optional<int>(const std::optional<QString>& workspace)> notificationBadge;
    // The survey panel's content; it calls `finish` once answered or dismissed.
    std::function<QWidget*(const SurveyPresenter::Request&, std::function<void()> finish)>
        makeSurveyPanel;
    // Whether the window has its tag window open.
    std::function<bool(QWidget* window)> isTagWindowOpen;

    // Component operations of the components view's commands.
    std::function<void(const std::shared_ptr<Quendle::Barrel>&,
        const std::vector<std::shared_ptr<Quendle::Component>>&, Completion)>
        deleteComponents;
    std::function<void(const std::shared_ptr<Quendle::Component>&, const QString& name, Completion)>
        renameComponent;
    std::function<void(const std::shared_ptr<Quendle::Barrel>&, const QString& url, Completion)>
        updateThumbnail;

    // Leaving, archiving, activating, pinning and unpinning a barrel. Each applies its change,
    // sends one request and answers once; a refused request has been undone by then.
    using BarrelAction = std::function<void(const std::shared_ptr<Quendle::Barrel>&, Completion)>;
    BarrelAction leaveBarrel;
    BarrelAction archiveBarrel;
    BarrelAction activateBarrel;
    BarrelAction pinBarrel;
    BarrelAction unpinBarrel;
    // Whether the barrel is pinned, can be pinned, or cannot be pinned at all.
    std::function<BarrelPinStatus(const Quendle::Barrel&)> pinStatus;
};

} // namespace Moxary
