#pragma once

#include <memory>

class QWidget;

namespace Quendle {
class Layer;
class Screen;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

// A pane of the screen window that another area fills: the versions list, the assets, the
// information and the inspector column. The window owns the pane's widget once it has taken it
// and tells the pane what is shown; the pane never reaches back into the window.
class ScreenPane
{
public:
    virtual ~ScreenPane() = default;

    // Made once; the window reparents it into its split view.
    virtual QWidget* paneWidget() = 0;
    // The shown screen and its shown version (null while the screen has none loaded).
    virtual void showScreen(const std::shared_ptr<Quendle::Screen>& screen,
        const std::shared_ptr<Quendle::Version>& version)
        = 0;
    // The layer selected on the canvas, null when the selection is cleared. Panes that do not
    // care about layers ignore it.
    virtual void showLayer(
        const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot)
    {
        (void)layer;
        (void)snapshot;
    }
};

} // namespace Moxary
