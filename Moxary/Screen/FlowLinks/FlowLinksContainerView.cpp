/*
 * Builds one column of flow-link tabs in a vertical layout and rebuilds it from scratch on each
 * reloadLinks. The column relays linkClicked from any tab, and its visibility follows whether it
 * holds at least one tab.
 */
#include "FlowLinksContainerView.h"

#include "FlowLinkView.h"

#include <Moxary/Views/Kit/Points.h>

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace Moxary {

FlowLinksContainerView::FlowLinksContainerView(FlowLinksLocation location, QWidget* parent)
    : QWidget(parent)
    , m_location(location)
{
    setObjectName(location == FlowLinksLocation::left ? QStringLiteral("leftFlowLinksContainer")
                                                      : QStringLiteral("rightFlowLinksContainer"));
    setFixedWidth(ptInt(50));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, ptInt(20), 0, ptInt(20));
    m_stack->setSpacing(ptInt(12));
    // Tabs stack from the top, pressed against the column's outer side.
    m_stack->setAlignment(Qt::AlignTop | (location == FlowLinksLocation::left ? Qt::AlignLeft : Qt::AlignRight));
    hide();
}

void FlowLinksContainerView::reloadLinks(
    const std::vector<std::shared_ptr<Quendle::Flow>>& flows, const Quendle::Identifier& screen)
{
    // Old tabs leave the layout at once, so the count below sees only the new ones. deleteLater
    // defers their destruction to the event loop, so a tab still inside one of its own handlers is
    // not destroyed under it.
    for (auto* view : linkViews()) {
        m_stack->removeWidget(view);
        view->deleteLater();
    }
    for (const auto& flow : flows) {
        if (!flow)
            continue;
        for (auto& target : FlowLinkTargets::targets(*flow, screen, m_location)) {
            auto* view = new FlowLinkView(std::move(target), m_location, this);
            connect(view, &FlowLinkView::clicked, this, &FlowLinksContainerView::linkClicked);
            m_stack->addWidget(view,
                0, m_location == FlowLinksLocation::left ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
    // Only FlowLinkView widgets are added, so the layout's count is the number of tabs.
    setVisible(m_stack->count() > 0);
    updateGeometry();
    // A holder that is hidden itself hears nothing of a child shown or hidden: it is told, so it
    // can show or hide with it.
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
}

std::vector<FlowLinkView*> FlowLinksContainerView::linkViews() const
{
    std::vector<FlowLinkView*> views;
    // Tabs come out in layout order, which is the order reloadLinks added them.
    for (int index = 0; index < m_stack->count(); ++index) {
        if (auto* view = qobject_cast<FlowLinkView*>(m_stack->itemAt(index)->widget()))
            views.push_back(view);
    }
    return views;
}

} // namespace Moxary
