#pragma once

#include <memory>

namespace Quendle {
class Project;
}

namespace Moxary {

class CreateProjectViewController;

// Told about the project a create sheet made, just before the sheet closes.
class CreateProjectViewControllerDelegate
{
public:
    virtual ~CreateProjectViewControllerDelegate() = default;
    virtual void createProjectViewController(
        CreateProjectViewController* sheet, const std::shared_ptr<Quendle::Project>& project) = 0;
};

} // namespace Moxary
