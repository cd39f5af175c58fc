#pragma once

#include "WindowServices.h"

#include <functional>

namespace Moxary {

class MainWindowController;
class WorkspaceLoading;
class WorkspaceViewController;

// The workspace dashboard of each main window: loaded through the shared organization and barrel
// controllers, its loading bar and title shown in the window's navigation bar, routes above it
// reached through the window's stack, and the workspace shown kept for the next launch under
// "LastWorkspaceIdentifier".
struct WorkspaceWiring
{
    static constexpr const char* lastWorkspaceIdentifierKey = "LastWorkspaceIdentifier";

    // `loading` replaces the shared controllers' loads (tests).
    static std::function<WindowServices::Workspace(MainWindowController&)> workspaceMaker(
        std::shared_ptr<WorkspaceLoading> loading = nullptr);
    // The dashboard at the bottom of a window's stack; none when the window has the placeholder.
    static WorkspaceViewController* workspace(const MainWindowController& window);
};

} // namespace Moxary
