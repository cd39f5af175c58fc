#pragma once

#include "ViewControllerPresenting.h"

#include <QHash>
#include <QPointer>

namespace Moxary {

// The real presenter: a `Sheet` on the presenting controller's window, a `Popover` at the anchor, or
// a `Window` of its own around the presented controller's view. When the user closes one of them,
// the presenting controller dismisses the presented one; when the presented controller goes first,
// its sheet, popover or window goes with it.
class WindowPresenter final : public ViewControllerPresenting
{
public:
    void present(const Request& request) override;
    void dismiss(ViewController* presented) override;

    // The sheet, popover or window showing a presented controller; none when not shown.
    QWidget* container(ViewController* presented) const;

private:
    QHash<ViewController*, QPointer<QWidget>> m_containers;
};

} // namespace Moxary
