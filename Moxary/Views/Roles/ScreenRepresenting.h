#pragma once

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Quendle {
class Screen;
}

namespace Moxary {

class ViewController;

// A view with selected screens: the dashboard's selection, or the one screen a screen, versions or
// information view shows. None means the view has no selection to offer right now; an empty list
// means nothing is selected.
class ScreenRepresenting
{
public:
    virtual ~ScreenRepresenting() = default;

    virtual std::optional<std::vector<std::shared_ptr<Quendle::Screen>>>
    selectedScreens() const = 0;

    virtual void deleteSelectedScreens() { }
    virtual void renameSelectedScreen(ViewController* /*presentingFrom*/) { }
    virtual void setFirstSelectedScreenAsThumbnail() { }
    virtual void manageTags(QWidget* /*window*/) { }
};

} // namespace Moxary
