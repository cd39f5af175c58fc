#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

class ViewController;

// Shows presented view controllers on screen: as a window-modal sheet on the presenting controller's
// window, as a popover next to a view, or as a window of its own. `ViewController::present…` asks
// here; the real presenter (`WindowPresenter`) builds a `Sheet`, `Popover` or `Window` around the
// presented view, and tests install one that records what was asked. A presenter tells the
// presenting controller when the user closes what it showed (`ViewController::dismiss`).
class ViewControllerPresenting
{
public:
    enum class Style { sheet, popover, window };

    struct Request
    {
        ViewController* presented = nullptr;
        ViewController* presenting = nullptr;
        Style style = Style::sheet;
        // Popovers only: the view the arrow points at, and the side preferred for the popover.
        QPointer<QWidget> anchor;
        Qt::Edge preferredEdge = Qt::BottomEdge;
    };

    virtual ~ViewControllerPresenting() = default;
    virtual void present(const Request& request) = 0;
    // Takes the presented controller's view off screen; called once per presentation.
    virtual void dismiss(ViewController* presented) = 0;

    // The presenter used by controllers that were given none: the window presenter, unless a test
    // installed another one (none restores the window presenter).
    static ViewControllerPresenting& shared();
    static void setShared(ViewControllerPresenting* presenter);
};

} // namespace Moxary
