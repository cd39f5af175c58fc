/*
 * Shows one child controller at a time inside a view that stacks every child view over the others
 * at full size. The constructor adopts the children; loadView moves every child's view into that
 * view hidden, and viewDidLoad then shows the selected one. setIndex hides the old child before
 * updateSelection shows the new one and moves the title observation to it. m_index starts at 0, so
 * the first child is selected until the owner changes it.
 */
#include "TabController.h"

#include <QChildEvent>
#include <QWidget>

namespace Moxary {

namespace {

// Every child fills the whole view, hidden ones too, so a child shown again is already in place.
class TabsView : public QWidget
{
public:
    QSize sizeHint() const override
    {
        QSize hint(0, 0);
        // The hint covers the largest child in each dimension: children of 300×200 and 250×400
        // give 300×400.
        for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            hint = hint.expandedTo(child->sizeHint());
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // A child added after the last resize, as in loadView, gets the full rectangle at once.
        if (event->added() && event->child()->isWidgetType())
            static_cast<QWidget*>(event->child())->setGeometry(rect());
    }
};

} // namespace

TabController::TabController(const QList<ViewController*>& viewControllers, QObject* parent)
    : ViewController(parent)
{
    if (viewControllers.isEmpty())
        qFatal("Initializing tab view controller with empty view controller array failed");
    for (auto* child : viewControllers)
        addChild(child);
}

ViewController* TabController::selectedViewController() const
{
    const auto children = childViewControllers();
    // Out of range gives none instead of stopping, so setIndex can still hide the old child;
    // updateSelection checks the new index.
    return m_index >= 0 && m_index < children.size() ? children.at(m_index) : nullptr;
}

void TabController::setIndex(int index)
{
    // Only a loaded child view is hidden.
    if (auto* selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->hide();
    // The index is not checked here; updateSelection stops the program when it is out of range.
    m_index = index;
    updateSelection();
}

void TabController::updateSelection()
{
    const auto children = childViewControllers();
    if (m_index < 0 || m_index >= children.size())
        qFatal("Updating tab view controller selected index failed with index %d out of bounds", m_index);
    ViewController* selected = children.at(m_index);
    // Before the tab controller's view exists its children's views have nowhere to show.
    if (isViewLoaded())
        selected->view()->show();
    // One observation at a time, on the selected child; it fires at once.
    disconnect(m_titleObservation);
    m_titleObservation = connect(selected, &ViewController::titleChanged, this, [this](const QString& title) { setTitle(title); });
    setTitle(selected->title());
}

QWidget* TabController::loadView()
{
    auto* view = new TabsView;
    for (auto* child : childViewControllers()) {
        QWidget* childView = child->view();
        // Every child view starts hidden, so after viewDidLoad only the selected one shows.
        childView->hide();
        childView->setParent(view);
    }
    return view;
}

void TabController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Now that the view exists, the selected child's view can be shown.
    updateSelection();
}

ViewController* TabController::activeViewController() const
{
    ViewController* selected = selectedViewController();
    // A selected child that is itself a container reports its own active controller, so nested
    // containers resolve to the innermost one.
    if (auto* container = dynamic_cast<HasActiveViewController*>(selected)) {
        if (auto* active = container->activeViewController())
            return active;
    }
    return selected;
}

TabController* TabController::of(const ViewController* controller)
{
    return controller ? controller->ancestor<TabController>() : nullptr;
}

} // namespace Moxary
