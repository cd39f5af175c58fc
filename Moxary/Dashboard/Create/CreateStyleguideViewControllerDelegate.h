#pragma once

#include <memory>

namespace Quendle {
class Styleguide;
}

namespace Moxary {

class CreateStyleguideViewController;

// Told about the styleguide a create sheet made, just before the sheet closes.
class CreateStyleguideViewControllerDelegate
{
public:
    virtual ~CreateStyleguideViewControllerDelegate() = default;
    virtual void createStyleguideViewController(
        CreateStyleguideViewController* sheet, const std::shared_ptr<Quendle::Styleguide>& styleguide) = 0;
};

} // namespace Moxary
