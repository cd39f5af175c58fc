#pragma once

#include <Quendle/Identifier.h>

namespace Moxary {

class ProjectsViewController;

// The owner of a projects list (the workspace view): told where the list scrolled and asked to
// show another workspace.
class ProjectsViewControllerDelegate
{
public:
    virtual ~ProjectsViewControllerDelegate() = default;
    // The vertical scroll position, clamped to 0 … the list's visible height.
    virtual void projectsViewControllerDidScroll(ProjectsViewController* list, double offset) = 0;
    virtual void projectsViewControllerDidRequestWorkspace(ProjectsViewController* list, const Quendle::Identifier& workspace) = 0;
};

} // namespace Moxary
