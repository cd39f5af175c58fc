#pragma once

#include "HasActiveViewController.h"
#include "ViewController.h"

#include <QMetaObject>

namespace Moxary {

// A container that shows exactly one of a fixed, non-empty list of child controllers and takes the
// selected child's title as its own. It draws no tabs: its owner switches children by `setIndex`,
// usually from a segmented control. All children keep their views under the tab controller's view,
// so switching keeps each child's state and scroll positions; nothing is animated.
//
//     auto* tabs = new TabController({ dashboard, flows, styleguide }, this);
//     connect(segments, &SegmentedControl::selectionChanged, tabs, &TabController::setIndex);
class TabController : public ViewController, public HasActiveViewController
{
    Q_OBJECT
public:
    // An empty list stops the program: the owner must give at least one child.
    explicit TabController(const QList<ViewController*>& viewControllers, QObject* parent = nullptr);

    virtual int index() const { return m_index; }
    // Hides the child shown so far, selects the one at the position and shows it. A position
    // outside the children stops the program.
    virtual void setIndex(int index);
    // None when the index is outside the children.
    ViewController* selectedViewController() const;

    // The selected child's own active controller when it has one, else the selected child.
    ViewController* activeViewController() const override;

    // The nearest tab controller above a controller (never the controller itself); none outside any.
    static TabController* of(const ViewController* controller);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // Shows the selected child and follows its title.
    virtual void updateSelection();

private:
    int m_index = 0;
    QMetaObject::Connection m_titleObservation;
};

} // namespace Moxary
