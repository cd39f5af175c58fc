#pragma once

#include "WorkspaceLoadStatus.h"

#include <functional>
#include <memory>

namespace Moxary {

class BarrelSource;
class Route;
class ViewController;

// One list the workspace dashboard hosts in a tab (projects or styleguides), seen through what the
// dashboard drives. A list made elsewhere plugs in by filling these; an empty entry does nothing.
struct WorkspaceListHooks
{
    // Owned by the dashboard once handed over.
    ViewController* controller = nullptr;
    // A new workspace: the list takes it and resets itself (scroll, header, reload).
    std::function<void(const BarrelSource&)> setSource;
    std::function<void(WorkspaceLoadStatus)> setStatus;
    std::function<void(const std::shared_ptr<Route>&)> route;
    std::function<void()> reload;
    // Opens the create sheet of the list's kind for its workspace.
    std::function<void()> createNewBarrel;
    // The space the dashboard's header takes above the list's content.
    std::function<void(int)> setContentTopInset;
    // The floating section list placed over the dashboard's left edge; none for no such list.
    ViewController* elevator = nullptr;
};

} // namespace Moxary
