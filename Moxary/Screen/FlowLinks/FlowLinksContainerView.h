#pragma once

#include "FlowLinkTargets.h"

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace Moxary {

class FlowLinkView;

// A column of flow links beside the screen: one tab per connector that joins the screen to a node
// on that side of it on a flow board. It hides while it holds no tab.
class FlowLinksContainerView : public QWidget
{
    Q_OBJECT

public:
    explicit FlowLinksContainerView(FlowLinksLocation location, QWidget* parent = nullptr);

    FlowLinksLocation location() const { return m_location; }
    // Discards the tabs and makes them anew for the flows, in their order.
    void reloadLinks(const std::vector<std::shared_ptr<Quendle::Flow>>& flows, const Quendle::Identifier& screen);
    std::vector<FlowLinkView*> linkViews() const;

Q_SIGNALS:
    void linkClicked(const Moxary::FlowLinkTarget& target);

private:
    FlowLinksLocation m_location;
    QVBoxLayout* m_stack = nullptr;
};

} // namespace Moxary
